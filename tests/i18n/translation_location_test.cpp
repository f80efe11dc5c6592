// Where the table lives: beside a program in a folder of its own, in the
// user's folder for an installed program, which merges its shipped rows into
// the user's table at every start.
#include "translation_fixture.h"

#include "i18n/translation_location.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

const QString kTable = QStringLiteral("translate.dat");

// An installation in a temporary folder: the program's folder, the data
// folder beside it and a user's data folder.
class InstalledTranslationTest : public TranslationTest {
protected:
    void SetUp() override {
        TranslationTest::SetUp();
        SetProgpath(folder.filePath(QStringLiteral("usr/bin")));
        SetUserDataFolder(folder.filePath(QStringLiteral("home/data")));
        program = progpath();
        installed = InstalledDataFolder();
        user = UserProgramFolder();
        ASSERT_TRUE(QDir().mkpath(program) && QDir().mkpath(installed));
    }
    void TearDown() override {
        SetUserDataFolder(std::nullopt);
        TranslationTest::TearDown();
    }

    static void Write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Saves replace the file by renaming a new one over it, so a file that
    // was written again is another file.
    static ino_t FileNumber(const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
    }

    QStringList Rows() const {
        QStringList rows;
        for (std::int32_t r = 0; r < TranslationRowCount(); ++r)
            rows << TranslationSlot(r, 0) + u'|' + TranslationSlot(r, 1) + u'|' +
                        TranslationSlot(r, 2);
        return rows;
    }

    QString program, installed, user;
};

TEST_F(InstalledTranslationTest, TheTablesPlaceFollowsTheFilesThereAre) {
    struct Case {
        const char* what;
        bool beside;          // a table beside the program
        const char* shipped;  // "file", "folder" or "" in the installed data folder
        bool userFolderKnown; // the platform names a user data folder
        bool userTable;       // the user's table exists already
        const char* table;    // "<program>", "<user>": where the table is read and written
        bool merges;
    };
    const Case cases[] = {
        {"build tree", true, "", true, false, "<program>", false},
        {"build tree beside an installation", true, "file", true, true, "<program>", false},
        {"installed, first start", false, "file", true, false, "<user>", true},
        {"installed, later start", false, "file", true, true, "<user>", true},
        {"installed, no user folder", false, "file", false, false, "<program>", true},
        {"nothing yet (a fresh folder)", false, "", true, true, "<program>", false},
        {"a folder named like the table is no table", false, "folder", true, false, "<program>",
         false},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const TranslationFolders folders{
            root.filePath(QStringLiteral("bin/")), root.filePath(QStringLiteral("share/tarnivo/")),
            c.userFolderKnown ? root.filePath(QStringLiteral("user/")) : QString()};
        for (const QString& f : {folders.program, folders.installed, folders.user}) {
            ASSERT_TRUE(f.isEmpty() || QDir().mkpath(f));
        }
        if (c.beside)
            Write(folders.program + kTable, QByteArray(8, '\0'));
        if (QByteArray(c.shipped) == "file")
            Write(folders.installed + kTable, QByteArray(8, '\0'));
        if (QByteArray(c.shipped) == "folder") {
            ASSERT_TRUE(QDir().mkpath(folders.installed + kTable));
        }
        if (c.userTable && c.userFolderKnown)
            Write(folders.user + kTable, QByteArray(8, '\0'));

        const TranslationLocation location = LocateTranslationTable(folders);
        const bool inUserFolder = QByteArray(c.table) == "<user>";
        const TranslationLocation expected{(inUserFolder ? folders.user : folders.program) + kTable,
                                           c.merges ? folders.installed + kTable : QString(),
                                           inUserFolder ? folders.user : QString()};
        EXPECT_EQ(location.table, expected.table) << c.what;
        EXPECT_EQ(location.shipped, expected.shipped) << c.what;
        EXPECT_EQ(location.folderToCreate, expected.folderToCreate) << c.what;
    }
}

// The first start of an installed program: the user's table is the shipped
// one, written to the user's folder; the program's folders stay as shipped.
TEST_F(InstalledTranslationTest, FirstStartCopiesTheShippedRowsIntoTheUsersFolder) {
    const QByteArray shipped = FileBytes()
                                   .Int32(30)
                                   .Int32(2)
                                   .Row({"Abstand", "Distance", "Distanza"})
                                   .Row({"Winkel", "Angle", "Angolo"})
                                   .bytes;
    Write(installed + kTable, shipped);
    ASSERT_FALSE(QDir(user).exists());

    InitTranslation();
    EXPECT_EQ(Rows(), (QStringList{"Abstand|Distance|Distanza", "Winkel|Angle|Angolo"}));
    EXPECT_EQ(Read(user + kTable), shipped) << "the same rows, written by the program";
    SetCurrentLanguage(2);
    EXPECT_EQ(TranslateText(QStringLiteral(" Winkel")), QStringLiteral(" Angolo"));
    TranslateText(QStringLiteral("Neuer Text")); // grows the user's table
    SetCurrentLanguage(0);

    EXPECT_EQ(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(Read(installed + kTable), shipped);
    InitTranslation();
    EXPECT_EQ(Rows(),
              (QStringList{"Abstand|Distance|Distanza", "Winkel|Angle|Angolo", "Neuer Text||"}));
    EXPECT_TRUE(prompts.shown.empty());
}

// An upgrade ships other rows: what the user wrote stays, texts new to the
// user's table arrive, and the table is written once, not at every start.
TEST_F(InstalledTranslationTest, AnUpgradeKeepsTheUsersTextsAndBringsTheNewOnes) {
    Write(user + kTable, FileBytes()
                             .Int32(30)
                             .Int32(3)
                             .Row({"Abstand", "my distance", ""})
                             .Row({"Eigener Text", "own text", "", "colonna 3"})
                             .Row({"Winkel", "", "angolo mio"})
                             .bytes);
    Write(installed + kTable, FileBytes()
                                  .Int32(30)
                                  .Int32(3)
                                  .Row({"Abstand", "Distance", "Distanza"})
                                  .Row({"Winkel", "Angle", "Angolo"})
                                  .Row({"Fläche", "Area", "Superficie"})
                                  .bytes);
    const ino_t before = FileNumber(user + kTable);

    InitTranslation();
    EXPECT_EQ(Rows(), (QStringList{"Abstand|my distance|Distanza", "Eigener Text|own text|",
                                   "Winkel|Angle|angolo mio", "Fläche|Area|Superficie"}));
    EXPECT_EQ(TranslationSlot(1, 3), QStringLiteral("colonna 3"));
    const ino_t merged = FileNumber(user + kTable);
    EXPECT_NE(merged, before) << "the merged table was written";

    const QByteArray written = Read(user + kTable);
    InitTranslation();
    EXPECT_EQ(FileNumber(user + kTable), merged) << "nothing new: not written again";
    EXPECT_EQ(Read(user + kTable), written);
    EXPECT_EQ(Rows().size(), 4);
}

// A damaged table of the user's is reported once, keeps what was read, gets
// the shipped rows and is sound from then on.
TEST_F(InstalledTranslationTest, ADamagedUserTableIsMendedFromTheShippedRows) {
    Write(user + kTable, FileBytes()
                             .Int32(30)
                             .Int32(2)
                             .Row({"Abstand", "my distance", ""})
                             .Int32(1000) // a text running past the end
                             .bytes);
    Write(installed + kTable,
          FileBytes().Int32(30).Int32(1).Row({"Winkel", "Angle", "Angolo"}).bytes);

    InitTranslation();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("The file translation.dat has been corrupted."));
    EXPECT_EQ(Rows(), (QStringList{"Abstand|my distance|", "||", "Winkel|Angle|Angolo"}));
    prompts.shown.clear();
    InitTranslation();
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(Rows().size(), 3);
}

} // namespace
