/*
 * Checks how TDocument owns its elements, labels and vertex lists. The element array is reached by
 * index, and the document also keeps two cursors: aele for the element and avert for the vertex.
 * Every element's vertex list points back at the one avert, so a move on any list moves that
 * cursor. Deleting, clearing and swapping elements, and copying them out of a document, must keep
 * labels and lists owned by exactly one element.
 */
#include "document/document.h"

#include "core/owned_text.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstring>

// AppendElement leaves the new element as aele and zero-fills it, apart from vert: that gets a
// fresh empty list wired to the document's avert.
TEST(Document, AppendedElementIsAllZeroWithAnEmptyVertexList) {
    TDocument doc;
    Telemente* e = doc.AppendElement();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(doc.aele, e);
    EXPECT_EQ(e->typ, 0);
    EXPECT_EQ(e->x1, 0.0);
    EXPECT_EQ(e->name, nullptr) << "no label until one is given";
    ASSERT_NE(e->vert, nullptr);
    EXPECT_EQ(e->vert->count(), 0u);
    EXPECT_EQ(e->vert->outeraobj, &doc.avert) << "every vertex list shares avert";
}

// A null name means no label, while SetLabel with empty text stores a non-null empty buffer, so
// tell the two apart by null and not by length.
TEST(Document, NoLabelAndEmptyLabelDiffer) {
    TDocument doc;
    doc.AppendElement();
    doc.AppendElement();
    doc.SetLabel(1, u"");
    EXPECT_EQ(doc[0].name, nullptr);
    ASSERT_NE(doc[1].name, nullptr);
    EXPECT_TRUE(TextView(doc[1].name).isEmpty());
    doc.SetLabel(1, u"Küche");
    EXPECT_EQ(TextView(doc[1].name), QStringView(u"Küche"));
}

// Appending (3, 4) to element 1 moves the shared cursor there, and First on element 0's list moves
// it back to that list's (1, 2).
TEST(Document, VerticesMoveTheSharedCursor) {
    TDocument doc;
    doc.AppendElement();
    doc.AppendElement();
    ASSERT_TRUE(doc.AppendVertex(0, 1, 2));
    EXPECT_EQ(doc.avert->x, 1);
    ASSERT_TRUE(doc.AppendVertex(1, 3, 4));
    EXPECT_EQ(doc.avert->y, 4);
    doc[0].vert->First();
    EXPECT_EQ(doc.avert->x, 1);
}

// Deleting index 1 of x1 values 0, 1, 2, 3 shifts the later elements down to 0, 2, 3.
TEST(Document, DeleteKeepsOrderAndReleasesOwnedData) {
    TDocument doc;
    for (int i = 0; i < 4; ++i) {
        Telemente* e = doc.AppendElement();
        e->typ = elRect;
        e->x1 = i;
        doc.SetLabel(static_cast<std::uint32_t>(i), u"label");
        doc.AppendVertex(static_cast<std::uint32_t>(i), i, i);
    }
    doc.DeleteElement(1);
    ASSERT_EQ(doc.count(), 3u);
    EXPECT_EQ(doc[0].x1, 0);
    EXPECT_EQ(doc[1].x1, 2);
    EXPECT_EQ(doc[2].x1, 3);
    EXPECT_EQ(doc.aele, nullptr) << "deletion clears the cursor";
    doc.DeleteElement(7); // out of range: nothing
    EXPECT_EQ(doc.count(), 3u);
    doc.Clear();
    EXPECT_EQ(doc.count(), 0u);
    // Leak checking of the released labels and lists runs under the sanitizer build.
}

TEST(Document, ElementCopyIsIndependent) {
    TDocument doc;
    Telemente* e = doc.AppendElement();
    e->typ = elPolygon;
    doc.AppendVertex(0, 5, 6);
    doc.AppendVertex(0, 7, 8);
    doc.SetLabel(0, u"Flur");

    TVertex* copyCursor = nullptr;
    // The struct copy still holds the source's label and list pointers until CopyElementContents
    // gives it its own. That is why the copy stays readable after the source is deleted.
    Telemente copy = doc[0];
    ASSERT_TRUE(CopyElementContents(doc[0], copy, &copyCursor));
    doc.DeleteElement(0);

    ASSERT_EQ(VertexCount(copy), 2u);
    EXPECT_EQ(VertexAt(copy, 1).x, 7);
    EXPECT_EQ(TextView(copy.name), QStringView(u"Flur"));

    // A zeroed element has a null label and no list, yet its copy still gets an empty label and an
    // empty list.
    Telemente unlabelled{};
    Telemente copy2{};
    ASSERT_TRUE(CopyElementContents(unlabelled, copy2, &copyCursor));
    ASSERT_NE(copy2.name, nullptr) << "a copy of no label is an empty label";
    EXPECT_EQ(VertexCount(copy2), 0u);
    // Copies made outside a document are not released by it, so each needs ReleaseElementContents.
    ReleaseElementContents(copy);
    ReleaseElementContents(copy2);
}

TEST(Document, ALabelHoldingNulKeepsEveryCodeUnit) {
    TDocument doc;
    doc.AppendElement();
    // The label is taken by length, so all three units survive the embedded zero and a terminator
    // follows at index 3.
    const QString label = QString::fromUtf16(u"a\0b", 3);
    doc.SetLabel(0, label);
    EXPECT_EQ(TextView(doc[0].name), label);
    EXPECT_EQ(doc[0].name[3], u'\0') << "still zero-terminated";
}

TEST(Document, SwapMovesElementsWithTheirListsOntoTheOtherCursor) {
    TDocument open;
    open.AppendElement();
    open.SetLabel(0, u"alt");
    TDocument read;
    for (int i = 0; i < 2; ++i) {
        read.AppendElement()->typ = elPolygon;
        read.AppendVertex(static_cast<std::uint32_t>(i), i, 10 * i);
    }
    // Each moved list is rewired to the avert of its new document, and both aele cursors are
    // cleared.
    open.Swap(read);
    ASSERT_EQ(open.count(), 2u);
    ASSERT_EQ(read.count(), 1u);
    EXPECT_EQ(TextView(read[0].name), QStringView(u"alt"));
    EXPECT_EQ(open.aele, nullptr);
    EXPECT_EQ(read.aele, nullptr);
    for (std::uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(open[i].vert->outeraobj, &open.avert);
    EXPECT_EQ(read[0].vert->outeraobj, &read.avert);
    open[1].vert->First();
    EXPECT_EQ(open.avert->y, 10);
    EXPECT_EQ(read.avert, nullptr) << "the other document's cursor is not touched";
    ASSERT_TRUE(open.AppendVertex(1, 5, 6)) << "the swapped list grows as before";
    EXPECT_EQ(VertexCount(open[1]), 2u);
}
