/*
 * Tests the numbered message catalogue. GetMessageText maps each number from 1 to 30 either to a
 * fixed German text or to an empty slot. Numbers outside that span leave the caller's text
 * untouched. The first request for a message appends its row to the translation table and writes
 * the file. TranslateMessages enters every message in one pass and writes only when a row is
 * actually new.
 */
#include "translation_fixture.h"

#include "i18n/message_catalogue.h"

TEST_F(TranslationTest, NumbersOutsideTheCatalogueLeaveTheTextAlone) {
    InitTranslation();
    // 0 and 31 lie just outside 1 to 30, the span the other tests use; -1 and one million check
    // both signs far out.
    for (std::int32_t n : {0, 31, -1, 1'000'000}) {
        QString text = QStringLiteral(" kept ");
        GetMessageText(n, text);
        EXPECT_EQ(text, QStringLiteral(" kept ")) << n;
    }
    QString empty;
    GetMessageText(0, empty);
    // A null QString passed in stays null rather than becoming an empty string, so an out-of-range
    // number assigns nothing at all.
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(TranslationRowCount(), 0);
}

TEST_F(TranslationTest, FirstMessageRequestAddsItsRowAndWritesTheFile) {
    InitTranslation();
    QString text = QStringLiteral("old");
    GetMessageText(18, text);
    EXPECT_EQ(text, QStringLiteral("Abstand"));
    ASSERT_EQ(TranslationRowCount(), 1);
    // The expected file is the header value 30, then the row count 1, then the single row holding
    // message 18's German text "Abstand".
    EXPECT_EQ(ReadFile(), FileBytes().Int32(30).Int32(1).Row({"Abstand"}).bytes);
}

TEST_F(TranslationTest, MessagesKeepTheirExactGermanTexts) {
    InitTranslation();
    EXPECT_EQ(GetMessageText(1),
              QStringLiteral("Bitte schließen Sie das Programm und starten Sie es erneut."));
    EXPECT_EQ(GetMessageText(2), QStringLiteral("Übersetzen"));
    EXPECT_EQ(GetMessageText(15), QStringLiteral("Konnte Datei nicht öffnen."));
    EXPECT_EQ(GetMessageText(17), QStringLiteral("Konnte diese Datei nicht erstellen:"));
    EXPECT_EQ(GetMessageText(28),
              QStringLiteral("Die angegebene Maßeinheit konnte nicht verarbeitet werden."));
    EXPECT_EQ(GetMessageText(30), QStringLiteral("Winkel"));
    // Numbers without a message are empty slots and add no row.
    const int rowsBefore = TranslationRowCount();
    // These numbers are inside the catalogue but have no text. Unlike out-of-range numbers, they
    // overwrite the caller's "x" with an empty string.
    for (std::int32_t n : {4, 10, 11, 16, 23, 24}) {
        QString text = QStringLiteral("x");
        GetMessageText(n, text);
        EXPECT_TRUE(text.isEmpty()) << n;
    }
    EXPECT_EQ(TranslationRowCount(), rowsBefore);
}

TEST_F(TranslationTest, MessagesComeInTheActiveLanguageWithGermanAsDefault) {
    InitFrom(FileBytes()
                 .Int32(30)
                 .Int32(2)
                 .Row({"Winkel", "angle", "angolo"})
                 .Row({"Neu", "new"})
                 .bytes);
    SetCurrentLanguage(2);
    EXPECT_EQ(GetMessageText(30), QStringLiteral("angolo"));
    // The "Neu" row has no third slot, so language 2 falls back to the German key.
    EXPECT_EQ(GetMessageText(9), QStringLiteral("Neu"));
    EXPECT_EQ(TranslationRowCount(), 2);
}

TEST_F(TranslationTest, TranslateMessagesEntersEveryMessageOnceAndThenWritesNothing) {
    InitTranslation();
    TranslateMessages();
    // 24 rows is one per message that has a text; the six empty slots checked above add none.
    ASSERT_EQ(TranslationRowCount(), 24);
    EXPECT_EQ(TranslationSlot(0, 0), GetMessageText(1));
    EXPECT_EQ(TranslationSlot(23, 0), QStringLiteral("Winkel"));
    // The first 8 bytes are the two int32 header fields: the value 30 and the row count 24.
    EXPECT_EQ(ReadFile().left(8), FileBytes().Int32(30).Int32(24).bytes);

    // With the file removed, its reappearance would reveal a write; the second pass finds every
    // row present and writes nothing.
    ASSERT_TRUE(QFile::remove(FilePath()));
    TranslateMessages();
    EXPECT_EQ(TranslationRowCount(), 24);
    EXPECT_FALSE(QFile::exists(FilePath()));

    // After a restart the messages come from the file.
    SaveTranslation();
    // Reloading from the saved file checks that rows read back from disk also count as present.
    InitTranslation();
    ASSERT_TRUE(QFile::remove(FilePath()));
    TranslateMessages();
    EXPECT_EQ(TranslationRowCount(), 24);
    EXPECT_FALSE(QFile::exists(FilePath()));
}
