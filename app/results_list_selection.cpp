/*
 * Links a tree view's selection to picture elements in both directions. A row the user picks goes
 * out through choose as its element number. ShowSelection writes the model's selected flags back
 * into the view. The showing_ flag keeps the second direction from setting off the first.
 */
#include "results_list_selection.h"

#include "document/results_model.h"

#include <QItemSelectionModel>
#include <QTreeView>

ResultsListSelection::ResultsListSelection(QTreeView& view, ResultsModel& model,
                                           std::function<void(std::uint32_t)> choose)
    : view_(view), model_(model), choose_(std::move(choose)) {
    connect(view_.selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!showing_)
            RowsChosen();
    });
}

void ResultsListSelection::RowsChosen() {
    const QModelIndexList rows = view_.selectionModel()->selectedRows();
    // Only the first selected row counts, and a row index beyond the model's rows is ignored.
    if (rows.isEmpty() || rows.first().row() >= model_.rowCount())
        return;
    const std::uint32_t element = model_.Row(rows.first().row()).element;
    // The choice repaints, which rebuilds the model: not while the view is
    // still handling the click or key that made it.
    QMetaObject::invokeMethod(
        this, [this, element] { choose_(element); }, Qt::QueuedConnection);
}

void ResultsListSelection::ShowSelection() {
    QItemSelection selection;
    std::vector<std::uint32_t> selected;
    for (int row = 0; row < model_.rowCount(); ++row) {
        if (!model_.Row(row).selected)
            continue;
        selection.select(model_.index(row, 0), model_.index(row, model_.columnCount() - 1));
        selected.push_back(model_.Row(row).element);
    }
    // select emits selectionChanged while it runs, which would otherwise reach RowsChosen and call
    // choose_ again.
    showing_ = true;
    view_.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    showing_ = false;
    // The view scrolls only when the set of selected elements differs from the last one, so a
    // rebuild with the same selection leaves the scroll position alone.
    if (!selected.empty() && selected != shown_)
        view_.scrollTo(selection.indexes().first());
    shown_ = std::move(selected);
}
