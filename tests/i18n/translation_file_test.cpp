/*
 * Tests how the table file is read, written and guarded. A file is two 32-bit counts, columns then
 * rows, followed per row by texts each given as a 32-bit length and that many UTF-16 units, the
 * layout FileBytes produces. Damaged files load as far as the bytes allow and report one
 * corruption message; saves go through a replacement file, so a failed save leaves the old one. A
 * failed load blocks saving until a load succeeds, and allocators installed through
 * dyna::SetBlockAllocator observe or refuse the table's memory requests.
 */
#include "translation_fixture.h"

#include "core/dyna_memory.h"
#include "i18n/translation_row.h"
#include "tests/support/damaged_bytes.h"
#include "tests/support/file_conditions.h"

#include <QDir>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

const QString Corrupted = QStringLiteral("The file translation.dat has been corrupted.");

// Largest request seen by RecordingAllocator; reset to 0 before each measured load.
std::size_t largestBlock = 0;
void* RecordingAllocator(std::size_t bytes) {
    largestBlock = std::max(largestBlock, bytes);
    // Requests are still granted, so the load runs as it would without the recorder.
    return std::calloc(bytes, 1);
}

} // namespace

class DamagedFileTest : public TranslationTest {
protected:
    // Requires exactly one message and checks its text, empty caption, error icon and single Ok
    // button; a failing ASSERT returns from this helper only, so the calling test keeps running.
    void ExpectCorruptionShownOnce() {
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, Corrupted);
        EXPECT_TRUE(prompts.shown[0].caption.isEmpty());
        EXPECT_EQ(prompts.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(prompts.shown[0].buttons, MessageButtons::Ok);
    }
};

TEST_F(TranslationTest, MissingFileGivesAnEmptyTableSilently) {
    // No message: a missing file is an ordinary first start, not a damaged file.
    InitTranslation();
    EXPECT_EQ(TranslationRowCount(), 0);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(TranslationTest, HeaderWithoutRowsIsAValidEmptyTable) {
    InitFrom(FileBytes().Int32(30).Int32(0).bytes);
    EXPECT_EQ(TranslationRowCount(), 0);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(TranslationTest, SaveAndLoadKeepEveryColumnAndRow) {
    InitTranslation();
    // Both texts are new, so each call appends a row and saves.
    TranslateText(QStringLiteral("Übersetzen"));
    TranslateText(QStringLiteral("Maßeinheit"));
    // Column 0 holds the key, so only columns 1 … 29 are filled.
    for (int c = 1; c < 30; ++c)
        SetTranslationSlot(1, c, QStringLiteral("column %1 ö").arg(c));
    SaveTranslation();

    InitTranslation();
    ASSERT_EQ(TranslationRowCount(), 2);
    EXPECT_EQ(TranslationSlot(0, 0), QStringLiteral("Übersetzen"));
    for (int c = 1; c < 30; ++c) {
        // Row 0 had nothing set beyond its key and stays empty after the round trip.
        EXPECT_EQ(TranslationSlot(0, c), QString()) << c;
        EXPECT_EQ(TranslationSlot(1, c), QStringLiteral("column %1 ö").arg(c)) << c;
    }
    SetCurrentLanguage(7);
    EXPECT_EQ(TranslateText(QStringLiteral("Maßeinheit")), QStringLiteral("column 7 ö"));
    // The save went through a temporary file that replaced the old one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"translate.dat"});
}

TEST_F(TranslationTest, ColumnsBeyondThirtyAreReadAndDropped) {
    FileBytes file;
    // The header claims 31 columns; Row(..., 29) writes 29 texts, then "x" fills column 29 and
    // "dropped 0" is row 0's 31st text, while row 1 writes 30 texts plus its 31st.
    file.Int32(31).Int32(2);
    file.Row({QStringLiteral("Abstand"), QStringLiteral("distance")}, 29)
        .Text("x")
        .Text("dropped 0");
    file.Row({QStringLiteral("Neu"), QStringLiteral("new")}, 30).Text("dropped 1");
    InitFrom(file.bytes);
    // Extra columns are skipped without a message, and row 1 starting at the right place shows the
    // 31st text was consumed.
    EXPECT_TRUE(prompts.shown.empty());
    ASSERT_EQ(TranslationRowCount(), 2);
    EXPECT_EQ(TranslationSlot(0, 29), QStringLiteral("x"));
    EXPECT_EQ(TranslationSlot(1, 0), QStringLiteral("Neu"));
    EXPECT_EQ(TranslationSlot(1, 1), QStringLiteral("new"));

    // The save writes the fixed 30 columns, so the extra texts are gone from the file.
    SaveTranslation();
    FileBytes expected;
    expected.Int32(30).Int32(2);
    expected.Row({QStringLiteral("Abstand"), QStringLiteral("distance")}, 29).Text("x");
    expected.Row({QStringLiteral("Neu"), QStringLiteral("new")});
    EXPECT_EQ(ReadFile(), expected.bytes);
}

TEST_F(TranslationTest, FewerColumnsLeaveTheRestEmpty) {
    InitFrom(FileBytes()
                 .Int32(2)
                 .Int32(2)
                 .Row({QStringLiteral("Abstand"), QStringLiteral("distance")}, 2)
                 .Row({QStringLiteral("Neu"), QStringLiteral("new")}, 2)
                 .bytes);
    EXPECT_TRUE(prompts.shown.empty());
    ASSERT_EQ(TranslationRowCount(), 2);
    EXPECT_EQ(TranslationSlot(1, 1), QStringLiteral("new"));
    for (int c = 2; c < 30; ++c)
        EXPECT_EQ(TranslationSlot(0, c), QString()) << c;
    // Column 2 lies beyond the file's two columns and is empty, so the key comes back.
    SetCurrentLanguage(2);
    EXPECT_EQ(TranslateText(QStringLiteral("Neu")), QStringLiteral("Neu"));
}

TEST_F(DamagedFileTest, FilesShorterThanTheHeader) {
    // 0, 4 and 7 bytes all fall short of the 8-byte header of two counts.
    for (const QByteArray& bytes : {QByteArray(), QByteArray(4, '\0'), QByteArray(7, '\0')}) {
        prompts.shown.clear();
        InitFrom(bytes);
        EXPECT_EQ(TranslationRowCount(), 0);
        ExpectCorruptionShownOnce();
    }
}

TEST_F(DamagedFileTest, NegativeCountsInTheHeader) {
    // A negative column count, then a negative row count: either one discards the whole file.
    const FileBytes files[] = {FileBytes().Int32(-1).Int32(1).Row({"Abstand"}),
                               FileBytes().Int32(30).Int32(-1).Row({"Abstand"})};
    for (const FileBytes& file : files) {
        prompts.shown.clear();
        InitFrom(file.bytes);
        EXPECT_EQ(TranslationRowCount(), 0);
        ExpectCorruptionShownOnce();
    }
}

TEST_F(DamagedFileTest, NegativeTextCountKeepsTheColumnsReadBeforeIt) {
    FileBytes file;
    file.Int32(30).Int32(3).Row({"Abstand", "distance"});
    // Row 1 gets three texts, then a length of -2; reading stops there, so row 1 keeps columns 0 …
    // 2 and the third row the header promises is never created.
    file.Text("Neu").Text("new").Text("nuovo").Int32(-2).Text("never read");
    InitFrom(file.bytes);
    ExpectCorruptionShownOnce();
    ASSERT_EQ(TranslationRowCount(), 2);
    EXPECT_EQ(TranslationSlot(0, 1), QStringLiteral("distance"));
    EXPECT_EQ(TranslationSlot(1, 0), QStringLiteral("Neu"));
    EXPECT_EQ(TranslationSlot(1, 2), QStringLiteral("nuovo"));
    EXPECT_EQ(TranslationSlot(1, 3), QString());
    // The faulty row is indexed like any other.
    SetCurrentLanguage(2);
    EXPECT_EQ(TranslateText(QStringLiteral("Neu")), QStringLiteral("nuovo"));
}

TEST_F(DamagedFileTest, TextRunningPastTheEndIsNotRead) {
    FileBytes file;
    file.Int32(30).Int32(2).Row({"Abstand"});
    // Row 1's key claims 5 UTF-16 units (10 bytes) but only 6 bytes follow, so the key stays empty
    // while the row is still counted.
    file.Int32(5).Raw(QByteArray("N\0e\0u\0", 6));
    InitFrom(file.bytes);
    ExpectCorruptionShownOnce();
    ASSERT_EQ(TranslationRowCount(), 2);
    EXPECT_EQ(TranslationSlot(1, 0), QString());
}

TEST_F(DamagedFileTest, TheNextSaveRewritesTheFileFromTheRowsKept) {
    // 1000 rows promised, row 0 complete, then a length of 3 with nothing after it: row 1 is kept
    // empty, giving 2 rows.
    InitFrom(FileBytes().Int32(30).Int32(1000).Row({"Abstand"}).Int32(3).bytes);
    ExpectCorruptionShownOnce();
    // Appending a row saves the whole table, rewriting the damaged file from the two kept rows
    // plus "Neu".
    TranslateText(QStringLiteral("Neu"));

    prompts.shown.clear();
    // The reload finds a sound file: no message and 3 rows.
    InitTranslation();
    EXPECT_TRUE(prompts.shown.empty());
    ASSERT_EQ(TranslationRowCount(), 3);
    EXPECT_EQ(TranslationSlot(0, 0), QStringLiteral("Abstand"));
    EXPECT_EQ(TranslationSlot(1, 0), QString());
    EXPECT_EQ(TranslationSlot(2, 0), QStringLiteral("Neu"));
}

TEST_F(DamagedFileTest, HugeRowCountsAllocateOnlyForTheRowsPresent) {
    dyna::SetBlockAllocator(RecordingAllocator);
    largestBlock = 0;
    // A billion promised rows but only one present; the load ends with row 0 and the empty faulty
    // row after it.
    InitFrom(FileBytes().Int32(30).Int32(1'000'000'000).Row({"Abstand"}).bytes);
    // Removed before the checks, so a failing assertion cannot return with the recorder still
    // installed.
    dyna::SetBlockAllocator(nullptr);
    ExpectCorruptionShownOnce();
    EXPECT_EQ(TranslationRowCount(), 2);
    // One step of the table is all that was asked for.
    EXPECT_EQ(largestBlock, 100000 * sizeof(char16_t*) * 30);

    prompts.shown.clear();
    largestBlock = 0;
    dyna::SetBlockAllocator(RecordingAllocator);
    // Zero columns together with rows counts as damage and is rejected before any allocation.
    InitFrom(FileBytes().Int32(0).Int32(1'000'000'000).bytes);
    dyna::SetBlockAllocator(nullptr);
    ExpectCorruptionShownOnce();
    EXPECT_EQ(TranslationRowCount(), 0);
    EXPECT_EQ(largestBlock, 0u);
}

TEST_F(TranslationTest, UnwritableFolderFailsSilentlyAndKeepsTheOldFile) {
    InitTranslation();
    TranslateText(QStringLiteral("Abstand"));
    const QByteArray before = ReadFile();
    ASSERT_EQ(before.size(), 142);
    const QByteArray path = QFile::encodeName(folder.path());
    // Mode 0555 takes write permission from the folder, so no replacement file can be created
    // there.
    ASSERT_EQ(chmod(path.constData(), 0555), 0);
    {
        // A superuser ignores mode bits, so the block runs only as an ordinary user.
        AsOrdinaryUser user;
        SKIP_UNLESS_ORDINARY(user);
        // The lookup still appends "Neu" in memory and returns it; its own save fails like the
        // explicit one.
        EXPECT_EQ(TranslateText(QStringLiteral("Neu")), QStringLiteral("Neu"));
        EXPECT_FALSE(SaveTranslation());
    }
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(ReadFile(), before);
    // No replacement file is left beside the old one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"translate.dat"});
    EXPECT_EQ(TranslationRowCount(), 2);

    // The table kept the change; the next save that succeeds writes it.
    ASSERT_EQ(chmod(path.constData(), 0755), 0);
    // The first save with write permission writes the row kept in memory since the failed attempt.
    EXPECT_TRUE(SaveTranslation());
    InitTranslation();
    ASSERT_EQ(TranslationRowCount(), 2);
    EXPECT_EQ(TranslationSlot(1, 0), QStringLiteral("Neu"));
}

TEST_F(TranslationTest, SaveThatFailsMidwayKeepsTheOldFile) {
    InitTranslation();
    TranslateText(QStringLiteral("Abstand"));
    const QByteArray before = ReadFile();
    ASSERT_EQ(before.size(), 142);
    {
        // 200 bytes admits the 142-byte file but not the new one: the 33-character text needs 4 +
        // 66 bytes for its key plus 29 empty texts of 4 bytes, 186 in all, giving 328.
        FileSizeLimit limit(200);
        ASSERT_TRUE(limit.Applied());
        TranslateText(QStringLiteral("Wollen Sie wirklich neu anfangen?"));
        EXPECT_FALSE(SaveTranslation());
    }
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(ReadFile(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"translate.dat"});
    EXPECT_EQ(TranslationRowCount(), 2);
}

// Damaged variants of a real file: flipped bytes, counts overwritten with
// extreme values, cuts anywhere. Each loads without a fault (the sanitizer
// build checks every access), says so at most once, and yields no more rows
// than the bytes can hold, the faulty row included.
TEST_F(DamagedFileTest, RandomDamageNeverYieldsMoreRowsThanTheBytesHold) {
    // Three rows with 3, 2 and 1 given texts; Row fills the rest of the 30 columns with empty
    // texts.
    FileBytes valid;
    valid.Int32(30)
        .Int32(3)
        .Row({"Abstand", "distance", "distanza"})
        .Row({"Neu", "new"})
        .Row({"Fläche"});
    // A fixed seed gives each round the same damage on every run, so a failing round can be
    // replayed by its number.
    std::mt19937 random(7);
    for (int round = 0; round < 1500; ++round) {
        const QByteArray bytes = DamagedVariant(valid.bytes, round, random);
        prompts.shown.clear();
        InitFrom(bytes);
        ASSERT_LE(prompts.shown.size(), 1u) << "round " << round;
        std::int32_t columns = 0;
        if (bytes.size() >= 4)
            std::memcpy(&columns, bytes.constData(), sizeof columns);
        // Every text costs at least its 4-byte length, so a row needs at least 4 × columns bytes;
        // counts of 0 or less are clamped to 1 so the divisor is never 0, and the valid file's 30
        // columns give 120 bytes per row.
        const qsizetype rowBytes = 4 * qsizetype(std::clamp(columns, 1, 1 << 20));
        // The bytes after the 8-byte header divided by the row minimum, plus one for a faulty row
        // that runs out of bytes.
        ASSERT_LE(TranslationRowCount(), std::max<qsizetype>(bytes.size() - 8, 0) / rowBytes + 1)
            << "round " << round;
    }
}

namespace {

// Blocks of exactly this size cannot be had; every other block can.
std::size_t refusedBlock = 0;
void* RefusingAllocator(std::size_t bytes) {
    return bytes == refusedBlock ? nullptr : std::calloc(bytes, 1);
}

} // namespace

// A file that exists but cannot be read, or whose body or rows cannot be held
// in memory, is reported as a failed load. New texts then stay in memory: the
// file is kept byte for byte until a later load succeeds.
TEST_F(TranslationTest, FileThatCannotBeReadIsNeverSavedOver) {
    FileBytes file;
    file.Int32(30).Int32(2).Row({"Abstand", "distance"}).Row({"Neu", "new"});
    WriteFile(file.bytes);
    // The body is everything after the two 4-byte counts; refusing a block of exactly that size
    // makes reading it fail.
    const std::size_t bodyBytes = static_cast<std::size_t>(file.bytes.size() - 8);
    // One growth step of 100000 rows; refusing it makes building the table fail.
    const std::size_t tableBlock = 100000 * sizeof(TranslationRow);
    for (const std::size_t refused : {bodyBytes, tableBlock}) {
        refusedBlock = refused;
        dyna::SetBlockAllocator(RefusingAllocator);
        // Empties the table so each load starts from nothing.
        DoneTranslation();
        EXPECT_FALSE(LoadTranslation()) << refused;
        dyna::SetBlockAllocator(nullptr);
        // A failed load marks the file not writable, so the appended "Übersetzen" row stays in
        // memory and SaveTranslation refuses.
        EXPECT_FALSE(TranslationFileWritable());
        EXPECT_EQ(TranslateText(QStringLiteral("Übersetzen")), QStringLiteral("Übersetzen"));
        EXPECT_FALSE(SaveTranslation());
        EXPECT_EQ(ReadFile(), file.bytes) << refused;
    }

    // (The table's array reported its failure; the file itself is no news.)
    prompts.shown.clear();
    // Without read permission (as an ordinary user) it is the same, silently.
    const QByteArray path = QFile::encodeName(FilePath());
    // The folder gets back search permission for the ordinary user, while the file itself gets
    // none.
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(path.constData(), 0), 0);
    {
        AsOrdinaryUser user;
        SKIP_UNLESS_ORDINARY(user);
        InitTranslation();
        EXPECT_FALSE(TranslationFileWritable());
        TranslateText(QStringLiteral("Übersetzen"));
    }
    // Restored so that ReadFile, running with the test's own rights, can compare the bytes.
    ASSERT_EQ(chmod(path.constData(), 0644), 0);
    EXPECT_EQ(ReadFile(), file.bytes);
    EXPECT_TRUE(prompts.shown.empty());

    // A load that succeeds makes the file writable again.
    InitTranslation();
    // The successful load lifts the block; the new row is then saved, as the reload's third row
    // shows.
    ASSERT_TRUE(TranslationFileWritable());
    EXPECT_EQ(TranslationRowCount(), 2);
    TranslateText(QStringLiteral("Übersetzen"));
    InitTranslation();
    EXPECT_EQ(TranslationRowCount(), 3);
}
