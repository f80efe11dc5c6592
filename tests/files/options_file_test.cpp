#include "files/options_file.h"

#include "core/byte_stream.h"
#include "i18n/program_folder.h"
#include "tests/support/damaged_bytes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_conditions.h"
#include "tests/support/recording_prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

namespace {

const NamedScale Plan{"Plan 1:100", "100.0000000000", "2.5000000000", "m"};
const NamedScale Foot{"Fuß-Maß", "12.3456789000", "1.0000000000", "Fuß"};

// The bytes the layout gives for data, built field by field.
FileBytes LayoutOf(std::int32_t language, std::initializer_list<NamedScale> rows) {
    FileBytes file;
    file.Int32(language).Int32(static_cast<std::int32_t>(rows.size()));
    for (const NamedScale& row : rows)
        file.Text(row.name).Text(row.pixel).Text(row.wert).Text(row.einheit);
    return file;
}

// Reads bytes with ReadOptions into a copy of before.
OptionsData ReadBytes(const QByteArray& bytes, const OptionsData& before,
                      bool* complete = nullptr) {
    MemorySource source({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size())});
    OptionsData out = before;
    const bool whole = ReadOptions(source, out);
    if (complete)
        *complete = whole;
    return out;
}

// The data folder and the program folder point at fresh temporary folders;
// messages are recorded to show that none appears.
class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dataFolder.isValid() && programFolder.isValid());
        SetUserDataFolder(dataFolder.path());
        SetProgpath(programFolder.path());
        SetPrompts(&prompts);
    }
    void TearDown() override {
        EXPECT_TRUE(prompts.shown.empty());
        SetPrompts(nullptr);
        SetProgpath(QString());
        SetUserDataFolder(std::nullopt);
    }

    QString OptionsFolder() const { return dataFolder.path() + QStringLiteral("/Orvane/Tarnivo/"); }
    QString OptionsPath() const { return OptionsFolder() + QStringLiteral("options.dat"); }

    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void WriteAll(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir dataFolder;
    QTemporaryDir programFolder;
    RecordingPrompts prompts;
};

} // namespace

TEST(OptionsLayout, WritesLanguageCountAndFourStoredStringsPerRow) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("options.dat"));
    // Languages beyond the three of the menu are kept as they are.
    ASSERT_TRUE(WriteOptionsFile(path, {5, {Plan, Foot, NamedScale{}}}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), LayoutOf(5, {Plan, Foot, NamedScale{}}).bytes);

    OptionsData read;
    ASSERT_EQ(ReadOptionsFile(path, read), OptionsLoad::Loaded);
    EXPECT_EQ(read.language, 5);
    EXPECT_EQ(read.scales, (std::vector<NamedScale>{Plan, Foot, NamedScale{}}));
}

TEST(OptionsLayout, ZeroScalesEmptyTheListAndTrailingBytesAreIgnored) {
    const OptionsData before{0, {Plan}};
    bool complete = false;
    const OptionsData read = ReadBytes(LayoutOf(1, {}).Raw("junk").bytes, before, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(read.language, 1);
    EXPECT_TRUE(read.scales.empty());
}

TEST(DamagedOptions, ShortFilesKeepWhatWasReadBeforeTheirEnd) {
    const OptionsData before{0, {Foot}};
    const QByteArray whole = LayoutOf(1, {Plan, Plan}).bytes;
    const qsizetype firstRowEnd = whole.size() / 2 + 4; // both rows have the same size
    struct Cut {
        qsizetype length;
        std::int32_t language;
        std::vector<NamedScale> scales;
    };
    const Cut cuts[] = {
        {0, 0, {Foot}}, // nothing read: both stay
        {3, 0, {Foot}}, // the language is cut off
        {4, 1, {Foot}}, // the count is missing: the list stays
        {7, 1, {Foot}},
        {8, 1, {}},                    // the count was read: the list becomes the rows read
        {10, 1, {}},                   // inside the count of the first name
        {firstRowEnd - 1, 1, {}},      // the first row without its last code unit
        {firstRowEnd, 1, {Plan}},      // one complete row
        {whole.size() - 1, 1, {Plan}}, // the second row cut off inside
    };
    for (const Cut& cut : cuts) {
        bool complete = true;
        const OptionsData read = ReadBytes(whole.left(cut.length), before, &complete);
        EXPECT_FALSE(complete) << cut.length;
        EXPECT_EQ(read.language, cut.language) << cut.length;
        EXPECT_EQ(read.scales, cut.scales) << cut.length;
    }
}

TEST(DamagedOptions, NegativeCountsReadAsNoRows) {
    for (std::int32_t count : {-1, std::numeric_limits<std::int32_t>::min()}) {
        FileBytes file;
        file.Int32(2).Int32(count).Text("a").Text("1").Text("1").Text("mm");
        bool complete = true;
        const OptionsData read = ReadBytes(file.bytes, {0, {Plan}}, &complete);
        EXPECT_FALSE(complete);
        EXPECT_EQ(read.language, 2);
        EXPECT_TRUE(read.scales.empty()) << count;
    }
}

TEST(DamagedOptions, HugeCountsReserveOnlyForTheRowsTheBytesCanHold) {
    FileBytes file;
    file.Int32(0).Int32(std::numeric_limits<std::int32_t>::max());
    file.Text(Plan.name).Text(Plan.pixel).Text(Plan.wert).Text(Plan.einheit);
    // 40 more bytes could hold two rows of empty texts, but are not rows.
    file.Int32(3).Raw(QByteArray(36, 'x'));
    bool complete = true;
    const OptionsData read = ReadBytes(file.bytes, {}, &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(read.scales, std::vector<NamedScale>{Plan});
    // 130 bytes after the count, each row at least 16 bytes: at most 8 rows.
    EXPECT_LE(read.scales.capacity(), 8u);

    // A text count larger than the file ends the rows without reserving for it.
    FileBytes hugeText;
    hugeText.Int32(0).Int32(1).Int32(std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(ReadBytes(hugeText.bytes, {0, {Plan}}).scales.empty());
}

// Thousands of damaged variants of a real file: flipped bytes, counts
// overwritten with extreme values, cuts anywhere. Each must read without a
// fault (the sanitizer build checks every access), and no more rows can come
// out than the bytes could hold: a row takes at least its four counts.
TEST(DamagedOptions, RandomDamageNeverReadsMoreRowsThanTheBytesHold) {
    const QByteArray valid = LayoutOf(2, {Plan, Foot, Plan}).bytes;
    std::mt19937 random(2026);
    for (int round = 0; round < 4000; ++round) {
        const QByteArray bytes = DamagedVariant(valid, round, random);
        const OptionsData out = ReadBytes(bytes, {});
        ASSERT_LE(qsizetype(out.scales.size()) * 16, std::max<qsizetype>(bytes.size() - 8, 0))
            << "round " << round;
    }
}

TEST_F(OptionsFileTest, ProgramDirIsBelowTheDataFolderAndCreatedOnlyOnRequest) {
    EXPECT_EQ(GetProgramDir(false), OptionsFolder());
    EXPECT_FALSE(QDir(OptionsFolder()).exists());
    EXPECT_EQ(GetProgramDir(true), OptionsFolder());
    EXPECT_TRUE(QDir(OptionsFolder()).exists());

    // A data folder given with its final separator gets no second one.
    SetUserDataFolder(dataFolder.path() + u'/');
    EXPECT_EQ(GetProgramDir(false), OptionsFolder());
}

TEST_F(OptionsFileTest, WithoutADataFolderTheProgramFolderIsUsed) {
    SetUserDataFolder(QString());
    EXPECT_EQ(GetProgramDir(true), progpath());
    EXPECT_EQ(QDir(programFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());

    ASSERT_TRUE(SaveOptions({1, {Plan}}));
    EXPECT_EQ(ReadAll(programFolder.filePath(QStringLiteral("options.dat"))),
              LayoutOf(1, {Plan}).bytes);
    OptionsData read;
    ASSERT_EQ(LoadOptions(read), OptionsLoad::Loaded);
    EXPECT_EQ(read.scales, std::vector<NamedScale>{Plan});
}

TEST_F(OptionsFileTest, FirstRunFindsNoFileAndCreatesNoFolder) {
    OptionsData read{3, {Foot}};
    EXPECT_EQ(LoadOptions(read), OptionsLoad::Unreadable);
    EXPECT_EQ(read.language, 3);
    EXPECT_EQ(read.scales, std::vector<NamedScale>{Foot});
    EXPECT_FALSE(QDir(dataFolder.path() + QStringLiteral("/Orvane")).exists());
}

TEST_F(OptionsFileTest, SavedScalesComeBackInOrderAfterARestart) {
    ASSERT_TRUE(SaveOptions({1, {Plan, Foot, Plan}}));
    OptionsData read;
    ASSERT_EQ(LoadOptions(read), OptionsLoad::Loaded);
    EXPECT_EQ(read.language, 1);
    EXPECT_EQ(read.scales, (std::vector<NamedScale>{Plan, Foot, Plan}));

    // Saving again replaces the file and leaves nothing else behind.
    ASSERT_TRUE(SaveOptions({0, {Foot}}));
    EXPECT_EQ(ReadAll(OptionsPath()), LayoutOf(0, {Foot}).bytes);
    EXPECT_EQ(QDir(OptionsFolder()).entryList(QDir::Files), QStringList{"options.dat"});
}

TEST_F(OptionsFileTest, UnwritableFolderFailsSilentlyAndKeepsTheOldFile) {
    ASSERT_TRUE(SaveOptions({1, {Plan}}));
    const QByteArray before = ReadAll(OptionsPath());
    // The folders are open to everybody except for writing into Tarnivo.
    ASSERT_EQ(chmod(QFile::encodeName(dataFolder.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(dataFolder.path() + "/Orvane").constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(OptionsFolder()).constData(), 0555), 0);
    {
        AsOrdinaryUser user;
        SKIP_UNLESS_ORDINARY(user);
        EXPECT_FALSE(SaveOptions({2, {Plan, Foot}}));
    }
    EXPECT_EQ(ReadAll(OptionsPath()), before);
    EXPECT_EQ(QDir(OptionsFolder()).entryList(QDir::Files), QStringList{"options.dat"});
    ASSERT_EQ(chmod(QFile::encodeName(OptionsFolder()).constData(), 0755), 0);
}

TEST_F(OptionsFileTest, FolderThatCannotBeCreatedFailsSilently) {
    ASSERT_EQ(chmod(QFile::encodeName(dataFolder.path()).constData(), 0555), 0);
    {
        AsOrdinaryUser user;
        SKIP_UNLESS_ORDINARY(user);
        EXPECT_FALSE(SaveOptions({1, {Plan}}));
    }
    EXPECT_FALSE(QDir(OptionsFolder()).exists());
    ASSERT_EQ(chmod(QFile::encodeName(dataFolder.path()).constData(), 0700), 0);
}

TEST_F(OptionsFileTest, SaveThatFailsMidwayKeepsTheOldFile) {
    ASSERT_TRUE(SaveOptions({1, {Plan}}));
    const QByteArray before = ReadAll(OptionsPath());
    const std::vector<NamedScale> many(20, Foot);
    {
        FileSizeLimit limit(200);
        ASSERT_TRUE(limit.Applied());
        EXPECT_FALSE(SaveOptions({2, many}));
    }
    EXPECT_EQ(ReadAll(OptionsPath()), before);
    EXPECT_EQ(QDir(OptionsFolder()).entryList(QDir::Files), QStringList{"options.dat"});
}

TEST_F(OptionsFileTest, DamagedFileOnDiskLoadsWhatItHolds) {
    QDir().mkpath(OptionsFolder());
    WriteAll(OptionsPath(), LayoutOf(2, {Plan, Foot}).bytes.chopped(3));
    OptionsData read{0, {Foot, Foot}};
    EXPECT_EQ(LoadOptions(read), OptionsLoad::Damaged);
    EXPECT_EQ(read.language, 2);
    EXPECT_EQ(read.scales, std::vector<NamedScale>{Plan});
}
