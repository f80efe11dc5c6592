#pragma once

#include "elements.h"

#include <QStringView>

#include <optional>

// The measurement document: the element list in creation order, which is also
// the order of drawing, listing and hit testing. Every vertex list shares the
// one cursor avert, so any vertex operation on any element moves it.
class TDocument {
public:
    TDocument() = default;
    ~TDocument();

    TDocument(const TDocument&) = delete;
    TDocument& operator=(const TDocument&) = delete;

    Telemente* aele = nullptr;
    TVertex* avert = nullptr;
    TDynaArray<Telemente> elemente{&aele};
    // Progress of the measuring gesture in progress.
    std::int32_t lastnr = 0;

    std::uint32_t count() const { return elemente.count(); }
    Telemente& operator[](std::uint32_t i) { return elemente.at(i); }
    const Telemente& operator[](std::uint32_t i) const { return elemente.at(i); }

    // Appends an all-zero element with an empty vertex list and makes it the
    // current one; null when out of memory (nothing is appended then).
    Telemente* AppendElement();

    // A new empty vertex list on the shared cursor; the caller owns it.
    TVertexList* NewVertexList();

    // Releases the label and the vertex list of element i, then removes it.
    void DeleteElement(std::uint32_t i);

    // Removes element i and hands it over with what it owns; the caller
    // releases it (ReleaseElementContents) or puts it back. Nothing when i is
    // out of range or the list cannot shrink (nothing changes then).
    std::optional<Telemente> TakeElement(std::uint32_t i);
    // Puts a taken element back at index i (0 … count); false when out of
    // memory, and the element stays the caller's.
    bool PutElement(std::uint32_t i, const Telemente& element);

    // Releases every label and vertex list, then empties the list.
    void Clear();

    // Appends a vertex to element i; false when out of memory.
    bool AppendVertex(std::uint32_t i, double x, double y);

    // Gives element i a copy of text as its label, releasing the previous one.
    void SetLabel(std::uint32_t i, QStringView text);

    // Exchanges the elements of two documents, each with what it owns; the
    // vertex lists move to the cursor of their new document. Both cursors are
    // cleared. A document read from a file takes the place of the open one so.
    void Swap(TDocument& other);
};

// Releases what an element owns (label and vertex list) without touching the
// record's place in any list. Used for elements held outside the document.
void ReleaseElementContents(Telemente& element);

// Gives target its own copies of the vertex list and label of source (an empty
// label when source has none). target's previous contents are not released.
bool CopyElementContents(const Telemente& source, Telemente& target, TVertex** cursor);

std::uint32_t VertexCount(const Telemente& element);
const TVertex& VertexAt(const Telemente& element, std::uint32_t i);
