#pragma once

#include "results_rows.h"

#include <QAbstractTableModel>
#include <QStringList>

// Table model of the results list. A rebuild replaces all rows in one reset,
// so the list view redraws once; cells are formatted only when shown.
class ResultsModel final : public QAbstractTableModel {
public:
    explicit ResultsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void SetRows(std::vector<ResultRow> rows, ResultTypeNames names, int decimals);
    QString CellText(int row, int column) const;
    // Every cell of a row, and the column titles, as the list shows them.
    QStringList RowTexts(int row) const;
    QStringList Titles() const;
    // The row as last built (row must exist).
    const ResultRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Column titles can be translated in place at start-up.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<ResultRow> rows_;
    ResultTypeNames names_;
    int decimals_ = 4;
    std::array<QString, kResultColumns> titles_ = {ResultColumnTitle(0), ResultColumnTitle(1),
                                                   ResultColumnTitle(2), ResultColumnTitle(3),
                                                   ResultColumnTitle(4)};
};
