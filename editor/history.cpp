/*
 * Keeps the work's undo history on a QUndoStack. Each Step owns a list of changes that were
 * already applied to the work before it was pushed. Undo runs them backwards and redo forwards
 * against the shared work. A step merges into the previous one only under the same key and seal,
 * and only if every change absorbs its counterpart. afterStep runs after each undo or redo.
 */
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

    // Reverse order, so each change is undone on the state it left behind.
    void undo() override {
        for (auto it = changes_.rbegin(); it != changes_.rend(); ++it)
            (*it)->Undo(history_.work_);
    }
    void redo() override {
        // QUndoStack::push calls redo right away; the first call is skipped because the changes
        // are already applied.
        if (std::exchange(recorded_, false))
            return;
        for (const auto& change : changes_)
            change->Redo(history_.work_);
    }
    // QUndoStack never merges a step whose id is -1.
    int id() const override { return mergeKey_; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const Step*>(other);
        // Changes are paired by position, so both steps must hold the same number.
        if (next->seal_ != seal_ || next->changes_.size() != changes_.size())
            return false;
        for (std::size_t i = 0; i < changes_.size(); ++i)
            if (!changes_[i]->Absorb(*next->changes_[i]))
                return false;
        return true;
    }

    // An estimate of the memory held: this step plus its change list plus each change's own count.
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
    // Once the limit is reached, the stack drops its oldest steps.
    stack_->setUndoLimit(kLimit);
}

// The steps go before the work they refer to.
THistory::~THistory() {
    // Steps refer to this history and its work, so the stack is destroyed first.
    stack_.reset();
}

void THistory::Record(const QString& text, Changes changes, int mergeKey) {
    // An empty change list records no step.
    if (changes.empty())
        return;
    stack_->push(new Step(*this, text, std::move(changes), mergeKey, seal_));
}

bool THistory::CanUndo() const {
    return stack_->canUndo();
}

bool THistory::CanRedo() const {
    return stack_->canRedo();
}

void THistory::Undo() {
    if (!CanUndo())
        return;
    // Seal comes before the stack moves, because a step merges only with one recorded under the
    // same seal.
    Seal();
    stack_->undo();
    if (afterStep_)
        afterStep_();
}

void THistory::Redo() {
    if (!CanRedo())
        return;
    Seal();
    stack_->redo();
    if (afterStep_)
        afterStep_();
}

void THistory::SetClean() {
    stack_->setClean();
}

bool THistory::IsClean() const {
    return stack_->isClean();
}

void THistory::Clear() {
    stack_->clear();
}

std::size_t THistory::HeldBytes() const {
    std::size_t bytes = 0;
    for (int i = 0; i < stack_->count(); ++i)
        bytes += static_cast<const Step*>(stack_->command(i))->HeldBytes();
    return bytes;
}
