/*
 * Tests TranslateComponents, which walks a Qt object tree and replaces each component's texts with
 * the active language's translations. It looks up every text it meets; unknown texts are appended
 * as new rows whose German column records the walk order. FitWindowToTexts is called after
 * translating so that windows can grow to fit longer texts. The fixture supplies the translation
 * file, the language selection and a recorder for prompts.
 */
#include "translation_fixture.h"

#include "i18n/translate_components.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Slot 0 is the German key. Listing it in table order shows the order in which unknown texts were
// appended, which is the order they were looked up.
QStringList TableKeys() {
    QStringList keys;
    for (std::int32_t r = 0; r < TranslationRowCount(); ++r)
        keys << TranslationSlot(r, 0);
    return keys;
}

// Breadth first from the root, the components of each owner from the last
// made to the first; the application owns the windows it is given.
TEST_F(TranslationTest, TheWalkGoesBreadthFirstFromTheLastMadeComponent) {
    InitTranslation();
    QDialog window;
    window.setWindowTitle("Fenster");
    new QLabel("A", &window);
    auto* group = new QGroupBox("B", &window);
    new QLabel("B1", group);
    new QLabel("C", &window);
    // The window title comes first. The window's children follow from the last made, "C", back to
    // "A", and only then the group's child "B1".
    TranslateComponents(&window, ComponentTree());
    EXPECT_EQ(TableKeys(), QStringList({"Fenster", "C", "B", "A", "B1"}));

    // Removing the file means InitTranslation starts from an empty table, so the second walk's
    // keys are all new.
    ASSERT_TRUE(QFile::remove(FilePath()));
    InitTranslation();
    QDialog second;
    second.setWindowTitle("Zweites");
    new QLabel("Z", &second);
    // The application owns the given windows, last given first, so both titles come before any
    // label. The walk then takes the next level window by window.
    TranslateComponents(QApplication::instance(), ComponentTree({&window, &second}));
    EXPECT_EQ(TableKeys(), QStringList({"Zweites", "Fenster", "Z", "C", "B", "A", "B1"}));
}

// Every kind with texts, translated into English from a table that knows them.
TEST_F(TranslationTest, EachKindOfComponentGetsItsTextsTranslated) {
    FileBytes file;
    const QStringList german = {"Fenster",
                                "Beschriftung",
                                "Auswahl",
                                "Hinweis",
                                "Kästchen",
                                "Knopf",
                                "Knopfhinweis",
                                "Werkzeug",
                                "Gruppe",
                                "Eintrag",
                                "Eigener Hinweis",
                                "Zahl",
                                "Eins",
                                "Zwei",
                                "Spalte",
                                "Zeile 1",
                                "Zeile 2",
                                "Text",
                                "CSV-Dateien (*.csv)|*.csv",
                                "Seite",
                                "Kopf"};
    // The header is followed by the count of 21 texts. Each row's English is "EN " plus the
    // German, except "Zwei", whose English is null.
    file.Int32(30).Int32(static_cast<std::int32_t>(german.size()));
    for (const QString& text : german)
        file.Row({text, text == "Zwei" ? QString() : QStringLiteral("EN ") + text});
    InitFrom(file.bytes);
    SetCurrentLanguage(1);

    QDialog window;
    window.setWindowTitle("Fenster");
    auto* label = new QLabel("Beschriftung", &window);
    auto* radio = new QRadioButton("Auswahl", &window);
    auto* check = new QCheckBox("Kästchen", &window);
    check->setToolTip("Hinweis");
    auto* button = new QPushButton("Knopf", &window);
    button->setToolTip("Knopfhinweis");
    auto* tool = new QToolButton(&window);
    tool->setToolTip("Werkzeug");
    auto* group = new QGroupBox("Gruppe", &window);
    auto* plain = new QAction("Eintrag", &window);
    auto* hinted = new QAction("Eintrag", &window);
    hinted->setToolTip("Eigener Hinweis");
    auto* spin = new QSpinBox(&window);
    spin->setToolTip("Zahl");
    auto* combo = new QComboBox(&window);
    // "Eins" appears twice and both copies must be translated. Index 1 is selected to check that
    // rewriting the items keeps the selection.
    combo->addItems({"Eins", "Zwei", "Eins"});
    combo->setCurrentIndex(1);
    auto* list = new QTreeWidget(&window);
    list->setHeaderLabels({"Spalte", "Spalte"});
    auto* grid = new QTableWidget(1, 1, &window);
    grid->setHorizontalHeaderLabels({"Kopf"});
    auto* memo = new QPlainTextEdit("Zeile 1\nZeile 2", &window);
    auto* edit = new QLineEdit("Text", &window);
    auto* filter = new TFileDialogFilter("SaveDialog6", "CSV-Dateien (*.csv)|*.csv", &window);
    auto* tabs = new QTabWidget(&window);
    // The page widget has no parent when made; addTab hands it to the tab widget, so the window
    // owns it.
    tabs->addTab(new QWidget, "Seite");

    const std::int32_t rowsBefore = TranslationRowCount();
    TranslateComponents(&window, ComponentTree());
    EXPECT_EQ(window.windowTitle(), "EN Fenster");
    EXPECT_EQ(label->text(), "EN Beschriftung");
    EXPECT_EQ(radio->text(), "EN Auswahl");
    EXPECT_EQ(check->toolTip(), "EN Hinweis");
    EXPECT_EQ(check->text(), "EN Kästchen");
    EXPECT_EQ(button->text(), "EN Knopf");
    EXPECT_EQ(button->toolTip(), "EN Knopfhinweis");
    EXPECT_EQ(tool->toolTip(), "EN Werkzeug");
    EXPECT_EQ(group->title(), "EN Gruppe");
    EXPECT_EQ(plain->text(), "EN Eintrag");
    EXPECT_EQ(plain->toolTip(), "EN Eintrag"); // Qt's hint from the caption
    EXPECT_EQ(hinted->toolTip(), "EN Eigener Hinweis");
    EXPECT_EQ(spin->toolTip(), "EN Zahl");
    // An item without English stays German; the selection stays on the
    // second item.
    EXPECT_EQ(combo->itemText(0), "EN Eins");
    EXPECT_EQ(combo->itemText(1), "Zwei");
    EXPECT_EQ(combo->itemText(2), "EN Eins");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(list->headerItem()->text(0), "EN Spalte");
    EXPECT_EQ(list->headerItem()->text(1), "EN Spalte");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "EN Kopf");
    // The plain text is translated line by line, each line as its own key.
    EXPECT_EQ(memo->toPlainText(), "EN Zeile 1\nEN Zeile 2");
    EXPECT_EQ(edit->text(), "EN Text");
    EXPECT_EQ(filter->Filter, "EN CSV-Dateien (*.csv)|*.csv");
    EXPECT_EQ(tabs->tabText(0), "EN Seite");
    // Every text was found in the table, so the row count shows that none was appended.
    EXPECT_EQ(TranslationRowCount(), rowsBefore);
}

// With an empty table, what is looked up shows in the rows appended: hints
// before captions of check boxes, captions before hints of buttons; empty
// texts, the parts of controls (the number of a spin box, the current text
// of a combo box), Qt's standard buttons and the hint Qt makes from a menu
// caption are never looked up.
TEST_F(TranslationTest, OnlyTheTextsOfComponentsAreLookedUpInTheirOrder) {
    InitTranslation();
    SetCurrentLanguage(1);
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* check = new QCheckBox("Kästchen", &window);
    check->setToolTip("Hinweis");
    layout->addWidget(check);
    auto* button = new QPushButton("Knopf", &window);
    button->setToolTip("Knopfhinweis");
    layout->addWidget(button);
    auto* spin = new QSpinBox(&window);
    spin->setValue(75);
    layout->addWidget(spin);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->addItem("mm");
    combo->setEditText("Eigene Einheit");
    layout->addWidget(combo);
    layout->addWidget(new QLabel(QString(), &window));
    layout->addWidget(new QLineEdit(&window));
    layout->addWidget(
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window));
    new QAction("Bild öffnen...", &window);

    TranslateComponents(&window, ComponentTree());
    // The action, made last, is looked up first. The combo box contributes only its item "mm", not
    // its edit text. The empty label and line edit, the spin box's number and the standard buttons
    // add nothing.
    EXPECT_EQ(TableKeys(), QStringList({"Bild öffnen...", "mm", "Knopf", "Knopfhinweis", "Hinweis",
                                        "Kästchen"}));
    // No prompt appears for unknown texts; they are appended silently.
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(TranslationTest, WindowsGrowWithLongerTexts) {
    InitFrom(FileBytes()
                 .Int32(30)
                 .Int32(1)
                 .Row({"Kurz", "A much longer text than the German one ever was"})
                 .bytes);
    SetCurrentLanguage(1);
    QDialog fixed;
    auto* label = new QLabel("Kurz", &fixed);
    (new QVBoxLayout(&fixed))->addWidget(label);
    fixed.setFixedSize(fixed.sizeHint());
    QDialog sizable;
    auto* other = new QLabel("Kurz", &sizable);
    (new QVBoxLayout(&sizable))->addWidget(other);
    sizable.resize(sizable.sizeHint());
    const QSize before = fixed.size();

    // Translating alone does not resize; FitWindowToTexts must follow to make room for the longer
    // English text.
    TranslateComponents(QApplication::instance(), ComponentTree({&fixed, &sizable}));
    FitWindowToTexts(&fixed);
    FitWindowToTexts(&sizable);
    EXPECT_GT(fixed.width(), before.width());
    EXPECT_EQ(fixed.minimumSize(), fixed.maximumSize());
    EXPECT_GE(fixed.width(), label->sizeHint().width());
    EXPECT_GE(sizable.width(), other->sizeHint().width());
}

} // namespace
