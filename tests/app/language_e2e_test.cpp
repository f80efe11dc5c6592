#include "window_fixture.h"

#include "app/about_box.h"
#include "app/language_commands.h"
#include "app/qt_translations.h"
#include "core/dyna_memory.h"
#include "document/results_model.h"
#include "editor/massstab_form.h"
#include "files/options_file.h"
#include "i18n/message_catalogue.h"
#include "i18n/program_folder.h"
#include "i18n/shipped_translations.h"
#include "i18n/translate_form.h"
#include "i18n/translateunit.h"
#include "i18n/translation_file.h"
#include "i18n/translation_grid.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recording_prompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeView>

#include <cstdlib>
#include <map>

namespace {

const QString RestartNotice = QStringLiteral("Please close the program and start it again.");

// The program started again with a stored language and a translation table;
// message boxes are recorded with their captions and icons.
class LanguageTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        SetPrompts(&prompts);
    }
    void TearDown() override {
        WindowTest::TearDown();
        UseQtTranslations(1); // Qt's own English, as the other tests have it
    }

    QString OptionsPath() const { return GetProgramDir(true) + QStringLiteral("options.dat"); }
    QString TablePath() const { return progpath() + QStringLiteral("translate.dat"); }

    void Restart(std::int32_t language, const std::vector<NamedScale>& scales = {}) {
        Stop();
        ASSERT_TRUE(WriteOptionsFile(OptionsPath(), {language, scales}));
        Start();
    }
    void WriteTable(const QByteArray& bytes) {
        Stop();
        QFile file(TablePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The shipped translations, as the build puts them beside the program.
    void WriteShippedTable() {
        Stop();
        TranslationRow* cursor = nullptr;
        TranslationTable table(&cursor);
        MergeShippedRows(table, Shipped().rows);
        ASSERT_TRUE(SaveTranslationFile(TablePath(), table));
        ReleaseTable(table);
    }
    static const ShippedTable& Shipped() {
        static const ShippedTable shipped = [] {
            QFile file(QStringLiteral(TARNIVO_TRANSLATIONS_TABLE));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return ParseShippedTranslations(file.readAll());
        }();
        return shipped;
    }
    QByteArray FileBytesAt(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList MenuTitles() {
        QStringList titles;
        for (QAction* menu : Main().menuBar()->actions())
            titles << menu->text();
        return titles;
    }

    RecordingPrompts prompts;
};

TEST_F(LanguageTest, StoredEnglishTranslatesTheWindowsWhereTheTableHasEnglish) {
    WriteTable(FileBytes().Int32(30).Int32(2).Row({"Datei", "File"}).Row({"Typ", ""}).bytes);
    Restart(1);
    EXPECT_EQ(CurrentLanguage(), 1);
    EXPECT_EQ(MenuTitles().first(), QStringLiteral("File"));
    EXPECT_EQ(MenuTitles().at(1), QStringLiteral("Bearbeiten")); // appended, empty
    EXPECT_EQ(Main().results->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Typ"));
    EXPECT_TRUE(Main().English1->isChecked());
    EXPECT_FALSE(Main().Deutsch1->isChecked());
    EXPECT_TRUE(prompts.shown.empty());

    // German adds only the messages and the texts looked up later: the table
    // the German start leaves has no window text in it.
    Stop();
    ASSERT_TRUE(QFile::remove(TablePath()));
    Restart(0);
    EXPECT_TRUE(Main().Deutsch1->isChecked());
    EXPECT_EQ(MenuTitles().first(), QStringLiteral("Datei"));
    QStringList keys;
    for (std::int32_t r = 0; r < TranslationRowCount(); ++r)
        keys << TranslationSlot(r, 0);
    QStringList catalogue;
    for (int n = 1; n <= 30; ++n) {
        if (!GetMessageText(n).isEmpty())
            catalogue << GetMessageText(n);
    }
    EXPECT_EQ(keys, catalogue);
}

// The options loader ticks the stored language quietly; a language without
// an entry of its own leaves "Deutsch" ticked.
TEST_F(LanguageTest, TheOptionsLoaderTicksWithoutSavingOrNotifying) {
    Restart(2);
    const QByteArray stored = FileBytesAt(OptionsPath());
    EXPECT_TRUE(Main().Italiano1->isChecked());
    EXPECT_EQ(CurrentLanguage(), 2);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(FileBytesAt(OptionsPath()), stored);

    Restart(5);
    EXPECT_EQ(CurrentLanguage(), 5);
    EXPECT_TRUE(Main().Deutsch1->isChecked());

    // While the check marks are being set, the commands do nothing.
    Main().languageCommands->dontchlang = true;
    Main().English1Click();
    Main().languageCommands->dontchlang = false;
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(CurrentLanguage(), 5);
    EXPECT_EQ(FileBytesAt(OptionsPath()).left(4), QByteArray("\x05\0\0\0", 4));
}

// A language command ticks, switches the messages at once, saves the language
// with the named scales, and tells in the new language to restart; the
// windows keep their texts until then. The active language chosen again does
// all that again.
TEST_F(LanguageTest, ChoosingALanguageSavesAndNotifiesInTheNewLanguage) {
    WriteShippedTable();
    const std::vector<NamedScale> scales = {{"Plan", "100", "1", "m"}};
    Restart(0, scales);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(QFile::remove(OptionsPath()));
        Main().English1->trigger();
        ASSERT_EQ(prompts.shown.size(), static_cast<std::size_t>(round + 1));
        EXPECT_EQ(prompts.shown.back().text, RestartNotice);
        EXPECT_EQ(prompts.shown.back().caption, QStringLiteral("Translate"));
        EXPECT_EQ(prompts.shown.back().icon, MessageIcon::Information);
        EXPECT_EQ(prompts.shown.back().buttons, MessageButtons::Ok);
        EXPECT_TRUE(Main().English1->isChecked());
        EXPECT_FALSE(Main().Deutsch1->isChecked());
        OptionsData saved;
        ASSERT_EQ(ReadOptionsFile(OptionsPath(), saved), OptionsLoad::Loaded);
        EXPECT_EQ(saved.language, 1);
        EXPECT_EQ(saved.scales, scales);
    }
    EXPECT_EQ(GetMessageText(18), QStringLiteral("Distance"));
    EXPECT_EQ(MenuTitles().first(), QStringLiteral("Datei"));

    Main().Italiano1Click();
    EXPECT_EQ(prompts.shown.back().caption, QStringLiteral("Traduci"));
    Restart(1, scales);
    EXPECT_EQ(MenuTitles().first(), QStringLiteral("File"));
    EXPECT_EQ(Main().scale.einh, QStringLiteral("Pixel"));
}

TEST_F(LanguageTest, TheTranslationCommandShowsTheFilledEditorThenTheNotice) {
    int rows = -1;
    dialogs.onRun = [&](QDialog& dialog) {
        if (auto* editor = dynamic_cast<TTranslateForm*>(&dialog))
            rows = editor->grid->GridRows() - 1;
        return true;
    };
    Main().bersetzen1->trigger();
    EXPECT_EQ(rows, TranslationRowCount());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, QStringLiteral("Übersetzen"));
}

// A table that exists but cannot be read (here: its body cannot be had in
// memory) stays exactly as it was, though the run adds every message.
std::size_t refusedBlock = 0;
void* RefusingAllocator(std::size_t bytes) {
    return bytes == refusedBlock ? nullptr : std::calloc(bytes, 1);
}

TEST_F(LanguageTest, ATranslationFileThatCannotBeReadIsLeftByteForByte) {
    const QByteArray table =
        FileBytes().Int32(30).Int32(2).Row({"Datei", "File"}).Row({"Abstand", "Distance"}).bytes;
    WriteTable(table);
    refusedBlock = static_cast<std::size_t>(table.size() - 8);
    dyna::SetBlockAllocator(RefusingAllocator);
    Restart(0);
    dyna::SetBlockAllocator(nullptr);
    EXPECT_FALSE(TranslationFileWritable());
    EXPECT_GT(TranslationRowCount(), 20); // the messages, in memory only
    Main().English1->trigger();
    Stop();
    EXPECT_EQ(FileBytesAt(TablePath()), table);
}

// ---- Every window in English and Italian --------------------------------

// Texts that stay as they are in every language.
QStringList UntranslatedTexts() {
    return {QStringLiteral("Orvane Tarnivo 1.0"), // the program's name
            QStringLiteral("<b>Orvane Tarnivo</b>"),
            ReplaceYearPlaceholder(QStringLiteral("Copyright © XXXX Orvane"),
                                   QDate::currentDate().year()),
            // each language by its own name
            QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Italiano")};
}

QString PathOf(QObject* object) {
    QStringList names;
    for (QObject* o = object; o; o = o->parent()) {
        const QString name = o->objectName().isEmpty()
                                 ? QString::fromLatin1(o->metaObject()->className())
                                 : o->objectName();
        names.prepend(name);
    }
    return names.join(u'/');
}

bool ShownIn(QObject* object, QWidget* window) {
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget == window || widget->isVisibleTo(window);
    if (auto* action = qobject_cast<QAction*>(object))
        return action->isVisible();
    return true;
}

// Every text a user can see in window, found independently of the walk's own
// table of kinds: captions, hints, items, column titles, edit texts.
std::vector<std::pair<QString, QString>> VisibleTexts(QWidget* window) {
    std::vector<std::pair<QString, QString>> found;
    const auto add = [&](QObject* where, const QString& text) {
        if (text.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
            found.emplace_back(PathOf(where), text);
    };
    add(window, window->windowTitle());
    QList<QObject*> all = window->findChildren<QObject*>();
    for (QObject* object : all) {
        if (!ShownIn(object, window))
            continue;
        if (auto* widget = qobject_cast<QWidget*>(object))
            add(object, widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(object))
            add(object, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(object))
            add(object, button->text());
        if (auto* group = qobject_cast<QGroupBox*>(object))
            add(object, group->title());
        if (auto* action = qobject_cast<QAction*>(object)) {
            add(object, action->text());
            // Qt's hint made from the caption (without "..." and "&") is the caption.
            QString made = action->text();
            made.remove(QStringLiteral("...")).remove(u'&');
            if (action->toolTip() != made.trimmed())
                add(object, action->toolTip());
        }
        if (auto* combo = qobject_cast<QComboBox*>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                add(object, combo->itemText(i));
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(object); view && view->model()) {
            for (int c = 0; c < view->model()->columnCount(); ++c)
                add(object, view->model()->headerData(c, Qt::Horizontal).toString());
        }
        if (auto* edit = qobject_cast<QLineEdit*>(object)) {
            add(object, edit->text());
            add(object, edit->placeholderText());
        }
        if (auto* memo = qobject_cast<QPlainTextEdit*>(object))
            add(object, memo->toPlainText());
        if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(object, tabs->tabText(i));
        }
    }
    return found;
}

// Why text, shown in language (1 or 2), is not acceptable; empty when it is.
QString Fault(const QString& text, int language, const ShippedTable& shipped) {
    if (UntranslatedTexts().contains(text))
        return QString();
    const auto column = [language](const ShippedRow& row) {
        return language == 1 ? row.english : row.italian;
    };
    for (const ShippedRow& row : shipped.rows) {
        if (row.german == text) {
            if (column(row).isEmpty())
                return QStringLiteral("has no translation in i18n/translations.tsv");
            if (column(row) != text)
                return QStringLiteral("stayed German though the table translates it as \"%1\"")
                    .arg(column(row));
            return QString();
        }
    }
    for (const ShippedRow& row : shipped.rows) {
        if (column(row) == text)
            return QString();
    }
    return QStringLiteral("is no translation of any row: add its German text to "
                          "i18n/translations.tsv");
}

TEST_F(LanguageTest, EveryWindowInEnglishAndItalianShowsNoGerman) {
    ASSERT_TRUE(Shipped().faults.isEmpty());
    for (const int language : {1, 2}) {
        SCOPED_TRACE(language == 1 ? "English" : "Italian");
        WriteShippedTable();
        Restart(language);
        QApplication::processEvents(); // Qt's own texts follow the new translator
        for (QObject* owned : windows->Owned()) {
            auto* window = qobject_cast<QWidget*>(owned);
            ASSERT_NE(window, nullptr);
            for (const auto& [where, text] : VisibleTexts(window)) {
                const QString fault = Fault(text, language, Shipped());
                EXPECT_TRUE(fault.isEmpty()) << "\"" << text.toStdString() << "\" in "
                                             << where.toStdString() << " " << fault.toStdString();
            }
        }
        // The picture filter: every description translated.
        const QStringList filter = Main().OpenDialog1Filter.split(u'|');
        for (qsizetype i = 0; i < filter.size(); i += 2) {
            const QString description = filter[i].left(filter[i].indexOf(QStringLiteral(" (")));
            const QString fault = Fault(description, language, Shipped());
            EXPECT_TRUE(fault.isEmpty()) << "\"" << description.toStdString()
                                         << "\" in the picture filter " << fault.toStdString();
        }
        // And every message.
        for (int n = 1; n <= 30; ++n) {
            const QString message = GetMessageText(n);
            EXPECT_TRUE(message.isEmpty() || Fault(message, language, Shipped()).isEmpty())
                << "message " << n << " \"" << message.toStdString() << "\"";
        }
    }
}

} // namespace
