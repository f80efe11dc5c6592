#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

class QTreeView;
class ResultsModel;

// Ties the rows of the results list to the elements on the picture: choosing
// a row (by click or keys) selects its element, and after every rebuild the
// rows of the selected elements are highlighted.
class ResultsListSelection final : public QObject {
public:
    ResultsListSelection(QTreeView& view, ResultsModel& model,
                         std::function<void(std::uint32_t element)> choose);

    // Highlights the rows of the selected elements, as the model now holds
    // them, and brings a newly selected one into sight.
    void ShowSelection();

private:
    void RowsChosen();

    QTreeView& view_;
    ResultsModel& model_;
    std::function<void(std::uint32_t)> choose_;
    bool showing_ = false;
    std::vector<std::uint32_t> shown_; // elements highlighted last time
};
