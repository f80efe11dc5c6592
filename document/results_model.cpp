/*
 * A Qt table model over ResultRow values. SetRows swaps the rows, type names and decimals inside
 * one model reset. CellText, data and RowTexts format cells on demand through ResultCellText, so
 * no text is stored per cell. The column titles start from ResultColumnTitle, and setHeaderData
 * can replace them, announcing the change with headerDataChanged.
 */
#include "results_model.h"

#include "i18n/translateunit.h"

void ResultsModel::SetRows(std::vector<ResultRow> rows, ResultTypeNames names, int decimals) {
    // Bracketing the swap with a reset makes attached views drop their indexes before rows_
    // changes.
    beginResetModel();
    rows_ = std::move(rows);
    names_ = std::move(names);
    decimals_ = decimals;
    endResetModel();
}

QString ResultsModel::CellText(int row, int column) const {
    // A row out of range gives empty text, so RowTexts of such a row yields five empty strings.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return QString();
    return ResultCellText(rows_[static_cast<std::size_t>(row)], column, names_, decimals_);
}

QStringList ResultsModel::RowTexts(int row) const {
    QStringList cells;
    for (int column = 0; column < kResultColumns; ++column)
        cells << CellText(row, column);
    return cells;
}

QStringList ResultsModel::Titles() const {
    return QStringList(titles_.begin(), titles_.end());
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kResultColumns;
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    // The tooltip appears only on the type column, and only for rows measured in a plane.
    if (role == Qt::ToolTipRole && index.column() == kColumnTyp &&
        rows_[static_cast<std::size_t>(index.row())].inPlane)
        return TranslateText(QStringLiteral("Perspektivisch gemessen: in der Ebene des "
                                            "perspektivischen Maßstabs"));
    // Length, area and angle columns hold numbers and are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() >= kColumnLaenge)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display titles are given. The vertical header gets nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kResultColumns)
        return {};
    return titles_[static_cast<std::size_t>(section)];
}

bool ResultsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                 int role) {
    // Only EditRole is accepted, and only in range.
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 ||
        section >= kResultColumns)
        return false;
    titles_[static_cast<std::size_t>(section)] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}
