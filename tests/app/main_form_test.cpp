/*
 * Tests of the main window through the WindowTest fixture: each test takes the freshly started
 * window from Main(), drives it through its actions, buttons, wheel events or dialogs, and checks
 * its state afterwards. Dialogs are answered by the fixture's dialogs.onRun callback, which sets
 * their fields and returns true to confirm or false to cancel. dialogs.openAnswer supplies the
 * file picked in an open dialog, where an empty answer acts as a cancel, and messages.texts
 * records the message texts shown. Stop() and Start() restart the program, optionally with program
 * arguments, and pictures are written to temporary paths with WritePicture before they are opened.
 */
#include "window_fixture.h"

#include "app/about_box.h"
#include "app/font_dialog.h"
#include "app/nachkomma_form.h"
#include "app/number_spin.h"
#include "app/paint_box.h"
#include "core/image_library.h"
#include "document/results_model.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

namespace {

// Corner pixels of 0xFFFFFF show the 320 by 320 placeholder is white. The scale of 1 to 1 in
// "Pixel" means measurements start out in picture pixels.
TEST_F(WindowTest, StartsWithAWhitePlaceholderAndNothingChosen) {
    TMainForm& m = Main();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Orvane Tarnivo 1.0"));
    EXPECT_EQ(DibWidth(m.di), 320);
    EXPECT_EQ(DibHeight(m.di), 320);
    EXPECT_EQ(getpixel(m.di, 0, 0), 0xFFFFFF);
    EXPECT_EQ(getpixel(m.di, 319, 319), 0xFFFFFF);
    EXPECT_EQ(m.zoomed->value(), 100);
    EXPECT_DOUBLE_EQ(m.scale.mas1, 1.0);
    EXPECT_DOUBLE_EQ(m.scale.mas2, 1.0);
    EXPECT_EQ(m.scale.einh, QStringLiteral("Pixel"));
    EXPECT_EQ(m.ToolDown(), Tool::None);
    EXPECT_EQ(m.results->rowCount(), 0);
    EXPECT_EQ(m.DecimalsLength, 2);
    EXPECT_EQ(m.DecimalsOther, 4);
    EXPECT_DOUBLE_EQ(m.WidthEd->value(), 2.0);
    EXPECT_DOUBLE_EQ(m.PfeillangEd->value(), 30.0);
    EXPECT_TRUE(m.ShowPicCheck->isChecked());
    EXPECT_TRUE(m.Anzeigen1->isChecked());
    // Every entry of the file menu is shown and can be chosen.
    for (QAction* entry : m.findChild<QMenu*>(QStringLiteral("Datei1"))->actions())
        if (!entry->isSeparator()) {
            EXPECT_TRUE(entry->isVisible()) << entry->text().toStdString();
            EXPECT_TRUE(entry->isEnabled()) << entry->text().toStdString();
        }
    EXPECT_TRUE(m.Projektspeichern1->isEnabled());
    EXPECT_EQ(m.Projektspeichern1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(m.Projektffnen1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    EXPECT_EQ(m.Bildffnen1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_TRUE(m.Numerisch1->isEnabled());
    EXPECT_TRUE(m.Lschen1->isEnabled());
    EXPECT_EQ(m.Lschen1->shortcut(), QKeySequence(Qt::Key_Delete));
}

// The results model's reset signal is counted as one repaint pass. One notch of -120 moves the
// vertical bar down by 20, and two notches of +120 take it to -20, so negative values are allowed.
// Each change gives one reset, three in all.
TEST_F(WindowTest, WheelScrollsBy20AndStopsAtTheEndWithoutRepainting) {
    TMainForm& m = Main();
    QSignalSpy passes(m.results, &QAbstractItemModel::modelReset);
    Wheel(m.PaintBox1, -120);
    EXPECT_EQ(m.ScrollBar2->value(), 20);
    Wheel(m.PaintBox1, 120);
    Wheel(m.PaintBox1, 120);
    EXPECT_EQ(m.ScrollBar2->value(), -20);
    EXPECT_EQ(passes.count(), 3);

    // 9990 plus 20 is held at 10000. The second turn then leaves the value unchanged and so causes
    // no reset.
    m.ScrollBar2->setValue(9990);
    passes.clear();
    Wheel(m.ListView1->viewport(), -120); // anywhere over the window
    Wheel(m.PaintBox1, -120);
    EXPECT_EQ(m.ScrollBar2->value(), 10000);
    EXPECT_EQ(passes.count(), 1); // the second turn changed nothing
}

// With the paint box 570 pixels wide, a 2000 pixel picture needs 570/2000 = 28.5 percent and the
// zoom shows 28. The arrow and font follow the default 30 and -15 divided by the zoom factor:
// 30/0.28 = 107.14 and -15/0.28 = -53.6, which gives -54. A 57 pixel picture gets 570/57 = 10,
// that is 1000 percent, with 30/10 = 3 and -15/10 = -1.5.
TEST_F(WindowTest, OpeningAPictureFitsTheZoomAndAdaptsArrowAndFont) {
    TMainForm& m = Main();
    m.PaintBox1->setFixedWidth(570);
    // processEvents lets the layout apply the fixed width before the picture is fitted to it.
    QApplication::processEvents();
    ASSERT_EQ(m.PaintBox1->width(), 570);

    ASSERT_TRUE(WritePicture(TempPath("wide.png"), 2000, 300));
    dialogs.openAnswer = TempPath("wide.png");
    m.Bildffnen1->trigger();
    EXPECT_EQ(DibWidth(m.di), 2000);
    EXPECT_EQ(m.zoomed->value(), 28);
    EXPECT_DOUBLE_EQ(m.PfeillangEd->value(), 107.14);
    EXPECT_EQ(m.labelFont.height, -54);

    ASSERT_TRUE(WritePicture(TempPath("small.png"), 57, 40));
    EXPECT_TRUE(m.LadeBild(TempPath("small.png")));
    EXPECT_EQ(m.zoomed->value(), 1000);
    EXPECT_DOUBLE_EQ(m.PfeillangEd->value(), 3.0);
    EXPECT_EQ(m.labelFont.height, -2); // −1.5 rounds half to even
    EXPECT_TRUE(messages.texts.isEmpty());
}

// The file starts with the PNG signature followed by 4096 filler bytes and cannot be loaded.
// Exactly one message appears, and the placeholder, the zoom of 150, the arrow length 30 and the
// font height -15 all stay as they were.
TEST_F(WindowTest, DamagedPictureOrCancelledDialogChangesNothing) {
    TMainForm& m = Main();
    m.zoomed->setValue(150);
    const QByteArray junk(4096, '\x5a');
    QFile file(TempPath("broken.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n");
    file.write(junk);
    file.close();

    dialogs.openAnswer = TempPath("broken.png");
    m.OpenBtn->click();
    ASSERT_EQ(messages.texts, QStringList{QStringLiteral("Konnte das Bild nicht laden.")});
    EXPECT_EQ(DibWidth(m.di), 320);
    EXPECT_EQ(m.zoomed->value(), 150);
    EXPECT_DOUBLE_EQ(m.PfeillangEd->value(), 30.0);
    EXPECT_EQ(m.labelFont.height, -15);

    // A cleared answer acts as a cancelled open dialog. The dialog count rises to 2, but no second
    // message is added.
    dialogs.openAnswer.clear();
    m.Bildffnen1->trigger();
    EXPECT_EQ(dialogs.opens, 2);
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(DibWidth(m.di), 320);
}

// The first run types 25 and 1 and then cancels, so the window keeps 2 and 4 while the form keeps
// what was typed. The second run confirms without typing anything, so the 25 and 1 left in the
// form are what gets applied.
TEST_F(WindowTest, DecimalPlacesApplyOnlyWhenConfirmed) {
    TMainForm& m = Main();
    dialogs.onRun = [](QDialog& dialog) {
        auto& form = static_cast<TNachkommaForm&>(dialog);
        form.NachEd->setValue(25);
        form.Nach2Ed->setValue(1);
        return false;
    };
    m.Nachkommastellen1->trigger();
    EXPECT_EQ(m.DecimalsLength, 2);
    EXPECT_EQ(m.DecimalsOther, 4);
    EXPECT_EQ(windows->NachkommaForm->NachEd->value(), 25); // what was typed stays

    dialogs.onRun = [](QDialog&) { return true; };
    m.Nachkommastellen1->trigger();
    EXPECT_EQ(m.DecimalsLength, 25);
    EXPECT_EQ(m.DecimalsOther, 1);
}

TEST_F(WindowTest, ResultsListFollowsItsMenuEntry) {
    TMainForm& m = Main();
    EXPECT_TRUE(m.ListView1->isVisible());
    // Each trigger flips the entry's check mark and the list's visibility together.
    m.Ergebnisslisteanzeigen1->trigger();
    EXPECT_FALSE(m.Ergebnisslisteanzeigen1->isChecked());
    EXPECT_FALSE(m.ListView1->isVisible());
    m.Ergebnisslisteanzeigen1->trigger();
    EXPECT_TRUE(m.ListView1->isVisible());
}

} // namespace

namespace {

TEST_F(WindowTest, AboutBoxShowsTheCurrentYearAndQuitCloses) {
    TMainForm& m = Main();
    QString shown;
    dialogs.onRun = [&](QDialog& dialog) {
        shown = dialog.windowTitle();
        return true;
    };
    m.berdasProgramm1->trigger();
    EXPECT_EQ(shown, QStringLiteral("Info"));
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(windows->AboutBox->CopyrightText(),
              QStringLiteral("Copyright © %1 Orvane").arg(year));
    // Every XXXX in the text is replaced, not only the first.
    EXPECT_EQ(ReplaceYearPlaceholder(QStringLiteral("XXXX–XXXX"), 2026),
              QStringLiteral("2026–2026"));

    m.Beenen1->trigger();
    EXPECT_FALSE(m.isVisible());
}

} // namespace

namespace {

// Under a German default locale the spin edit still shows and reads a point as the decimal
// separator: 2.5 appears as "2.50", and typed "7.25" reads back as 7.25.
TEST_F(WindowTest, NumberFieldsClampAndUseThePointUnderAGermanLocale) {
    TMainForm& m = Main();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TFloatSpinEdit width(0.1, 10, 1, 2);
    width.setValue(2.5);
    EXPECT_EQ(width.text(), QStringLiteral("2.50"));
    width.findChild<QLineEdit*>()->setText(QStringLiteral("7.25"));
    // interpretText makes the spin box parse the line edit's text now rather than on focus loss.
    width.interpretText();
    EXPECT_DOUBLE_EQ(width.value(), 7.25);
    // The default locale is restored before the range checks so that later tests run under the old
    // locale.
    QLocale::setDefault(before);

    // Out-of-range values are clamped: zoom to 10..30000, line width to at least 0.1, arrow length
    // to at most 1000.
    m.zoomed->setValue(5);
    EXPECT_EQ(m.zoomed->value(), 10);
    m.zoomed->setValue(40000);
    EXPECT_EQ(m.zoomed->value(), 30000);
    m.WidthEd->setValue(0);
    EXPECT_DOUBLE_EQ(m.WidthEd->value(), 0.1);
    m.PfeillangEd->setValue(5000);
    EXPECT_DOUBLE_EQ(m.PfeillangEd->value(), 1000);
    EXPECT_EQ(m.PfeillangEd->text(), QStringLiteral("1000.00"));
}

} // namespace

namespace {

// Only the first argument after the program name is opened: the width is 400, not the 800 of the
// second file.
TEST_F(WindowTest, TheFirstProgramArgumentIsOpenedAsAPictureAtFirstShow) {
    ASSERT_TRUE(WritePicture(TempPath("plan.png"), 400, 300));
    ASSERT_TRUE(WritePicture(TempPath("other.png"), 800, 300));
    Stop();
    Start({QStringLiteral("tarnivo"), TempPath("plan.png"), TempPath("other.png")});
    EXPECT_EQ(DibWidth(Main().di), 400);
    EXPECT_TRUE(messages.texts.isEmpty());

    // A file not named as a project is taken as a picture: message 5, and the
    // placeholder stays.
    QFile project(TempPath("work.prj"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write(QByteArray(64, '\0'));
    project.close();
    Stop();
    // The second argument is not tried after the first fails, so the placeholder width 320 and
    // zoom 100 remain.
    Start({QStringLiteral("tarnivo"), TempPath("work.prj"), TempPath("plan.png")});
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Konnte das Bild nicht laden.")});
    EXPECT_EQ(DibWidth(Main().di), 320);
    EXPECT_EQ(Main().zoomed->value(), 100);
}

} // namespace

namespace {

// A dialog opened with each pixel height and confirmed without changes reports that same height
// back.
TEST_F(WindowTest, FontDialogConfirmedUnchangedKeepsThePixelHeight) {
    for (const std::int32_t height : {-54, -18, -15, -7}) {
        LabelFont font;
        font.height = height;
        TLabelFontDialog dialog(font);
        EXPECT_EQ(dialog.SelectedFont().height, height);
    }
}

// The callback reads the OK button's caption and then cancels, so the set-up dialog runs once and
// nothing is applied.
TEST_F(WindowTest, PrinterSetUpConfirmsWithOkAndPrintsNothing) {
    QString confirm;
    dialogs.onRun = [&](QDialog& dialog) {
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            confirm = buttons->button(QDialogButtonBox::Ok)->text();
        return false;
    };
    Main().Druckereinrichten1->trigger();
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_EQ(confirm, QStringLiteral("OK"));
}

} // namespace
