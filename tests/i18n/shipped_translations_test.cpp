/*
 * Tests the shipped translation table, a tab-separated text of German, English and Italian rows.
 * Parsing yields rows plus one fault per bad line. MergeShippedRows fills only the missing rows
 * and empty slots of a user's table. A separate build program applies that merge to the table file
 * beside the program.
 */
#include "translation_fixture.h"

#include "i18n/message_catalogue.h"
#include "i18n/shipped_translations.h"
#include "i18n/translation_file.h"

#include <QProcess>

namespace {

// An unreadable file gives an empty array, which parses to no rows, so the later row-count
// assertion fails instead of the test passing on nothing.
QByteArray ShippedTableBytes() {
    QFile file(QStringLiteral(TARNIVO_TRANSLATIONS_TABLE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ShippedTranslations, ParseEscapesAndNamesEveryFaultByLine) {
    const ShippedTable table =
        ParseShippedTranslations("# comment\n"
                                 "\n"
                                 "Abstand\tDistance\tDistanza\r\n"
                                 "Zwei\\tSpalten\\nund \\\\\tTwo\\tcolumns\t\n"
                                 "Nur zwei\tSpalten\n"
                                 "Abstand\tagain\tancora\n"
                                 "Falsch\\x\ta\tb\n"
                                 " Blank\ta\tb\n");
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].german, QStringLiteral("Abstand"));
    EXPECT_EQ(table.rows[0].italian, QStringLiteral("Distanza"));
    EXPECT_EQ(table.rows[1].german, QStringLiteral("Zwei\tSpalten\nund \\"));
    EXPECT_EQ(table.rows[1].english, QStringLiteral("Two\tcolumns"));
    // A trailing tab gives a third column that is empty, and it is stored as a null QString.
    EXPECT_EQ(table.rows[1].italian, QString());
    EXPECT_EQ(table.faults, QStringList({"line 5: 2 columns instead of 3",
                                         "line 6: \"Abstand\" again", "line 7: unknown escape",
                                         "line 8: German text empty or with outer blanks"}));
}

// The table in the repository: sound, and every message of the catalogue has
// an English and an Italian text.
TEST_F(TranslationTest, TheShippedTableIsSoundAndCoversEveryMessage) {
    const ShippedTable table = ParseShippedTranslations(ShippedTableBytes());
    EXPECT_TRUE(table.faults.isEmpty()) << table.faults.join(u'\n').toStdString();
    ASSERT_GT(table.rows.size(), 100u);
    // Message numbers run from 1 to 30; the empty slots have no text to look for and are skipped.
    for (int n = 1; n <= 30; ++n) {
        const QString message = GetMessageText(n);
        if (message.isEmpty())
            continue;
        const auto row = std::find_if(table.rows.begin(), table.rows.end(),
                                      [&](const ShippedRow& r) { return r.german == message; });
        ASSERT_NE(row, table.rows.end()) << "message " << n << " has no row";
        EXPECT_FALSE(row->english.isEmpty()) << "message " << n;
        EXPECT_FALSE(row->italian.isEmpty()) << "message " << n;
    }
}

// A user's table keeps every text the user wrote; shipped texts go only where
// the user's row is missing or its slot empty.
TEST_F(TranslationTest, MergingShippedRowsNeverReplacesTheUsersTexts) {
    // The "Neu" row carries a fourth column, which the merge must keep.
    InitFrom(FileBytes()
                 .Int32(30)
                 .Int32(3)
                 .Row({"Abstand", "my distance", ""})
                 .Row({"Eigener Text", "own text", "testo proprio"})
                 .Row({"Neu", "", "", "colonna 3"})
                 .bytes);
    const std::vector<ShippedRow> shipped = {{"Abstand", "Distance", "Distanza"},
                                             {"Neu", "New", "Nuovo"},
                                             {"Winkel", "Angle", "Angolo"}};
    TranslationRow* cursor = nullptr;
    TranslationTable table(&cursor);
    ASSERT_EQ(LoadTranslationFile(FilePath(), table), TranslationLoad::Loaded);
    // One slot of "Abstand", two of "Neu", the row "Winkel" with its two.
    EXPECT_EQ(MergeShippedRows(table, shipped), 6);
    // A second merge finds every row and slot already filled, so it returns 0.
    EXPECT_EQ(MergeShippedRows(table, shipped), 0);
    ASSERT_TRUE(SaveTranslationFile(FilePath(), table));
    // This table was loaded outside the fixture's global table, so it is released here before
    // InitTranslation reloads the file.
    ReleaseTable(table);

    InitTranslation();
    ASSERT_EQ(TranslationRowCount(), 4);
    // "my distance" and the whole of "Eigener Text" stay as written. Only empty slots take shipped
    // texts, "colonna 3" survives, and the missing "Winkel" row is appended last.
    const QString expected[4][4] = {{"Abstand", "my distance", "Distanza", ""},
                                    {"Eigener Text", "own text", "testo proprio", ""},
                                    {"Neu", "New", "Nuovo", "colonna 3"},
                                    {"Winkel", "Angle", "Angolo", ""}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(TranslationSlot(r, c), expected[r][c]) << r << "," << c;
    }
}

// The build step: a fresh table from the shipped rows; a table the user has
// changed since is merged into, and one that cannot be read is left alone.
TEST_F(TranslationTest, TheBuildStepMergesIntoTheTableBesideTheProgram) {
    // The step receives the shipped table and then the user's table path; a 30-second wait bounds
    // a hung process.
    const auto run = [this] {
        QProcess step;
        step.start(QStringLiteral(MAKE_TRANSLATIONS_PROGRAM),
                   {QStringLiteral(TARNIVO_TRANSLATIONS_TABLE), FilePath()});
        EXPECT_TRUE(step.waitForFinished(30000));
        return step.exitCode();
    };
    ASSERT_EQ(run(), 0);
    InitTranslation();
    const std::int32_t shippedRows = TranslationRowCount();
    EXPECT_GT(shippedRows, 100);
    SetCurrentLanguage(1);
    // Language 1 is English, so this confirms that shipped rows reached the table.
    EXPECT_EQ(TranslateText(QStringLiteral("Datei")), QStringLiteral("File"));
    SetCurrentLanguage(0);

    SetTranslationSlot(0, 1, QStringLiteral("mine"));
    TranslateText(QStringLiteral("Ein neuer Text"));
    const QByteArray edited = ReadFile();
    ASSERT_EQ(run(), 0);
    // Every shipped row is already present and the edited slot is not empty, so the merge adds
    // nothing and the bytes stay identical.
    EXPECT_EQ(ReadFile(), edited);
    InitTranslation();
    EXPECT_EQ(TranslationSlot(0, 1), QStringLiteral("mine"));
    // The extra row is the one TranslateText appended for the unknown text.
    EXPECT_EQ(TranslationRowCount(), shippedRows + 1);

    WriteFile(QByteArray(3, 'x')); // damaged: rewritten from the shipped rows
    EXPECT_EQ(run(), 0);
    InitTranslation();
    // The row count falls back to the shipped rows alone, so the user's added row did not survive
    // the damaged file.
    EXPECT_EQ(TranslationRowCount(), shippedRows);
}

} // namespace
