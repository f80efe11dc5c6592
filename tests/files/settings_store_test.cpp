/*
 * Tests the settings store in two layers. The first layer covers the free functions that build
 * value names and turn stored text into typed values. The second covers stores that collect Set
 * calls in memory, write only on Commit, and are then read back by fresh stores by group and value
 * name. Each test gets its own temporary folder, and the default file path lies one subfolder
 * below it. That lets the tests check that reading never makes the folder and that a blocked or
 * read-only folder fails while leaving the old file as it was. Damaged files are written as raw
 * bytes with Write before a store opens them.
 */
#include "files/settings_store.h"

#include "tests/support/file_conditions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>

namespace {

// An unreadable or missing file yields an empty array, so it compares equal to an empty file.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, because the default path lies in a subfolder. Returns true only
// when every byte was written.
bool Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Without the temporary folder every path below would point nowhere, so the test stops here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The default name is one folder deep, so tests can see whether the store creates that folder.
    QString Path(const char* name = "Orvane/Tarnivo.ini") const {
        return dir.filePath(QLatin1String(name));
    }
    QTemporaryDir dir;
};

// Component and property are joined by an underscore, and the part is appended directly: Shape1,
// Brush, Color gives Shape1_BrushColor.
TEST(SettingsValueNames, FormedFromComponentPropertyAndPart) {
    EXPECT_EQ(PropertyValueName(u"WidthEd", u"Value"), QStringLiteral("WidthEd_Value"));
    EXPECT_EQ(SubPropertyValueName(u"Shape1", u"Brush", u"Color"),
              QStringLiteral("Shape1_BrushColor"));
    EXPECT_EQ(SubPropertyValueName(u"FontDialog1", u"Font", u"Name"),
              QStringLiteral("FontDialog1_FontName"));
}

TEST(SettingsValueTexts, IntegersAndNumbersReadOnlyWhatTheyAre) {
    // In each row, nullopt means the parser refuses the text. Surrounding spaces are allowed, but
    // hex, inf, nan, overflow and trailing letters are refused. A 20-digit integer overflows 64
    // bits, so only ParseNumber takes it, as 1e20.
    const struct {
        const char* text;
        std::optional<std::int64_t> integer;
        std::optional<double> number;
    } cases[] = {
        {"42", 42, 42.0},
        {" -7 ", -7, -7.0},
        {"3.5", std::nullopt, 3.5},
        {"1e3", std::nullopt, 1000.0},
        {"3,5", std::nullopt, std::nullopt}, // a comma is no decimal separator here
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, 1e20},
        {"12abc", std::nullopt, std::nullopt},
    };
    // The trace names the failing text, since every row reports from the same lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseInteger(QString::fromLatin1(c.text)), c.integer);
        EXPECT_EQ(ParseNumber(QString::fromLatin1(c.text)), c.number);
    }
}

TEST(SettingsValueTexts, FlagsColoursAndRectangles) {
    // Flags take true or false in any case, plus 1 and 0, and nothing else.
    EXPECT_EQ(ParseFlag(u"true"), true);
    EXPECT_EQ(ParseFlag(u"FALSE"), false);
    EXPECT_EQ(ParseFlag(u"1"), true);
    EXPECT_EQ(ParseFlag(u"0"), false);
    EXPECT_EQ(ParseFlag(u"yes"), std::nullopt);
    EXPECT_EQ(ParseFlag(u"2"), std::nullopt);

    // A colour needs a leading # and exactly six hex digits; a sign is refused. FormatRgb writes
    // lower case, zero-padded.
    EXPECT_EQ(ParseRgb(u"#ff0000"), 0xFF0000u);
    EXPECT_EQ(ParseRgb(u"#0A0b0C"), 0x0A0B0Cu);
    for (const char* bad : {"ff0000", "#ff00", "#ff00000", "#gg0000", "#+12345", "#-12345", ""})
        EXPECT_EQ(ParseRgb(QString::fromLatin1(bad)), std::nullopt) << bad;
    EXPECT_EQ(FormatRgb(0x00FF01), QStringLiteral("#00ff01"));

    // The text is left, top, right, bottom, so 100,80,1300,880 gives width 1200 and height 800. A
    // right edge at or left of the left edge is refused, as are wrong counts and an extent of two
    // million.
    EXPECT_EQ(ParseNormalRect(u"100,80,1300,880"), QRect(100, 80, 1200, 800));
    EXPECT_EQ(ParseNormalRect(u"-50, 10, 10, 20"), QRect(-50, 10, 60, 10));
    for (const char* bad :
         {"1,2,3", "1,2,3,4,5", "10,10,10,20", "10,10,5,20", "a,b,c,d", "0,0,2000000,10", ""})
        EXPECT_EQ(ParseNormalRect(QString::fromLatin1(bad)), std::nullopt) << bad;
    EXPECT_EQ(ParseNormalRect(FormatNormalRect(QRect(-3, 4, 5, 6))), QRect(-3, 4, 5, 6));

    // Includes 0.1 and 107.14, which have no exact binary form, so FormatNumber must write enough
    // digits for an exact round trip.
    for (const double v : {2.0, 0.1, 107.14, 1e-9, -3.25})
        EXPECT_EQ(ParseNumber(FormatNumber(v)), v);
}

TEST_F(SettingsStoreTest, ValuesAndPlacementsOfEveryWindowComeBack) {
    {
        SettingsStore store(Path());
        store.SetNumber(kMainFormGroup, QStringLiteral("WidthEd_Value"), 3.5);
        store.SetFlag(kMainFormGroup, QStringLiteral("Anzeigen1_Checked"), false);
        store.SetRgb(kMainFormGroup, QStringLiteral("Shape1_BrushColor"), 0x00FF80);
        store.SetText(kMainFormGroup, QStringLiteral("FontDialog1_FontStyle"),
                      QStringLiteral("[fsBold,fsItalic]"));
        store.SetText(kMainFormGroup, QStringLiteral("FontDialog1_FontName"),
                      QStringLiteral("DejaVu Sans, Fett = \"ja\"; [x]"));
        store.SetPlacement(kMainFormGroup, {WindowState::Maximized, QRect(100, 80, 1200, 800)});
        store.SetInteger(kNachkommaFormGroup, QStringLiteral("NachEd_Value"), -3);
        store.SetPlacement(kNachkommaFormGroup, {WindowState::Normal, QRect(5, 6, 300, 100)});
        store.SetInteger(kMassstabFormGroup, QStringLiteral("PixelEd_Decimal"), 7);
        store.SetInteger(kPrintFormGroup, QStringLiteral("BreitEdit_Value"), 75);
        store.SetInteger(kPrintFormGroup, QStringLiteral("HochEdit_Value"), 20);
        store.SetText(kPrintFormGroup, QStringLiteral("UseFullCheck_Alignment"),
                      QStringLiteral("taRightJustify"));
        // A placement may carry a state without a rectangle.
        store.SetPlacement(kPrintFormGroup, {WindowState::Normal, std::nullopt});
        EXPECT_FALSE(QFile::exists(Path())); // nothing before the commit
        ASSERT_TRUE(store.Commit());
    }
    // A fresh store reads from disk, so nothing here comes from the writer's memory.
    const SettingsStore store(Path());
    EXPECT_EQ(store.Number(kMainFormGroup, QStringLiteral("WidthEd_Value")), 3.5);
    EXPECT_EQ(store.Flag(kMainFormGroup, QStringLiteral("Anzeigen1_Checked")), false);
    EXPECT_EQ(store.Rgb(kMainFormGroup, QStringLiteral("Shape1_BrushColor")), 0x00FF80u);
    EXPECT_EQ(store.Text(kMainFormGroup, QStringLiteral("FontDialog1_FontStyle")),
              QStringLiteral("[fsBold,fsItalic]"));
    EXPECT_EQ(store.Text(kMainFormGroup, QStringLiteral("FontDialog1_FontName")),
              QStringLiteral("DejaVu Sans, Fett = \"ja\"; [x]"));
    EXPECT_EQ(store.Placement(kMainFormGroup),
              (WindowPlacement{WindowState::Maximized, QRect(100, 80, 1200, 800)}));
    EXPECT_EQ(store.Integer(kNachkommaFormGroup, QStringLiteral("NachEd_Value")), -3);
    EXPECT_EQ(store.Integer(kMassstabFormGroup, QStringLiteral("PixelEd_Decimal")), 7);
    // The print layout dialog keeps its state only.
    EXPECT_EQ(store.Placement(kPrintFormGroup),
              (WindowPlacement{WindowState::Normal, std::nullopt}));
    EXPECT_EQ(store.Integer(kPrintFormGroup, QStringLiteral("BreitEdit_Value")), 75);
    EXPECT_EQ(store.Integer(kPrintFormGroup, QStringLiteral("HochEdit_Value")), 20);
    EXPECT_EQ(store.Text(kPrintFormGroup, QStringLiteral("UseFullCheck_Alignment")),
              QStringLiteral("taRightJustify"));
    // Missing values are missing, not zero.
    EXPECT_EQ(store.Integer(kPrintFormGroup, QStringLiteral("SverhCheck_Alignment")), std::nullopt);
    // A group that was never written has no placement at all.
    EXPECT_EQ(store.Placement(QStringLiteral("TAboutBox")), std::nullopt);

    // The file is plain text, one group per window class.
    const QByteArray text = Bytes(Path());
    // Checks the raw text, not only the round trip: group headers, plain decimals, colours as
    // #rrggbb and the window state as a ShowCmd number.
    for (const char* line :
         {"[TMainForm]", "[TNachkommaForm]", "[TmassstabForm]", "[TPrintForm]", "WidthEd_Value=3.5",
          "Shape1_BrushColor=#00ff80", "ShowCmd=3", "BreitEdit_Value=75"})
        EXPECT_TRUE(text.contains(line)) << line;
}

TEST_F(SettingsStoreTest, OneWindowsSaveKeepsTheOtherGroups) {
    {
        SettingsStore store(Path());
        store.SetInteger(kNachkommaFormGroup, QStringLiteral("NachEd_Value"), 5);
        ASSERT_TRUE(store.Commit());
    }
    {
        // This store loads the file before committing, so its commit keeps the group written by
        // the first store.
        SettingsStore store(Path());
        store.SetNumber(kMainFormGroup, QStringLiteral("WidthEd_Value"), 4);
        ASSERT_TRUE(store.Commit());
    }
    const SettingsStore store(Path());
    EXPECT_EQ(store.Integer(kNachkommaFormGroup, QStringLiteral("NachEd_Value")), 5);
    EXPECT_EQ(store.Number(kMainFormGroup, QStringLiteral("WidthEd_Value")), 4.0);
}

// Files damaged by hand, by a crash of another program or by a disk fault:
// every bad value reads as nothing, the good ones survive, and the next save
// leaves a sound file.
TEST_F(SettingsStoreTest, DamagedFilesYieldNothingForTheirBadValues) {
    // In each case, the fields give what must survive. A cut line still leaves the complete lines
    // before it readable, so ShowCmd=1 can yield a placement even when NormPos is unfinished or
    // unquoted. nan and 1e400 are refused while a good flag beside them still reads, and a line of
    // 100000 characters stops nothing.
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<double> width;  // WidthEd_Value
        std::optional<bool> anzeigen; // Anzeigen1_Checked
        // Whether TMainForm still yields a placement.
        bool placement;
    } cases[] = {
        {"garbage bytes", QByteArray("\x01\x02\xff\xfe[[[=\n\0\0zz", 14), std::nullopt,
         std::nullopt, false},
        {"UTF-16 bytes", QByteArray("\xff\xfe[\0T\0", 6), std::nullopt, std::nullopt, false},
        {"wrong types",
         "[TMainForm]\nWidthEd_Value=breit\nAnzeigen1_Checked=vielleicht\nShowCmd=9\n",
         {},
         {},
         false},
        {"typed values",
         "[TMainForm]\nWidthEd_Value=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5)\nAnzeigen1_Checked=@"
         "ByteArray(true)\nShowCmd=@Invalid()\n",
         {},
         {},
         false},
        {"truncated line",
         "[TMainForm]\nAnzeigen1_Checked=false\nShowCmd=1\nWidthEd_Val",
         {},
         false,
         true},
        {"truncated group", "[TMainFo", {}, {}, false},
        {"cut in a value",
         "[TMainForm]\nWidthEd_Value=3.5e\nShowCmd=1\nNormPos=\"1,2,3",
         {},
         {},
         true},
        {"unquoted list",
         "[TMainForm]\nWidthEd_Value=3.25\nNormPos=1, 2, 300, 400\nShowCmd=1\n",
         3.25,
         {},
         true},
        {"not finite", "[TMainForm]\nWidthEd_Value=nan\nAnzeigen1_Checked=1\n", {}, true, false},
        {"huge",
         "[TMainForm]\nWidthEd_Value=1e400\n" + QByteArray(100000, 'x') + "\n",
         {},
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the whole file for each case.
        ASSERT_TRUE(Write(Path(), c.bytes));
        {
            const SettingsStore store(Path());
            EXPECT_EQ(store.Number(kMainFormGroup, QStringLiteral("WidthEd_Value")), c.width);
            EXPECT_EQ(store.Flag(kMainFormGroup, QStringLiteral("Anzeigen1_Checked")), c.anzeigen);
            EXPECT_EQ(store.Placement(kMainFormGroup).has_value(), c.placement);
        }
        {
            // A commit over a damaged file must succeed and add a value to another group.
            SettingsStore store(Path());
            store.SetInteger(kNachkommaFormGroup, QStringLiteral("NachEd_Value"), 3);
            EXPECT_TRUE(store.Commit());
        }
        const SettingsStore store(Path());
        EXPECT_EQ(store.Integer(kNachkommaFormGroup, QStringLiteral("NachEd_Value")), 3);
        // A good width must survive the rewrite, and a bad one must stay missing rather than turn
        // into a default.
        EXPECT_EQ(store.Number(kMainFormGroup, QStringLiteral("WidthEd_Value")), c.width);
        // Each case starts without a file.
        QFile::remove(Path());
    }
}

TEST_F(SettingsStoreTest, ReadingCreatesNothing) {
    const SettingsStore store(Path());
    EXPECT_EQ(store.Text(kMainFormGroup, QStringLiteral("WidthEd_Value")), std::nullopt);
    // Only a commit may create the folder; a constructor or a read must not.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Path()).absolutePath()));
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeFailsQuietly) {
    // A plain file where the folder belongs makes the folder impossible to create.
    ASSERT_TRUE(Write(dir.filePath("Orvane"), "a file where the folder belongs"));
    SettingsStore store(Path());
    store.SetInteger(kMainFormGroup, QStringLiteral("x"), 1);
    EXPECT_FALSE(store.Commit());
    // The failed commit must not touch the file in the folder's place.
    EXPECT_EQ(Bytes(dir.filePath("Orvane")), QByteArray("a file where the folder belongs"));
}

TEST_F(SettingsStoreTest, AnUnwritableFolderKeepsTheOldFileWhole) {
    for (const QByteArray& old :
         {QByteArray("[TMainForm]\nWidthEd_Value=2.5\n"), QByteArray("\x01\x02 damaged [[=")}) {
        SCOPED_TRACE(old.constData());
        ASSERT_TRUE(Write(Path(), old));
        const QString folder = QFileInfo(Path()).absolutePath();
        // With mode 0555 no new file can be made in the folder, though the old file itself stays
        // writable.
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
        {
            AsOrdinaryUser user;
            // A privileged user is not stopped by folder permissions, so the check only means
            // something for an ordinary user.
            SKIP_UNLESS_ORDINARY(user);
            SettingsStore store(Path());
            store.SetNumber(kMainFormGroup, QStringLiteral("WidthEd_Value"), 9);
            EXPECT_FALSE(store.Commit());
        }
        // The folder is made writable again so the next round can write and the temporary folder
        // can be removed.
        chmod(QFile::encodeName(folder).constData(), 0755);
        EXPECT_EQ(Bytes(Path()), old);
    }
}

TEST_F(SettingsStoreTest, ALockLeftByAKilledSaveDoesNotHoldTheNextOne) {
    // Qt's lock beside the file, as a save killed right after creating it
    // leaves it: empty, naming no process. Qt itself would wait 30 s for it.
    ASSERT_TRUE(Write(Path(), "[TMainForm]\nWidthEd_Value=2.5\n"));
    // The empty lock file names no process.
    ASSERT_TRUE(Write(Path() + QStringLiteral(".lock"), QByteArray()));
    const auto start = std::chrono::steady_clock::now();
    SettingsStore store(Path());
    store.SetNumber(kMainFormGroup, QStringLiteral("WidthEd_Value"), 9);
    EXPECT_TRUE(store.Commit());
    // Far beyond any save, far below Qt's wait for the lock to grow stale.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(SettingsStore(Path()).Number(kMainFormGroup, QStringLiteral("WidthEd_Value")), 9);
    // The commit must clear the lock it found, or the next save would meet it again.
    EXPECT_FALSE(QFileInfo::exists(Path() + QStringLiteral(".lock")));
}

TEST_F(SettingsStoreTest, TheUsersFileLiesInTheConfigurationFolder) {
    // The old value is kept so the last line can restore it for later tests.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    // By default the path is built under XDG_CONFIG_HOME.
    EXPECT_EQ(SettingsFilePath(), dir.filePath(QStringLiteral("Orvane/Tarnivo.ini")));
    SetSettingsFile(QStringLiteral("/elsewhere/t.ini"));
    EXPECT_EQ(SettingsFilePath(), QStringLiteral("/elsewhere/t.ini"));
    // nullopt drops the override and goes back to the default path.
    SetSettingsFile(std::nullopt);
    EXPECT_EQ(SettingsFilePath(), dir.filePath(QStringLiteral("Orvane/Tarnivo.ini")));
    qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
