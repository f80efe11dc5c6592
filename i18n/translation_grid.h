#pragma once

#include <QAbstractTableModel>

#include <array>
#include <functional>

// The translation table as the editor's grid. Grid row 0 is the header with
// the column names; grid row k + 1 shows table row k, grid column c slot c.
// The model holds the data rows (model row k is grid row k + 1) and reads the
// table itself, so edits written through to the table show at once; the
// number of rows is taken when the grid is filled.
class TranslationGrid final : public QAbstractTableModel {
public:
    static constexpr int Columns = 30;

    explicit TranslationGrid(QObject* parent = nullptr);

    // FillStringGrid: takes the rows the table has now.
    void Fill();
    // Number of grid rows, the header row included.
    int GridRows() const { return rows_ + 1; }
    // Text of grid cell (column, row); row 0 is the header.
    QString Cell(int column, int row) const;

    // With the first column fixed, the German texts show as row headers.
    void SetFirstColumnFixed(bool fixed);

    // Called with grid column, grid row and the new text whenever the text
    // of a cell is set through the model (the editor reports each keystroke
    // on its own).
    std::function<void(int column, int row, const QString& text)> onSetEditText;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    int rows_ = 0;
    bool firstColumnFixed_ = false;
    std::array<QString, Columns> titles_;
};

// Upper case for the search: only a to z become A to Z ("ä" stays "ä").
QString UpperCaseAZ(QString text);

// Whether the search text occurs in the cell text, both upper-cased as above.
// An empty search text matches nothing.
bool SearchMatches(const QString& cell, const QString& search);
