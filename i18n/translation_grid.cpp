/*
 * Presents the translation table to a Qt view and shifts rows by one, because grid row 0 is the
 * header held in titles_ while model rows start at the first table row. Cell is the one reader,
 * both for the model and for callers. setData passes edits to onSetEditText instead of writing the
 * table itself.
 */
#include "translation_grid.h"

#include "translateunit.h"

TranslationGrid::TranslationGrid(QObject* parent) : QAbstractTableModel(parent) {
    titles_[0] = QStringLiteral("German");
    titles_[1] = QStringLiteral("English");
    for (int c = 2; c < Columns; ++c)
        titles_[static_cast<std::size_t>(c)] = QStringLiteral("language") + QString::number(c);
}

void TranslationGrid::Fill() {
    beginResetModel();
    rows_ = TranslationRowCount();
    endResetModel();
}

QString TranslationGrid::Cell(int column, int row) const {
    // rows_ counts data rows, so valid grid rows run from 0 to rows_ inclusive. E.g. with 3 table
    // rows, grid row 3 reads table row 2.
    if (column < 0 || column >= Columns || row < 0 || row > rows_)
        return QString();
    return row == 0 ? titles_[static_cast<std::size_t>(column)] : TranslationSlot(row - 1, column);
}

void TranslationGrid::SetFirstColumnFixed(bool fixed) {
    firstColumnFixed_ = fixed;
    if (rows_ > 0)
        emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

int TranslationGrid::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TranslationGrid::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant TranslationGrid::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return Cell(index.column(), index.row() + 1);
}

bool TranslationGrid::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // The callback runs only when the text differs from what the cell shows, but the view is told
    // of a change either way.
    if (text != Cell(index.column(), index.row() + 1) && onSetEditText)
        onSetEditText(index.column(), index.row() + 1, text);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TranslationGrid::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TranslationGrid::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Vertical sections are model rows, so section k shows the German text of table row k.
    if (orientation == Qt::Vertical)
        return firstColumnFixed_ ? Cell(0, section + 1) : QString();
    if (section < 0 || section >= Columns)
        return {};
    return titles_[static_cast<std::size_t>(section)];
}

bool TranslationGrid::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                    int role) {
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= Columns)
        return false;
    titles_[static_cast<std::size_t>(section)] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

QString UpperCaseAZ(QString text) {
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return text;
}

bool SearchMatches(const QString& cell, const QString& search) {
    return !search.isEmpty() && UpperCaseAZ(cell).contains(UpperCaseAZ(search));
}
