/*
 * TDocument owns each element's vertex list and label through raw pointers in trivially copyable
 * records. The element list moves and drops records as bytes, so every removal here either
 * releases the contents (DeleteElement, Clear) or hands them to the caller (TakeElement). All
 * vertex lists share the document's cursor avert, and Swap rebinds them when lists change
 * documents.
 */
#include "document.h"

#include "core/owned_text.h"

TDocument::~TDocument() {
    Clear();
}

Telemente* TDocument::AppendElement() {
    // The list is created first so that a failed Add can delete it and leave nothing behind.
    TVertexList* list = NewVertexList();
    Telemente* element = elemente.Add();
    if (!element) {
        delete list;
        return nullptr;
    }
    element->vert = list;
    return element;
}

TVertexList* TDocument::NewVertexList() {
    return new TVertexList(&avert);
}

void TDocument::DeleteElement(std::uint32_t i) {
    // An out-of-range index is ignored.
    if (i >= elemente.count())
        return;
    Telemente& element = elemente.at(i);
    // The owned pointers move into a local copy and are cleared in the slot, so only the copy
    // holds them while the list shrinks. On failure they are put back.
    Telemente contents = element;
    element.vert = nullptr;
    element.name = nullptr;
    if (elemente.Delete(static_cast<std::int32_t>(i))) {
        ReleaseElementContents(contents);
    } else {
        // The list could not shrink: the element stays, with what it owns.
        Telemente& kept = elemente.at(i);
        kept.vert = contents.vert;
        kept.name = contents.name;
    }
}

std::optional<Telemente> TDocument::TakeElement(std::uint32_t i) {
    if (i >= elemente.count())
        return std::nullopt;
    // The record is copied before Delete overwrites its slot. The copy carries the pointers, so
    // ownership passes to the caller.
    const Telemente taken = elemente.at(i);
    // The list moves records as bytes and releases nothing they own.
    if (!elemente.Delete(static_cast<std::int32_t>(i)))
        return std::nullopt;
    return taken;
}

bool TDocument::PutElement(std::uint32_t i, const Telemente& element) {
    // The slot takes the record's pointers as they are, so the document owns them again without
    // copying.
    Telemente* slot = elemente.Insert(static_cast<std::int32_t>(i));
    if (!slot)
        return false;
    *slot = element;
    return true;
}

void TDocument::Clear() {
    // Contents are released first, because emptying the list frees nothing the records own.
    for (std::uint32_t i = 0; i < elemente.count(); ++i)
        ReleaseElementContents(elemente.at(i));
    elemente.Clear();
}

bool TDocument::AppendVertex(std::uint32_t i, double x, double y) {
    // No range check: i must be below count(). A missing list is created here.
    Telemente& element = elemente.at(i);
    if (!element.vert)
        element.vert = NewVertexList();
    TVertex* v = element.vert->Add();
    if (!v)
        return false;
    v->x = x;
    v->y = y;
    return true;
}

void TDocument::SetLabel(std::uint32_t i, QStringView text) {
    Telemente& element = elemente.at(i);
    // The copy is made before the old label is freed, so text may view the label being replaced.
    char16_t* copy = NewTextCopy(text);
    FreeText(element.name);
    element.name = copy;
}

namespace {

// Points each vertex list at the given cursor; elements without a list are skipped.
void BindVertexLists(TDynaArray<Telemente>& elements, TVertex** cursor) {
    for (std::uint32_t i = 0; i < elements.count(); ++i)
        if (TVertexList* list = elements.at(i).vert)
            list->outeraobj = cursor;
}

} // namespace

void TDocument::Swap(TDocument& other) {
    elemente.Swap(other.elemente);
    // After the exchange each list still points at its old document's cursor, so both sides are
    // rebound.
    BindVertexLists(elemente, &avert);
    BindVertexLists(other.elemente, &other.avert);
    avert = nullptr;
    other.avert = nullptr;
}

void ReleaseElementContents(Telemente& element) {
    FreeText(element.name);
    element.name = nullptr;
    delete element.vert;
    element.vert = nullptr;
}

// A source without a list yields a new empty list. On failure the partial list is deleted and
// target is left with null pointers. The label is copied only after every vertex has been.
bool CopyElementContents(const Telemente& source, Telemente& target, TVertex** cursor) {
    auto* list = new TVertexList(cursor);
    const std::uint32_t n = VertexCount(source);
    for (std::uint32_t k = 0; k < n; ++k) {
        TVertex* v = list->Add();
        if (!v) {
            delete list;
            target.vert = nullptr;
            target.name = nullptr;
            return false;
        }
        *v = source.vert->at(k);
    }
    target.vert = list;
    target.name = NewTextCopy(TextView(source.name));
    return true;
}

// A missing list counts as zero vertices.
std::uint32_t VertexCount(const Telemente& element) {
    return element.vert ? element.vert->count() : 0;
}

// No null check: call it only with i below VertexCount.
const TVertex& VertexAt(const Telemente& element, std::uint32_t i) {
    return element.vert->at(i);
}
