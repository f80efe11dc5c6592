#pragma once

#include "history.h"

#include <optional>
#include <utility>
#include <vector>

// The changes the history records. Elements leave and enter the document by
// moving (record, vertex list and label together), never by copying: a step
// holds an element only while it is out of the document.

// An element out of the document, with what it owns.
class HeldElement {
public:
    explicit HeldElement(const Telemente& element) : element_(element) {}
    ~HeldElement();
    HeldElement(HeldElement&& other) noexcept;
    HeldElement& operator=(HeldElement&&) = delete;
    HeldElement(const HeldElement&) = delete;

    // Puts it into the document at index; false when out of memory (it is
    // still held then).
    bool PutInto(TDocument& document, std::uint32_t index);
    std::size_t HeldBytes() const;

private:
    Telemente element_;
    bool held_ = true;
};

// Elements that entered the document at these indices (ascending): a
// finished measurement, a text label, a paste.
class ElementsAdded final : public Change {
public:
    explicit ElementsAdded(std::vector<std::uint32_t> indices) : indices_(std::move(indices)) {}
    void Undo(Work& work) override;
    void Redo(Work& work) override;
    std::size_t HeldBytes() const override;

private:
    std::vector<std::uint32_t> indices_;
    std::vector<HeldElement> held_; // while undone, in index order
};

// Elements taken out of the document at these indices (ascending); the change
// holds them. Deleting, "Linien Neu", a reference line replaced.
class ElementsRemoved final : public Change {
public:
    explicit ElementsRemoved(std::vector<std::uint32_t> indices) : indices_(std::move(indices)) {}
    // Takes the elements at indices (ascending) out of the document.
    static std::unique_ptr<ElementsRemoved> Take(TDocument& document,
                                                 std::vector<std::uint32_t> indices);
    // Puts them back where they were.
    void Restore(TDocument& document);
    void Undo(Work& work) override { Restore(work.document); }
    void Redo(Work& work) override;
    std::size_t HeldBytes() const override;

private:
    std::vector<std::uint32_t> indices_;
    std::vector<HeldElement> held_; // while done, in index order
};

// Where an element lies: its four points and its vertices.
struct ElementPlace {
    double x1, y1, x2, y2, x3, y3, x4, y4;
    std::vector<TVertex> vertices;

    static ElementPlace Of(const Telemente& element);
    void ApplyTo(Telemente& element) const;
    friend bool operator==(const ElementPlace&, const ElementPlace&) = default;
};

// Elements moved or reshaped: a move, a handle drag, a run of arrow keys.
class ElementsPlaced final : public Change {
public:
    struct Entry {
        std::uint32_t index;
        ElementPlace before;
        ElementPlace after;
    };
    explicit ElementsPlaced(std::vector<Entry> entries) : entries_(std::move(entries)) {}
    // The places before of the elements at indices, for a change to come.
    static std::vector<Entry> Before(const TDocument& document,
                                     const std::vector<std::uint32_t>& indices);
    // The change from those places to where the elements are now; null when
    // nothing moved.
    static std::unique_ptr<ElementsPlaced> Since(const TDocument& document,
                                                 std::vector<Entry> entries);
    void Undo(Work& work) override;
    void Redo(Work& work) override;
    std::size_t HeldBytes() const override;
    // The same elements moved on: this change now ends where that one ends.
    bool Absorb(Change& next) override;

private:
    std::vector<Entry> entries_;
};

// Labels edited; no label (null) differs from an empty one.
class LabelsChanged final : public Change {
public:
    struct Entry {
        std::uint32_t index;
        std::optional<QString> before;
        std::optional<QString> after;
    };
    explicit LabelsChanged(std::vector<Entry> entries) : entries_(std::move(entries)) {}
    void Undo(Work& work) override;
    void Redo(Work& work) override;
    std::size_t HeldBytes() const override;

private:
    std::vector<Entry> entries_;
};

// The scale and the display of the reference line.
class ScaleChanged final : public Change {
public:
    struct State {
        Scale scale;
        bool lineShown;
    };
    ScaleChanged(State before, State after)
        : before_(std::move(before)), after_(std::move(after)) {}
    void Undo(Work& work) override { Apply(work, before_); }
    void Redo(Work& work) override { Apply(work, after_); }
    std::size_t HeldBytes() const override;

private:
    static void Apply(Work& work, const State& state);
    State before_;
    State after_;
};

// Another picture: the change holds the one not shown, so no picture is ever
// held twice.
class PictureReplaced final : public Change {
public:
    explicit PictureReplaced(const dib& previous) : other_(previous) {}
    ~PictureReplaced() override;
    void Undo(Work& work) override { std::swap(work.picture, other_); }
    void Redo(Work& work) override { std::swap(work.picture, other_); }
    std::size_t HeldBytes() const override;

private:
    dib other_;
};

// An element's label as the history keeps it.
std::optional<QString> LabelOf(const Telemente& element);
