/*
 * Exercises TranslateText, which looks a text up by its key in column 0 and returns the active
 * language's column, appending and saving a new row for an unknown key. Tests build files with
 * FileBytes, load them with InitFrom or InitTranslation, then query and edit the table through
 * TranslationSlot, SetTranslationSlot and DeleteTranslationRow. Several cases show that the lookup
 * index is built at load time: edits and deletions change rows, but they change which keys are
 * known only as traced in each test or after the next start.
 */
#include "translation_fixture.h"

namespace {

const QString Abstand = QStringLiteral("Abstand");

} // namespace

TEST_F(TranslationTest, NewTextIsAppendedAndWrittenAsThe142ByteFile) {
    InitTranslation();
    EXPECT_EQ(TranslateText(Abstand), Abstand);
    ASSERT_EQ(TranslationRowCount(), 1);
    EXPECT_EQ(TranslationSlot(0, 0), Abstand);

    FileBytes expected;
    expected.Int32(30).Int32(1).Row({Abstand});
    const QByteArray written = ReadFile();
    // The file written at once is 142 bytes: 8 header bytes, a 4-byte length with 14 UTF-16 bytes
    // for "Abstand", and 29 empty texts of 4 bytes each.
    EXPECT_EQ(written.size(), 142);
    EXPECT_EQ(written, expected.bytes);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(TranslationTest, OuterBlanksOfTheCallerSurroundTheTrimmedTranslation) {
    InitFrom(FileBytes()
                 .Int32(30)
                 .Int32(3)
                 .Row({Abstand, QStringLiteral("distance")})
                 .Row({QStringLiteral("Neigung"), QStringLiteral(" slope\t")})
                 .Row({QStringLiteral("Winkel"), QStringLiteral("\t \r\n")})
                 .bytes);
    SetCurrentLanguage(1);
    EXPECT_EQ(TranslateText(QStringLiteral("  Abstand ")), QStringLiteral("  distance "));
    EXPECT_EQ(TranslateText(QStringLiteral("Abstand")), QStringLiteral("distance"));
    // The caller's two leading and one trailing space surround "distance"; the stored " slope\t"
    // loses its space and tab before the caller's blanks are put around it.
    EXPECT_EQ(TranslateText(QStringLiteral(" Neigung  ")), QStringLiteral(" slope  "));
    // A translation of control characters only leaves just the caller's blanks.
    EXPECT_EQ(TranslateText(QStringLiteral("  Winkel ")), QStringLiteral("   "));
    // None of these lookups appended a row, not even the one whose translation trims to nothing.
    EXPECT_EQ(TranslationRowCount(), 3);
}

TEST_F(TranslationTest, EmptyActiveColumnReturnsTheTextWithItsBlanks) {
    InitFrom(FileBytes().Int32(30).Int32(1).Row({Abstand, QStringLiteral("distance")}).bytes);
    SetCurrentLanguage(2);
    // Unlike the control-character case, an empty column returns the caller's whole text, blanks
    // included.
    EXPECT_EQ(TranslateText(QStringLiteral("  Abstand ")), QStringLiteral("  Abstand "));
    EXPECT_EQ(TranslationRowCount(), 1);
}

TEST_F(TranslationTest, BlankOnlyAndEmptyTextsAddNoRow) {
    InitTranslation();
    EXPECT_EQ(TranslateText(QStringLiteral("   ")), QStringLiteral("   "));
    EXPECT_EQ(TranslateText(QString()), QString());
    EXPECT_EQ(TranslationRowCount(), 0);
    // No row was appended, so no save happened and the file was never created.
    EXPECT_FALSE(QFile::exists(FilePath()));
}

TEST_F(TranslationTest, KeysDifferInCaseTabsAndHighBitsOfTheFirstCodeUnit) {
    InitFrom(FileBytes().Int32(30).Int32(1).Row({Abstand, QStringLiteral("distance")}).bytes);
    SetCurrentLanguage(1);
    // Only U+0020 is an outer blank of a key: the tab stays part of it.
    const QString others[] = {QStringLiteral("AbStand"), QStringLiteral("\tAbstand"),
                              QString(QChar(0x0141)) + QStringLiteral("bstand")};
    for (const QString& other : others)
        EXPECT_EQ(TranslateText(other), other);
    // Each of the three differs from "Abstand" and so appended its own row, at 1, 2 and 3.
    ASSERT_EQ(TranslationRowCount(), 4);
    EXPECT_EQ(TranslationSlot(1, 0), QStringLiteral("AbStand"));
    EXPECT_EQ(TranslationSlot(2, 0), QStringLiteral("\tAbstand"));
    // U+0141 shares bucket 65 with "Abstand"; both still resolve to their rows.
    EXPECT_EQ(TranslateText(Abstand), QStringLiteral("distance"));
    // Row 3 holds the U+0141 text; 0x0141 and 'A' (0x41) differ only above their low eight bits.
    SetTranslationSlot(3, 1, u"L-distance");
    EXPECT_EQ(TranslateText(others[2]), QStringLiteral("L-distance"));
    EXPECT_EQ(TranslationRowCount(), 4);
}

TEST_F(TranslationTest, OuterBlanksAreNotStoredInTheKey) {
    InitTranslation();
    // The new row stores "Neu" without the outer spaces, so the second call finds that row instead
    // of appending.
    EXPECT_EQ(TranslateText(QStringLiteral("  Neu ")), QStringLiteral("  Neu "));
    EXPECT_EQ(TranslateText(QStringLiteral("Neu")), QStringLiteral("Neu"));
    ASSERT_EQ(TranslationRowCount(), 1);
    EXPECT_EQ(TranslationSlot(0, 0), QStringLiteral("Neu"));
}

TEST_F(TranslationTest, LanguageOutsideTheColumnsReadsColumnZero) {
    InitFrom(FileBytes().Int32(30).Int32(1).Row({Abstand, QStringLiteral("distance")}).bytes);
    // An edited column 0 makes visible which column the lookup read.
    SetTranslationSlot(0, 0, u"Abstand neu");
    SetTranslationSlot(0, 29, u"last");
    // 30 is one past the last column, and -1 and 1000 lie further out; each reads column 0, which
    // shows the edited text rather than the key.
    for (std::int32_t language : {30, -1, 1000}) {
        SetCurrentLanguage(language);
        EXPECT_EQ(TranslateText(Abstand), QStringLiteral("Abstand neu")) << language;
    }
    // Column 29 is the last one still honoured.
    SetCurrentLanguage(29);
    EXPECT_EQ(TranslateText(Abstand), QStringLiteral("last"));
}

TEST_F(TranslationTest, EditedKeyIsFoundUnderItsOldTextUntilTheNextStart) {
    InitFrom(FileBytes().Int32(30).Int32(1).Row({Abstand, QStringLiteral("distance")}).bytes);
    SetCurrentLanguage(1);
    // Only the row text changes; the index loaded at start still maps "Abstand" to row 0.
    SetTranslationSlot(0, 0, u"Entfernung");
    EXPECT_EQ(TranslateText(Abstand), QStringLiteral("distance"));
    // "Entfernung" is unknown to the index, so it is appended as row 1 and returned as it is.
    EXPECT_EQ(TranslateText(QStringLiteral("Entfernung")), QStringLiteral("Entfernung"));
    ASSERT_EQ(TranslationRowCount(), 2);

    // Removing the appended duplicate leaves row 0 as the only "Entfernung" row, so after the save
    // and reload the rebuilt index maps it to row 0 and its "distance".
    ASSERT_TRUE(DeleteTranslationRow(1));
    SaveTranslation();
    InitTranslation();
    EXPECT_EQ(TranslateText(QStringLiteral("Entfernung")), QStringLiteral("distance"));
}

// Rows 0 … 4 hold "Ab", "Aa", "Ab", "Ac", "Ab". The start-up sort of bucket 65
// leaves the entries as Aa(1), Ab(4), Ab(2), Ab(0), Ac(3), so "Ab" resolves to
// row 4, not to the first row of the file.
class DuplicateKeyTest : public TranslationTest {
protected:
    void LoadDuplicates() {
        FileBytes file;
        file.Int32(30).Int32(5);
        const char* keys[] = {"Ab", "Aa", "Ab", "Ac", "Ab"};
        for (int r = 0; r < 5; ++r)
            file.Row({QString::fromLatin1(keys[r]), QStringLiteral("row %1").arg(r)});
        InitFrom(file.bytes);
        SetCurrentLanguage(1);
    }
};

TEST_F(DuplicateKeyTest, LookupReturnsTheRowTheSortPutsFirst) {
    LoadDuplicates();
    EXPECT_EQ(TranslateText(QStringLiteral("Ab")), QStringLiteral("row 4"));
    EXPECT_EQ(TranslateText(QStringLiteral("Aa")), QStringLiteral("row 1"));
    EXPECT_EQ(TranslateText(QStringLiteral("Ac")), QStringLiteral("row 3"));
}

// With two equal keys and with three, the last of them in the file is the row found, as with the
// three "Ab" rows.
TEST_F(DuplicateKeyTest, TwoAndThreeEqualKeysEndUpReversed) {
    InitFrom(FileBytes()
                 .Int32(30)
                 .Int32(5)
                 .Row({QStringLiteral("Zwei"), QStringLiteral("first")})
                 .Row({QStringLiteral("Zwei"), QStringLiteral("second")})
                 .Row({QStringLiteral("Drei"), QStringLiteral("first")})
                 .Row({QStringLiteral("Drei"), QStringLiteral("second")})
                 .Row({QStringLiteral("Drei"), QStringLiteral("third")})
                 .bytes);
    SetCurrentLanguage(1);
    EXPECT_EQ(TranslateText(QStringLiteral("Zwei")), QStringLiteral("second"));
    EXPECT_EQ(TranslateText(QStringLiteral("Drei")), QStringLiteral("third"));
}

TEST_F(DuplicateKeyTest, DeletingTheFoundRowFallsBackToTheNextEntry) {
    LoadDuplicates();
    // Row 4 is the last row, so no other row moves; Ab(2) becomes the first entry.
    ASSERT_TRUE(DeleteTranslationRow(4));
    EXPECT_EQ(TranslationRowCount(), 4);
    EXPECT_EQ(TranslateText(QStringLiteral("Ab")), QStringLiteral("row 2"));
    // Row 0 lies before row 2, so its index is unchanged and it is the next "Ab" entry.
    ASSERT_TRUE(DeleteTranslationRow(2));
    EXPECT_EQ(TranslateText(QStringLiteral("Ab")), QStringLiteral("row 0"));
    EXPECT_EQ(TranslationRowCount(), 3);
}

TEST_F(DuplicateKeyTest, RowsBehindADeletedRowKeepTheirTranslations) {
    LoadDuplicates();
    // Deleting row 1 moves rows 2 … 4 up by one: the old row 4 now sits at index 3, and the index
    // entries follow, so "Ab" still yields "row 4".
    ASSERT_TRUE(DeleteTranslationRow(1));
    EXPECT_EQ(TranslationSlot(3, 1), QStringLiteral("row 4"));
    EXPECT_EQ(TranslateText(QStringLiteral("Ab")), QStringLiteral("row 4"));
    EXPECT_EQ(TranslateText(QStringLiteral("Ac")), QStringLiteral("row 3"));
    // The deleted text is gone from the index: its lookup appends a new row.
    EXPECT_EQ(TranslateText(QStringLiteral("Aa")), QStringLiteral("Aa"));
    ASSERT_EQ(TranslationRowCount(), 5);
    // The appended row takes the free place at the end, index 4.
    EXPECT_EQ(TranslationSlot(4, 0), QStringLiteral("Aa"));
    // The second lookup finds the appended row, so the count stays at 5.
    EXPECT_EQ(TranslateText(QStringLiteral("Aa")), QStringLiteral("Aa"));
    EXPECT_EQ(TranslationRowCount(), 5);
}

TEST_F(TranslationTest, EditorAccessIgnoresPositionsOutsideTheTable) {
    InitFrom(FileBytes().Int32(30).Int32(1).Row({Abstand}).bytes);
    // Row 1, column 30 and index -1 lie outside a one-row, thirty-column table: deletes return
    // false, writes are dropped and reads give an empty string.
    EXPECT_FALSE(DeleteTranslationRow(1));
    EXPECT_FALSE(DeleteTranslationRow(-1));
    SetTranslationSlot(0, 30, u"x");
    SetTranslationSlot(1, 0, u"x");
    EXPECT_EQ(TranslationSlot(0, 30), QString());
    EXPECT_EQ(TranslationSlot(-1, 0), QString());
    EXPECT_EQ(TranslationRowCount(), 1);
    EXPECT_EQ(TranslationSlot(0, 0), Abstand);
}
