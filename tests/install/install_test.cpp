// "cmake --install" into a temporary folder: every file of the installed tree,
// checked with the desktop's own tools where they exist, and the installed
// programs run from there.
#include "i18n/shipped_translations.h"
#include "i18n/translation_file.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Base name shared by the menu entry, the catalogue file, the MIME package and the application
// icon; the menu entry's Icon key must equal it as well.
const QString kId = QStringLiteral("com.orvane.Tarnivo");
const QString kProjectType = QStringLiteral("application/x-tarnivo-project");
const QString kProjectIcon = QStringLiteral("application-x-tarnivo-project");

// An exitCode of -1 stands for a timeout, a crash or a program that never started, since
// RunProgram maps all of these to -1.
struct Finished {
    int exitCode = -1;
    QString output; // standard output and error
};

// Both channels are merged so output keeps standard output and error interleaved. The wait is
// capped at 120000 ms (two minutes); on timeout the process is killed and reaped before returning,
// so none outlives the QProcess. A program that cannot start also makes waitForFinished return
// false and takes the same path.
Finished
RunProgram(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, QStringLiteral("%1 did not finish").arg(program)};
    }
    // The exit code only counts on a normal exit: a crash gives -1 even when exitCode happens to
    // read 0.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// An unreadable or missing file gives an empty array, so callers see an empty comparison rather
// than an error here.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keys of the [Desktop Entry] group of a desktop file, "Name[en]" included.
std::map<QString, QString> DesktopEntry(const QString& path) {
    std::map<QString, QString> keys;
    bool inEntry = false;
    for (const QString& line : QString::fromUtf8(Read(path)).split(u'\n')) {
        // Each group header switches the state, so keys of later groups (such as actions) are not
        // mixed in.
        if (line.startsWith(u'['))
            inEntry = line == QStringLiteral("[Desktop Entry]");
        // equals > 0 skips lines without '=' (-1) and lines with an empty key (0); the value keeps
        // everything after the first '=', so "Exec=a=b" gives "a=b", and a repeated key keeps its
        // last value.
        const qsizetype equals = line.indexOf(u'=');
        if (inEntry && equals > 0)
            keys[line.first(equals)] = line.sliced(equals + 1);
    }
    return keys;
}

// ICON_SIZES is a comma-separated build definition: "16,48" gives {16, 48}; a part that is not a
// number becomes 0 through toInt.
QList<int> IconSizes() {
    QList<int> sizes;
    for (const QString& size : QStringLiteral(ICON_SIZES).split(u','))
        sizes << size.toInt();
    return sizes;
}

// The install runs once per suite, and every test reads the same tree through the static members
// root, prefix and install.
class InstallTest : public ::testing::Test {
protected:
    // A failed install is only recorded here; each test then reports it through SetUp, with
    // cmake's output.
    static void SetUpTestSuite() {
        root = std::make_unique<QTemporaryDir>();
        prefix = root->filePath(QStringLiteral("prefix"));
        install = RunProgram(QStringLiteral(CMAKE_PROGRAM),
                             {QStringLiteral("--install"), QStringLiteral(BUILD_FOLDER),
                              QStringLiteral("--prefix"), prefix});
    }
    // Deleting the temporary folder also removes what tests add beside the prefix (the MIME
    // database and the home folder).
    static void TearDownTestSuite() { root.reset(); }

    // ASSERT in SetUp stops each test at once when the shared install failed, instead of piling up
    // missing-file failures.
    void SetUp() override { ASSERT_EQ(install.exitCode, 0) << install.output.toStdString(); }

    // Paths built here may hold doubled separators; the tree test compares them only after
    // QDir::cleanPath.
    static QString Installed(const QString& relative) { return prefix + u'/' + relative; }
    // An empty name gives the bin folder itself with a trailing slash, which the last test lists.
    static QString Bin(const QString& name) {
        return Installed(QStringLiteral(INSTALL_BINDIR "/") + name);
    }
    static QString Share(const QString& relative) {
        return Installed(QStringLiteral(INSTALL_DATADIR "/") + relative);
    }
    static QString ProgramData(const QString& relative) {
        return Installed(QStringLiteral(PROGRAM_DATADIR "/") + relative);
    }

    static inline std::unique_ptr<QTemporaryDir> root;
    static inline QString prefix;
    static inline Finished install;
};

// Nothing is missing and nothing else is there: no test program, no library,
// no table grown in the build tree.
TEST_F(InstallTest, TheTreeHoldsTheProgramsTheirDataAndNothingElse) {
    QStringList expected = {
        Bin(QStringLiteral("tarnivo")),
        Bin(QStringLiteral("tarnivo-export")),
        ProgramData(QStringLiteral("translate.dat")),
        ProgramData(QStringLiteral("samples/floorplan.png")),
        ProgramData(QStringLiteral("icons/tarnivo.svg")),
        ProgramData(QStringLiteral("icons/tarnivo-project.svg")),
        Share(QStringLiteral("applications/") + kId + ".desktop"),
        Share(QStringLiteral("metainfo/") + kId + ".metainfo.xml"),
        Share(QStringLiteral("mime/packages/") + kId + ".xml"),
        Share(QStringLiteral("icons/hicolor/scalable/apps/") + kId + ".svg"),
        Share(QStringLiteral("icons/hicolor/scalable/mimetypes/") + kProjectIcon + ".svg")};
    // Each size adds two pictures, the application icon and the project icon, so the tree holds 11
    // + 2 × sizes files.
    for (const int size : IconSizes()) {
        const QString folder = Share(QStringLiteral("icons/hicolor/%1x%1/").arg(size));
        expected << folder + "apps/" + kId + ".png"
                 << folder + "mimetypes/" + kProjectIcon + ".png";
    }
    QStringList found;
    // Hidden and system files are walked too, so a stray dotfile or special file counts as extra;
    // only files are listed, so empty folders go unchecked.
    QDirIterator walk(prefix, QDir::Files | QDir::System | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        found << QDir::cleanPath(walk.next());
    for (QString& path : expected)
        path = QDir::cleanPath(path);
    // Both lists are sorted so the comparison ignores walk order and a mismatch prints both lists
    // side by side.
    expected.sort();
    found.sort();
    EXPECT_EQ(found, expected);

    for (const QString& program : {QStringLiteral("tarnivo"), QStringLiteral("tarnivo-export")})
        EXPECT_TRUE(QFileInfo(Bin(program)).isExecutable()) << program.toStdString();
    const Finished version = RunProgram(Bin(QStringLiteral("tarnivo-export")), {"--version"});
    EXPECT_EQ(version.exitCode, 0) << version.output.toStdString();
    EXPECT_TRUE(version.output.contains(QStringLiteral("1.0")));

    // The shipped table holds the shipped rows and nothing else.
    QFile source(QStringLiteral(TARNIVO_TRANSLATIONS_TABLE));
    // Without the source table there is nothing to compare against, so the test stops here.
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const std::vector<ShippedRow> rows = ParseShippedTranslations(source.readAll()).rows;
    // The cursor is declared before the table so it lives at least as long as the table built on
    // its address.
    TranslationRow* cursor = nullptr;
    TranslationTable table(&cursor);
    ASSERT_EQ(LoadTranslationFile(ProgramData(QStringLiteral("translate.dat")), table),
              TranslationLoad::Loaded);
    // The rows are taken out before ReleaseTable is called on the table.
    const std::vector<ShippedRow> installed = ShippedRowsOf(table);
    ReleaseTable(table);
    // ASSERT, not EXPECT: the loop below indexes installed with the source's row count.
    ASSERT_EQ(installed.size(), rows.size());
    // Rows are compared by position, so a reordered table fails as well as a changed one.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(installed[r].german, rows[r].german);
        EXPECT_EQ(installed[r].english, rows[r].english);
        EXPECT_EQ(installed[r].italian, rows[r].italian);
    }

    // QImage is null when the file is missing or cannot be decoded.
    EXPECT_FALSE(QImage(ProgramData(QStringLiteral("samples/floorplan.png"))).isNull());
}

// The menu entry starts the installed program with the file it is given and
// names the project type; the catalogue entry launches that menu entry.
TEST_F(InstallTest, TheMenuAndCatalogueEntriesAreValidAndMeetTheInstalledFiles) {
    const QString desktopFile = Share(QStringLiteral("applications/") + kId + ".desktop");
    const Finished validated = RunProgram(QStringLiteral("desktop-file-validate"), {desktopFile});
    EXPECT_EQ(validated.exitCode, 0);
    // Empty output is demanded, so warnings and hints fail the test, not only errors.
    EXPECT_EQ(validated.output, QString()) << "not even a hint: " << validated.output.toStdString();
    // The whole prefix is checked strictly; --no-net keeps the check from reaching for remote
    // resources.
    const Finished tree = RunProgram(QStringLiteral("appstreamcli"),
                                     {"validate-tree", "--strict", "--no-net", prefix});
    EXPECT_EQ(tree.exitCode, 0) << tree.output.toStdString();

    // Not const: operator[] inserts an empty value for a missing key, so an absent key compares as
    // empty instead of throwing.
    std::map<QString, QString> entry = DesktopEntry(desktopFile);
    // The line is split on single spaces, so "tarnivo %f" gives two parts; the first is looked up
    // as a bare name in the installed bin folder.
    const QStringList exec = entry[QStringLiteral("Exec")].split(u' ');
    ASSERT_EQ(exec.size(), 2);
    EXPECT_TRUE(QFileInfo(Bin(exec[0])).isExecutable()) << exec[0].toStdString();
    EXPECT_EQ(exec[1], QStringLiteral("%f")) << "one local file, as the program takes it";
    // MimeType ends with ';', so the split leaves an empty last part, which does no harm to
    // contains.
    EXPECT_TRUE(entry[QStringLiteral("MimeType")].split(u';').contains(kProjectType));
    EXPECT_EQ(entry[QStringLiteral("Categories")], QStringLiteral("Graphics;Engineering;"));
    EXPECT_EQ(entry[QStringLiteral("Icon")], kId);
    EXPECT_EQ(entry[QStringLiteral("Comment")],
              QStringLiteral("Messen auf Bildern, Plänen und Fotos"));
    // Each listed language must have both a translated Comment and a translated GenericName.
    for (const QString language : {"en", "it"}) {
        EXPECT_FALSE(entry[QStringLiteral("Comment[%1]").arg(language)].isEmpty())
            << language.toStdString();
        EXPECT_FALSE(entry[QStringLiteral("GenericName[%1]").arg(language)].isEmpty())
            << language.toStdString();
    }
}

// The shared MIME database, built from the installed type, knows a project
// by its name alone, with the project icon.
TEST_F(InstallTest, TheFileTypeKnowsProjectsByTheirSuffix) {
    // The database is built beside the prefix, not inside it, so the tree test's file list stays
    // exact.
    const QString mime = root->filePath(QStringLiteral("mime"));
    ASSERT_TRUE(QDir().mkpath(mime + QStringLiteral("/packages")));
    // Only the installed package goes into packages/, so the database is built from this one type.
    ASSERT_TRUE(QFile::copy(Share(QStringLiteral("mime/packages/") + kId + ".xml"),
                            mime + QStringLiteral("/packages/") + kId + ".xml"));
    // As a desktop session would have it: the database's folder on the path.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // update-mime-database is pointed at the folder above the database, as a session's search path
    // would hold it.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), root->path());
    const Finished update = RunProgram(QStringLiteral("update-mime-database"), {mime}, environment);
    ASSERT_EQ(update.exitCode, 0) << update.output.toStdString();
    // Any output, even a warning, counts as a failure.
    EXPECT_TRUE(update.output.isEmpty()) << update.output.toStdString();

    // globs2 lines read weight:type:pattern, and 50 is the default weight, so the package gives
    // the suffix no weight of its own.
    const QStringList globs =
        QString::fromUtf8(Read(mime + QStringLiteral("/globs2"))).split(u'\n');
    EXPECT_TRUE(globs.contains(QStringLiteral("50:") + kProjectType + QStringLiteral(":*.ver")))
        << globs.join(u'\n').toStdString();
    // The icons file maps each type to an icon name, one "type:icon" per line.
    EXPECT_TRUE(QString::fromUtf8(Read(mime + QStringLiteral("/icons")))
                    .split(u'\n')
                    .contains(kProjectType + u':' + kProjectIcon));
    // The type name contains a slash, so its per-type file lies at
    // mime/application/x-tarnivo-project.xml.
    const QString type = QString::fromUtf8(Read(mime + u'/' + kProjectType + ".xml"));
    for (const QString comment :
         {"<comment>Vermessungsprojekt</comment>", "<comment xml:lang=\"en\">Measuring project",
          "<comment xml:lang=\"it\">Progetto di misura"})
        EXPECT_TRUE(type.contains(comment)) << comment.toStdString();
    // The magic file must not mention the type, so projects are told apart only by name.
    EXPECT_FALSE(QString::fromUtf8(Read(mime + QStringLiteral("/magic"))).contains(kProjectType))
        << "the layout has no signature to look for";
}

TEST_F(InstallTest, IconsComeAsPicturesOfEverySizeAndAsDrawings) {
    for (const QString context : {"apps", "mimetypes"}) {
        // The names match the icon names listed in the tree test for each context.
        const QString name = context == QStringLiteral("apps") ? kId : kProjectIcon;
        for (const int size : IconSizes()) {
            const QImage icon(Share(
                QStringLiteral("icons/hicolor/%1x%1/%2/%3.png").arg(size).arg(context, name)));
            // A missing file gives a null image of size 0×0, so this check also catches absent
            // sizes.
            EXPECT_EQ(icon.size(), QSize(size, size)) << context.toStdString() << " " << size;
            EXPECT_TRUE(icon.hasAlphaChannel());
            // The top-left pixel must be fully transparent.
            EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corners stay clear";
        }
        // isValid is false when the drawing is missing or cannot be parsed.
        EXPECT_TRUE(
            QSvgRenderer(
                Share(QStringLiteral("icons/hicolor/scalable/%1/%2.svg").arg(context, name)))
                .isValid());
    }
}

// The installed program writes nothing into its own folders: its table goes
// to the user's folder, filled with the shipped rows, and a project given to
// it (one the installed export tool made) is taken as a project.
TEST_F(InstallTest, TheInstalledProgramKeepsItsTableInTheUsersFolder) {
    const QString home = root->filePath(QStringLiteral("home"));
    const QString project = home + QStringLiteral("/plan.ver");
    ASSERT_TRUE(QDir().mkpath(home));
    // The project the program is given is one the installed export tool writes from the installed
    // sample picture.
    const Finished made =
        RunProgram(Bin(QStringLiteral("tarnivo-export")),
                   {ProgramData(QStringLiteral("samples/floorplan.png")), "--project", project});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();

    // HOME and the XDG folders point into the temporary home so the program's user data lands
    // there; the offscreen platform lets the window open with no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The shipped bytes are read before the start so both copies can be compared after the run.
    const QByteArray shipped = Read(ProgramData(QStringLiteral("translate.dat")));
    const QString userTable = home + QStringLiteral("/data/Orvane/Tarnivo/translate.dat");

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(Bin(QStringLiteral("tarnivo")), {project});
    ASSERT_TRUE(program.waitForStarted());
    // The table is written while the main window is made; a minute is
    // enough for the slowest machine.
    QElapsedTimer waited;
    waited.start();
    // Polls in 50 ms steps until the user table appears, the program ends or 60 s pass;
    // waitForFinished returns early when the program ends.
    while (!QFile::exists(userTable) && program.state() == QProcess::Running &&
           waited.elapsed() < 60000)
        program.waitForFinished(50);
    // The state is sampled before the kill: a program still running did not exit or crash on the
    // project.
    const bool ranOn = program.state() == QProcess::Running;
    // Killing and reaping keeps the process from outliving the test and its temporary folder.
    program.kill();
    program.waitForFinished();
    // readAll here gives standard output only, as the channels were not merged for this process.
    EXPECT_TRUE(ranOn) << "the program ended by itself: " << program.readAll().toStdString();

    ASSERT_TRUE(QFile::exists(userTable));
    EXPECT_EQ(Read(userTable), shipped) << "the shipped rows, nothing yet of the user's";
    EXPECT_EQ(Read(ProgramData(QStringLiteral("translate.dat"))), shipped);
    // QDir lists by name by default, so the bin folder must hold exactly these two files in this
    // order.
    EXPECT_EQ(QDir(Bin(QString())).entryList(QDir::Files),
              QStringList({"tarnivo", "tarnivo-export"}));
}

} // namespace
