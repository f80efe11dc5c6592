#include "history.h"

#include <QUndoStack>

#include <algorithm>

// A step on the stack. It is pushed after its changes were made, so the
// push's own redo does nothing.
class THistory::Step final : public QUndoCommand {
public:
    Step(THistory& history, const QString& text, Changes changes, int mergeKey, int seal)
        : QUndoCommand(text), history_(history), changes_(std::move(changes)), mergeKey_(mergeKey),
          seal_(seal) {}
    // The same step for another place on the stack; other is left empty.
    struct Restacked {};
    Step(Restacked, Step& other)
        : Step(other.history_, other.text(), std::move(other.changes_), other.mergeKey_,
               other.seal_) {}

    void undo() override {
        if (history_.restacking_)
            return;
        for (auto it = changes_.rbegin(); it != changes_.rend(); ++it)
            (*it)->Undo(history_.work_);
    }
    void redo() override {
        if (std::exchange(recorded_, false) || history_.restacking_)
            return;
        for (const auto& change : changes_)
            change->Redo(history_.work_);
    }
    int id() const override { return mergeKey_; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const Step*>(other);
        if (history_.restacking_ || next->seal_ != seal_ ||
            next->changes_.size() != changes_.size())
            return false;
        for (std::size_t i = 0; i < changes_.size(); ++i)
            if (!changes_[i]->Absorb(*next->changes_[i]))
                return false;
        return true;
    }

    std::size_t HeldBytes() const {
        std::size_t bytes = sizeof(*this) + changes_.capacity() * sizeof(changes_[0]);
        for (const auto& change : changes_)
            bytes += change->HeldBytes();
        return bytes;
    }

private:
    THistory& history_;
    Changes changes_;
    int mergeKey_;
    int seal_;
    bool recorded_ = true;
};

THistory::THistory(Work work, std::function<void()> afterStep)
    : work_(std::move(work)), afterStep_(std::move(afterStep)),
      stack_(std::make_unique<QUndoStack>()) {
    stack_->setUndoLimit(kLimit);
}

// The steps go before the work they refer to, and nobody hears of it: the
// stack's clearing would report a clean state of a history going away.
THistory::~THistory() {
    stack_->blockSignals(true);
    stack_.reset();
}

void THistory::Record(const QString& text, Changes changes, int mergeKey) {
    if (changes.empty())
        return;
    stack_->push(new Step(*this, text, std::move(changes), mergeKey, seal_));
    KeepWithinBudget();
}

// Right after a push there is nothing to redo. QUndoStack drops only by
// count, so the steps kept are put on it anew, at the same clean point.
void THistory::KeepWithinBudget() {
    const int count = stack_->count();
    const auto step = [this](int i) {
        return static_cast<Step*>(const_cast<QUndoCommand*>(stack_->command(i)));
    };
    std::vector<std::size_t> bytes(static_cast<std::size_t>(count));
    std::size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += bytes[static_cast<std::size_t>(i)] = step(i)->HeldBytes();
    int dropped = 0;
    while (total > byteBudget_ && dropped < count - 1)
        total -= bytes[static_cast<std::size_t>(dropped++)];
    if (dropped == 0)
        return;
    std::vector<std::unique_ptr<Step>> kept;
    for (int i = dropped; i < count; ++i)
        kept.push_back(std::make_unique<Step>(Step::Restacked{}, *step(i)));
    const int clean = stack_->cleanIndex();
    restacking_ = true;
    stack_->clear();
    for (auto& next : kept)
        stack_->push(next.release());
    if (clean >= dropped) {
        stack_->setIndex(clean - dropped);
        stack_->setClean();
        stack_->setIndex(count - dropped);
    } else {
        stack_->resetClean();
    }
    restacking_ = false;
}

bool THistory::CanUndo() const {
    return stack_->canUndo();
}

bool THistory::CanRedo() const {
    return stack_->canRedo();
}

void THistory::Undo() {
    if (CanUndo())
        Take(&QUndoStack::undo);
}

void THistory::Redo() {
    if (CanRedo())
        Take(&QUndoStack::redo);
}

void THistory::Take(void (QUndoStack::*move)()) {
    Seal();
    (stack_.get()->*move)();
    if (afterStep_)
        afterStep_();
}

void THistory::SetClean() {
    stack_->setClean();
}

bool THistory::IsClean() const {
    return stack_->isClean();
}

std::size_t THistory::HeldBytes() const {
    std::size_t bytes = 0;
    for (int i = 0; i < stack_->count(); ++i)
        bytes += static_cast<const Step*>(stack_->command(i))->HeldBytes();
    return bytes;
}
