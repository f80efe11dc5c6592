#pragma once

#include "core/dib.h"
#include "document/measure.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QUndoStack;

// What the history changes: the document, the scale, the picture, and the
// check mark that shows the reference line.
struct Work {
    TDocument& document;
    Scale& scale;
    dib& picture;
    std::function<bool()> scaleLineShown;
    std::function<void(bool)> showScaleLine;
};

// One change of the work, already made when it is recorded; it can be taken
// back and made again, each any number of times, exactly.
class Change {
public:
    virtual ~Change() = default;
    virtual void Undo(Work& work) = 0;
    virtual void Redo(Work& work) = 0;
    // Memory the change holds besides its own object, for the history limit
    // and its measurement.
    virtual std::size_t HeldBytes() const = 0;
    // A change of the same kind that follows this one may be folded into it
    // (a run of arrow keys); true when it was.
    virtual bool Absorb(Change&) { return false; }
};

using Changes = std::vector<std::unique_ptr<Change>>;

// The history of the work on a QUndoStack: every change a user makes is one
// step, with its entry text (already translated). At most 1000 steps are
// kept; the oldest go first.
class THistory {
public:
    static constexpr int kLimit = 1000;

    // afterStep runs after every undo and redo (the window repaints).
    THistory(Work work, std::function<void()> afterStep);
    ~THistory();

    THistory(const THistory&) = delete;
    THistory& operator=(const THistory&) = delete;

    // Records changes already made as one step. A step with a merge key
    // folds into the step before when that has the same key and its changes
    // absorb the new ones one by one.
    void Record(const QString& text, Changes changes, int mergeKey = -1);
    // Ends folding: the next step stands on its own.
    void Seal() { ++seal_; }

    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();

    // The work as saved or opened: a later undo or redo to this point makes
    // it unmodified again.
    void SetClean();
    bool IsClean() const;
    void Clear();

    QUndoStack& Stack() { return *stack_; }
    // Memory held by every step, for measurement.
    std::size_t HeldBytes() const;

    Work& TheWork() { return work_; }

private:
    class Step;

    Work work_;
    std::function<void()> afterStep_;
    std::unique_ptr<QUndoStack> stack_;
    int seal_ = 0;
};
