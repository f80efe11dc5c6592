/*
 * Implements undo-history changes for elements, their positions, labels, the scale and the
 * picture. HeldElement owns a removed element's contents until they go back into the document and
 * releases them otherwise. ElementsAdded and ElementsRemoved run the same TakeOut and PutBack in
 * opposite directions. ElementsPlaced and LabelsChanged keep a before and an after state per
 * index.
 */
#include "work_changes.h"

#include "core/owned_text.h"

namespace {

std::size_t VertexBytes(const Telemente& e) {
    // The list header plus its allocated memory; an element without a list counts 0.
    return e.vert ? sizeof(TVertexList) + e.vert->amemsize() : 0;
}

std::size_t LabelBytes(const Telemente& e) {
    return e.name ? (TextView(e.name).size() + 1) * sizeof(char16_t) : 0;
}

std::size_t TextBytes(const std::optional<QString>& text) {
    // Capacity rather than length, since that is what the string keeps allocated.
    return text ? static_cast<std::size_t>(text->capacity()) * sizeof(QChar) : 0;
}

void SetLabelOf(TDocument& document, std::uint32_t i, const std::optional<QString>& text) {
    if (text) {
        document.SetLabel(i, *text);
        return;
    }
    // No text removes the label: the owned text is freed and the pointer cleared so it is not
    // freed again.
    FreeText(document[i].name);
    document[i].name = nullptr;
}

} // namespace

std::optional<QString> LabelOf(const Telemente& element) {
    if (!element.name)
        return std::nullopt;
    return TextView(element.name).toString();
}

HeldElement::~HeldElement() {
    // Only a held element still owns its contents; after PutInto or a move they belong elsewhere.
    if (held_)
        ReleaseElementContents(element_);
}

HeldElement::HeldElement(HeldElement&& other) noexcept
    : element_(other.element_), held_(std::exchange(other.held_, false)) {}

bool HeldElement::PutInto(TDocument& document, std::uint32_t index) {
    // An index equal to count passes the check. On failure the element stays held and its
    // destructor releases it.
    if (!held_ || index > document.count() || !document.PutElement(index, element_))
        return false;
    held_ = false;
    return true;
}

std::size_t HeldElement::HeldBytes() const {
    return held_ ? VertexBytes(element_) + LabelBytes(element_) : 0;
}

namespace {

// Takes the elements at indices (ascending) out, from the last one down, and
// gives them in index order.
std::vector<HeldElement> TakeOut(TDocument& document, const std::vector<std::uint32_t>& indices) {
    std::vector<HeldElement> taken;
    taken.reserve(indices.size());
    // Highest index first, so removing one element does not shift the lower indices still to be
    // taken. Example: indices 2 and 5 take 5, then 2.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        if (const auto element = document.TakeElement(*it))
            taken.emplace_back(*element);
    std::vector<HeldElement> inOrder;
    inOrder.reserve(taken.size());
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        inOrder.push_back(std::move(*it));
    return inOrder;
}

void PutBack(TDocument& document, const std::vector<std::uint32_t>& indices,
             std::vector<HeldElement>& held) {
    // Lowest index first, the mirror of TakeOut's order; extra indices or elements are ignored.
    for (std::size_t k = 0; k < held.size() && k < indices.size(); ++k)
        held[k].PutInto(document, indices[k]);
    // Elements that could not go back are released here by their destructors.
    held.clear();
}

std::size_t ElementsBytes(const std::vector<std::uint32_t>& indices,
                          const std::vector<HeldElement>& held) {
    std::size_t bytes =
        indices.capacity() * sizeof(std::uint32_t) + held.capacity() * sizeof(HeldElement);
    for (const HeldElement& element : held)
        bytes += element.HeldBytes();
    return bytes;
}

} // namespace

void ElementsAdded::Undo(Work& work) {
    // Undoing an addition takes the elements out and holds them until Redo puts them back at the
    // same indices.
    held_ = TakeOut(work.document, indices_);
}

void ElementsAdded::Redo(Work& work) {
    PutBack(work.document, indices_, held_);
}

std::size_t ElementsAdded::HeldBytes() const {
    return ElementsBytes(indices_, held_);
}

std::unique_ptr<ElementsRemoved> ElementsRemoved::Take(TDocument& document,
                                                       std::vector<std::uint32_t> indices) {
    auto change = std::make_unique<ElementsRemoved>(std::move(indices));
    // The elements leave the document as the change is made, so the change holds them from the
    // start.
    change->held_ = TakeOut(document, change->indices_);
    return change;
}

void ElementsRemoved::Restore(TDocument& document) {
    PutBack(document, indices_, held_);
}

void ElementsRemoved::Redo(Work& work) {
    held_ = TakeOut(work.document, indices_);
}

std::size_t ElementsRemoved::HeldBytes() const {
    return ElementsBytes(indices_, held_);
}

ElementPlace ElementPlace::Of(const Telemente& e) {
    ElementPlace place{e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4, {}};
    // Copies the vertices rather than the list, so ApplyTo writes into the element's existing
    // list.
    place.vertices.reserve(VertexCount(e));
    for (std::uint32_t k = 0; k < VertexCount(e); ++k)
        place.vertices.push_back(VertexAt(e, k));
    return place;
}

void ElementPlace::ApplyTo(Telemente& e) const {
    e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2, e.x3 = x3, e.y3 = y3, e.x4 = x4, e.y4 = y4;
    // Writes at most as many vertices as the element has now; the list is never resized.
    for (std::uint32_t k = 0; k < vertices.size() && k < VertexCount(e); ++k)
        e.vert->at(k) = vertices[k];
}

std::vector<ElementsPlaced::Entry>
ElementsPlaced::Before(const TDocument& document, const std::vector<std::uint32_t>& indices) {
    std::vector<Entry> entries;
    for (const std::uint32_t i : indices)
        if (i < document.count())
            entries.push_back({i, ElementPlace::Of(document[i]), {}});
    return entries;
}

std::unique_ptr<ElementsPlaced> ElementsPlaced::Since(const TDocument& document,
                                                      std::vector<Entry> entries) {
    bool moved = false;
    for (Entry& entry : entries) {
        // One element gone in between voids the whole change.
        if (entry.index >= document.count())
            return nullptr;
        entry.after = ElementPlace::Of(document[entry.index]);
        moved |= entry.after != entry.before;
    }
    // Nothing moved, so nothing is recorded.
    if (!moved)
        return nullptr;
    return std::make_unique<ElementsPlaced>(std::move(entries));
}

void ElementsPlaced::Undo(Work& work) {
    for (const Entry& entry : entries_)
        if (entry.index < work.document.count())
            entry.before.ApplyTo(work.document[entry.index]);
}

void ElementsPlaced::Redo(Work& work) {
    for (const Entry& entry : entries_)
        if (entry.index < work.document.count())
            entry.after.ApplyTo(work.document[entry.index]);
}

std::size_t ElementsPlaced::HeldBytes() const {
    std::size_t bytes = entries_.capacity() * sizeof(Entry);
    for (const Entry& entry : entries_)
        bytes +=
            (entry.before.vertices.capacity() + entry.after.vertices.capacity()) * sizeof(TVertex);
    return bytes;
}

bool ElementsPlaced::Absorb(Change& next) {
    // Merges a later move of the same indices in the same order into this step: this step's before
    // state is kept, the later after state taken.
    auto* later = dynamic_cast<ElementsPlaced*>(&next);
    if (!later || later->entries_.size() != entries_.size())
        return false;
    for (std::size_t k = 0; k < entries_.size(); ++k)
        if (later->entries_[k].index != entries_[k].index)
            return false;
    for (std::size_t k = 0; k < entries_.size(); ++k)
        entries_[k].after = std::move(later->entries_[k].after);
    return true;
}

void LabelsChanged::Undo(Work& work) {
    for (const Entry& entry : entries_)
        if (entry.index < work.document.count())
            SetLabelOf(work.document, entry.index, entry.before);
}

void LabelsChanged::Redo(Work& work) {
    for (const Entry& entry : entries_)
        if (entry.index < work.document.count())
            SetLabelOf(work.document, entry.index, entry.after);
}

std::size_t LabelsChanged::HeldBytes() const {
    std::size_t bytes = entries_.capacity() * sizeof(Entry);
    for (const Entry& entry : entries_)
        bytes += TextBytes(entry.before) + TextBytes(entry.after);
    return bytes;
}

void ScaleChanged::Apply(Work& work, const State& state) {
    work.scale = state.scale;
    if (work.showScaleLine)
        work.showScaleLine(state.lineShown);
}

std::size_t ScaleChanged::HeldBytes() const {
    return TextBytes(before_.scale.einh) + TextBytes(after_.scale.einh);
}

PictureReplaced::~PictureReplaced() {
    // Frees the picture this change holds.
    FreeDib(other_);
}

std::size_t PictureReplaced::HeldBytes() const {
    if (!other_.poi)
        return 0;
    // The info block plus one row of bytew bytes for each line of height.
    return static_cast<std::size_t>(DibInfoBytes(other_).size()) +
           static_cast<std::size_t>(DibHeight(other_)) * static_cast<std::size_t>(other_.bytew);
}
