// The window settings through the real windows: the first run, every stored
// property across a restart, placements, damaged and unwritable files.
#include "window_fixture.h"

#include "app/color_swatch.h"
#include "app/nachkomma_form.h"
#include "app/number_spin.h"
#include "app/window_placement.h"
#include "app/window_settings.h"
#include "core/image_library.h"
#include "document/results_model.h"
#include "editor/massstab_form.h"
#include "editor/shown_number_edit.h"
#include "files/settings_store.h"
#include "render/print_form.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

QStringList* capturedWarnings = nullptr;

void CaptureWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg && capturedWarnings)
        capturedWarnings->append(text);
}

class SettingsTest : public WindowTest {
protected:
    // Returns the whole settings file, or an empty array when it cannot be opened, so a missing
    // file reads the same as an empty one.
    QByteArray SettingsBytes() const {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The parent folder is created first because on a first run it does not exist yet. The
    // ASSERT_TRUE inside this void helper only leaves the helper; the calling test goes on
    // running.
    void WriteSettings(const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(SettingsPath()).absolutePath());
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // "Numerisch" with the scale dialog really shown: edit sees it open.
    void ThroughScaleDialog(const std::function<void(TmassstabForm&)>& edit) {
        // The lambda holds its own copy of edit, so edit outlives this call. The hook answers true
        // only for a TmassstabForm and false for any other dialog. The show and hide around edit
        // let edit work on the form while it is open on screen.
        dialogs.onRun = [edit](QDialog& dialog) {
            auto* form = dynamic_cast<TmassstabForm*>(&dialog);
            if (!form)
                return false;
            form->show();
            edit(*form);
            form->hide();
            return true;
        };
        Main().Numerisch1->trigger();
    }
    // The tests compare these actions by position, so the order of this list must stay the same
    // from one call to the next.
    std::vector<QAction*> CheckMarks() {
        TMainForm& m = Main();
        return {m.Anzeigen1,
                m.BezeichnungfrElementeeingebenlassen1,
                m.Ergebnisslisteanzeigen1,
                m.NachMessungwiederdenZeigerauswhlen1,
                m.PfeillngeundSchriftgrebeimffneneinesBildesautomatischvoreinstellen1,
                m.SchriftumrandenumdieLesbarkeitzuverbessern1};
    }
};

TEST_F(SettingsTest, TheFirstRunWritesNothingUntilTheFirstClose) {
    // Before the first close not even the settings folder exists, so start-up finds nothing on
    // disk and every value below is a built-in default.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(SettingsPath()).absolutePath()));
    EXPECT_DOUBLE_EQ(Main().WidthEd->value(), 2.0);
    EXPECT_EQ(Main().ListView1->width(), 280);
    Stop();
    const QByteArray text = SettingsBytes();
    EXPECT_TRUE(text.contains("[TMainForm]"));
    EXPECT_TRUE(text.contains("WidthEd_Value=2\n"));
    EXPECT_TRUE(text.contains("ListView1_Width=280\n"));
    // The decimal places dialog was restored at start-up, so it keeps its
    // values, but no position it never had; the scale dialog was never shown.
    EXPECT_TRUE(text.contains("[TNachkommaForm]"));
    EXPECT_TRUE(text.contains("NachEd_Value=2\n"));
    // The decimal places group has values but no stored position, so Placement gives nullopt for
    // it.
    EXPECT_EQ(SettingsStore(SettingsPath()).Placement(kNachkommaFormGroup), std::nullopt);
    EXPECT_FALSE(text.contains("[TmassstabForm]"));

    Start();
    EXPECT_DOUBLE_EQ(Main().WidthEd->value(), 2.0);
    EXPECT_EQ(Main().DecimalsOther, 4);
}

// HOME is pointed at an empty folder and XDG_CONFIG_HOME is unset. SetSettingsFile(std::nullopt)
// then drops the fixture's own path, so the settings go to the default place under the new home's
// .config folder.
TEST_F(SettingsTest, ACleanAccountKeepsItsSettingsInItsConfigurationFolder) {
    Stop();
    // The old values are saved for restoring at the end. isNull tells a variable that was unset
    // apart from one set to an empty string.
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QString fresh = TempPath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(fresh));
    qputenv("HOME", QFile::encodeName(fresh));
    qunsetenv("XDG_CONFIG_HOME");
    SetSettingsFile(std::nullopt);

    Start();
    const QString folder = fresh + QStringLiteral("/.config/Orvane");
    // Starting up creates nothing, just as on the first run; the folder and its file appear only
    // with the close at Stop.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_DOUBLE_EQ(Main().PfeillangEd->value(), 30.0);
    EXPECT_TRUE(Main().Anzeigen1->isChecked());
    EXPECT_FALSE(Main().NachMessungwiederdenZeigerauswhlen1->isChecked());
    EXPECT_EQ(Main().labelFont, LabelFont());
    Stop();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Tarnivo.ini")));

    qputenv("HOME", home);
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);
    // The fixture's own settings path is set back so the tests that follow do not write into the
    // temporary home.
    SetSettingsFile(SettingsPath());
}

TEST_F(SettingsTest, EveryStoredPropertyComesBackAfterARestart) {
    TMainForm& m = Main();
    std::vector<bool> checks;
    // Each check mark is flipped away from its default and its new state recorded. The check after
    // the restart then proves the value was read back and did not simply start at its default.
    for (QAction* check : CheckMarks()) {
        check->setChecked(!check->isChecked());
        checks.push_back(check->isChecked());
    }
    m.ShowPicCheck->setChecked(false);
    LabelFont font;
    font.face = QStringLiteral("DejaVu Serif");
    font.height = -22;
    font.bold = true;
    font.underline = true;
    font.strikeout = true;
    font.color = 0x00336699;
    font.charset = 0;
    font.pitch = 2;
    m.labelFont = font;
    m.Shape1->SetBrushColor(0x00A0B0C0);
    m.Shape1->SetBrushStyle(Qt::DiagCrossPattern);
    m.WidthEd->setValue(3.5);
    m.PfeillangEd->setValue(45.25);
    m.SetResultsListWidth(350);
    // The pending layout is handled before m.size() is read, so the new list width is already part
    // of that size.
    QApplication::processEvents();
    // The placed rectangle starts at (7, 9) and is 20 pixels wider and 10 taller than the window
    // is now, so its size differs from the default as well.
    const QRect placed(QPoint(7, 9), m.size() + QSize(20, 10));
    m.setGeometry(placed);

    // NachEd set to 3 and Nach2Ed set to 6 come back after the restart as DecimalsLength 3 and
    // DecimalsOther 6.
    dialogs.onRun = [](QDialog& dialog) {
        auto* form = dynamic_cast<TNachkommaForm*>(&dialog);
        if (form) {
            form->NachEd->setValue(3);
            form->Nach2Ed->setValue(6);
        }
        return form != nullptr;
    };
    m.Nachkommastellen1->trigger();
    // After the restart entsprichted also shows 5 decimals, the same as the KommaEd value set
    // here.
    ThroughScaleDialog([](TmassstabForm& form) {
        form.KommaEd->setValue(5);
        form.PixelEd->setDecimals(7);
    });

    Stop();
    Start();
    TMainForm& again = Main();
    for (std::size_t k = 0; k < checks.size(); ++k)
        EXPECT_EQ(CheckMarks()[k]->isChecked(), checks[k]) << k;
    EXPECT_FALSE(again.ShowPicCheck->isChecked());
    EXPECT_EQ(again.labelFont, font);
    EXPECT_EQ(again.Shape1->BrushColor(), 0x00A0B0C0u);
    EXPECT_EQ(again.Shape1->BrushStyle(), Qt::DiagCrossPattern);
    EXPECT_DOUBLE_EQ(again.WidthEd->value(), 3.5);
    EXPECT_DOUBLE_EQ(again.PfeillangEd->value(), 45.25);
    EXPECT_EQ(again.geometry(), placed);
    EXPECT_EQ(again.DecimalsLength, 3);
    EXPECT_EQ(again.DecimalsOther, 6);
    // The list was hidden; shown again it has the width it had.
    EXPECT_TRUE(again.ListView1->isHidden());
    again.Ergebnisslisteanzeigen1->trigger();
    QApplication::processEvents();
    EXPECT_EQ(again.ListView1->width(), 350);

    ThroughScaleDialog([](TmassstabForm& form) {
        EXPECT_EQ(form.KommaEd->value(), 5);
        EXPECT_EQ(form.PixelEd->decimals(), 7);
        EXPECT_EQ(form.entsprichted->decimals(), 5);
    });
}

TEST_F(SettingsTest, AMaximisedWindowReopensMaximised) {
    TMainForm& m = Main();
    // The normal rectangle is set before maximising. The stored placement pairs the Maximized
    // state with this rectangle, and showNormal after the restart returns to it.
    const QRect normal(QPoint(12, 34), m.size());
    m.setGeometry(normal);
    m.showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(m.isMaximized());
    Stop();
    EXPECT_EQ(SettingsStore(SettingsPath()).Placement(kMainFormGroup),
              (WindowPlacement{WindowState::Maximized, normal}));
    Start();
    EXPECT_TRUE(Main().isMaximized());
    Main().showNormal();
    QApplication::processEvents();
    EXPECT_EQ(Main().geometry(), normal);
}

TEST_F(SettingsTest, APositionOnNoScreenOfTodayIsCentred) {
    Stop();
    // The stored corners, 6000,5000 and 6904,5580, give a 904 by 580 window that lies far outside
    // any screen.
    WriteSettings("[TMainForm]\nShowCmd=1\nNormPos=\"6000,5000,6904,5580\"\n");
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect shown = Main().geometry();
    // The expected size is 904 by 580, cut to the screen's available size and then raised to the
    // window's minimum size.
    EXPECT_EQ(shown.size(),
              QSize(904, 580).boundedTo(screen.size()).expandedTo(Main().minimumSize()));
    // The offscreen platform keeps a frame of 2 pixels on the screen.
    EXPECT_LE(std::abs(shown.center().x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(shown.center().y() - screen.center().y()), 2);
}

TEST_F(SettingsTest, ThePrintLayoutKeepsItsPercentagesButNotItsPosition) {
    QPoint centred;
    {
        TPrintForm& print = *windows->PrintForm;
        print.show();
        // The position right after show is the one the dialog is placed at on its own. The move by
        // (40, 30) before hiding is what the test expects to be forgotten.
        centred = print.pos();
        print.UserdefCheck->click();
        print.ZentrCheck->click();
        print.BreitEdit->setValue(75);
        print.HochEdit->setValue(20);
        print.UseFullCheck->setLayoutDirection(Qt::RightToLeft);
        print.move(centred + QPoint(40, 30));
        print.hide();
    }
    Stop();
    const SettingsStore store(SettingsPath());
    // The print layout is stored as Normal with an empty rectangle, so no position is kept and the
    // dialog opens at centred again.
    EXPECT_EQ(store.Placement(kPrintFormGroup), (WindowPlacement{WindowState::Normal, {}}));
    // Its right-to-left direction is stored as taRightJustify, and the three choices keep
    // taLeftJustify.
    EXPECT_EQ(store.Text(kPrintFormGroup, QStringLiteral("UseFullCheck_Alignment")),
              QStringLiteral("taRightJustify"));
    for (const char* choice : {"UserdefCheck", "ZentrCheck", "SverhCheck"})
        EXPECT_EQ(store.Text(kPrintFormGroup, QString::fromLatin1(choice) + "_Alignment"),
                  QStringLiteral("taLeftJustify"));
    EXPECT_EQ(store.Integer(kPrintFormGroup, QStringLiteral("BreitEdit_Value")), 75);
    EXPECT_EQ(store.Integer(kPrintFormGroup, QStringLiteral("HochEdit_Value")), 20);

    Start();
    TPrintForm& print = *windows->PrintForm;
    print.show();
    EXPECT_EQ(print.BreitEdit->value(), 75);
    EXPECT_EQ(print.HochEdit->value(), 20);
    EXPECT_EQ(print.UseFullCheck->layoutDirection(), Qt::RightToLeft);
    // The choices themselves start as designed again.
    EXPECT_TRUE(print.UseFullCheck->isChecked());
    EXPECT_TRUE(print.ZentrCheck->isChecked());
    EXPECT_EQ(print.pos(), centred);
    print.hide();
}

TEST_F(SettingsTest, ThePrintPercentagesDoNotCreepFromOneShowingToTheNext) {
    for (int run = 0; run < 3; ++run) {
        TPrintForm& print = *windows->PrintForm;
        // Each round gets a new 1000 by 500 picture. printablePage is pinned to 4800 by 6800, so
        // the expected percentages do not depend on any printer.
        dib picture = newdib(1000, 500, 24, {}, 0);
        print.SetPicture(picture);
        print.printablePage = [] { return QSize(4800, 6800); };
        print.show();
        // The values must stay at 50 and 17 through three rounds of saving and loading. 17 agrees
        // with the 2:1 picture at half the page width: 1200 of 6800 is 17.6 percent, cut to 17.
        EXPECT_EQ(print.BreitEdit->value(), 50) << run;
        EXPECT_EQ(print.HochEdit->value(), 17) << run;
        print.hide();
        Stop();
        Start();
    }
}

TEST_F(SettingsTest, DamagedSettingsStartWithDefaultsForTheBadValues) {
    Stop();
    // Every entry is damaged: text where a number belongs, out-of-range values, an unknown style,
    // a short NormPos, a broken group header and raw control bytes.
    WriteSettings("[TMainForm]\n"
                  "WidthEd_Value=breit\n"
                  "PfeillangEd_Value=5000\n"
                  "Anzeigen1_Checked=vielleicht\n"
                  "ShowPicCheck_Checked=false\n"
                  "FontDialog1_FontHeight=99999\n"
                  "FontDialog1_FontSize=abc\n"
                  "FontDialog1_FontName=\n"
                  "FontDialog1_FontStyle=[fsBold,fsBogus]\n"
                  "FontDialog1_FontColor=#00ff00\n"
                  "FontDialog1_FontPitch=17\n"
                  "Shape1_BrushColor=#zzzzzz\n"
                  "Shape1_BrushStyle=bsPlaid\n"
                  "ListView1_Width=-5\n"
                  "NormPos=1,2\n"
                  "ShowCmd=3x\n"
                  "[TNachkommaForm]\n"
                  "NachEd_Value=@Variant(\\0\\0\\0\\x7f)\n"
                  "Nach2Ed_Value=7\n"
                  "[TmassstabFo\n"
                  "KommaEd_Value=\x01\x02\xff");
    Start();
    TMainForm& m = Main();
    EXPECT_DOUBLE_EQ(m.WidthEd->value(), 2.0);
    // The stored 5000 is kept only up to the field's limit of 1000.
    EXPECT_DOUBLE_EQ(m.PfeillangEd->value(), 1000.0); // the field's clamp
    EXPECT_TRUE(m.Anzeigen1->isChecked());
    EXPECT_FALSE(m.ShowPicCheck->isChecked());
    LabelFont font;
    // Of all the font entries only the colour #00ff00 can be read, so every other font property
    // stays at its default.
    font.color = 0x0000FF00; // the one sound part
    EXPECT_EQ(m.labelFont, font);
    EXPECT_EQ(m.Shape1->BrushColor(), clRed);
    EXPECT_EQ(m.Shape1->BrushStyle(), Qt::SolidPattern);
    EXPECT_EQ(m.ListView1->width(), 280);
    EXPECT_FALSE(m.isMaximized());
    // NachEd's stored value cannot be read, so DecimalsLength falls back to 2. Nach2Ed's 7 is
    // valid and becomes DecimalsOther.
    EXPECT_EQ(m.DecimalsLength, 2);
    EXPECT_EQ(m.DecimalsOther, 7);

    // The program works as ever, and its next close leaves a sound file.
    m.BezeichnungfrElementeeingebenlassen1->setChecked(false);
    // The label prompt was turned off just before this, so drawing the rectangle opens no dialog.
    // One row and no messages show the program working after the damaged load.
    QTest::mouseClick(m.RectBtn, Qt::LeftButton);
    // The comma operator makes the two clicks run in order, as the rectangle's two corners.
    Click(10, 10), Click(60, 50);
    EXPECT_EQ(m.results->rowCount(), 1);
    EXPECT_TRUE(messages.texts.isEmpty());
    Stop();
    const SettingsStore store(SettingsPath());
    // The next save writes clean values: the default width, an empty style set in place of the bad
    // one, and the default NachEd.
    EXPECT_EQ(store.Number(kMainFormGroup, QStringLiteral("WidthEd_Value")), 2.0);
    EXPECT_EQ(store.Text(kMainFormGroup, QStringLiteral("FontDialog1_FontStyle")),
              QStringLiteral("[]"));
    EXPECT_EQ(store.Integer(kNachkommaFormGroup, QStringLiteral("NachEd_Value")), 2);
    EXPECT_TRUE(store.Placement(kMainFormGroup).has_value());
}

TEST_F(SettingsTest, SettingsThatCannotBeWrittenAreLoggedAndTheWindowStillCloses) {
    Stop();
    const QString blocker = QFileInfo(SettingsPath()).absolutePath();
    // The settings folder is removed and a plain file is written at its path, so the settings
    // cannot be written on close.
    ASSERT_TRUE(QDir(blocker).removeRecursively());
    {
        QFile file(blocker); // a file where the folder belongs
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kein Ordner");
    }
    Start();
    Main().WidthEd->setValue(4);
    QStringList warnings;
    capturedWarnings = &warnings;
    // The handler is installed only around the close, so just the warnings from saving are caught.
    // It is put back before the first ASSERT, so a failed assertion does not leave it installed.
    const QtMessageHandler previous = qInstallMessageHandler(CaptureWarning);
    Main().close();
    EXPECT_FALSE(Main().isVisible());
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;
    ASSERT_FALSE(warnings.isEmpty());
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("could not be written")));
    EXPECT_TRUE(messages.texts.isEmpty());
    Stop();
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file in the folder's place is left exactly as it was.
    EXPECT_EQ(file.readAll(), QByteArray("kein Ordner"));
    Start();
    // The 4 set before the failed close was never stored, so the restart shows the default again.
    EXPECT_DOUBLE_EQ(Main().WidthEd->value(), 2.0);
}

TEST(WindowPlacement, OnAScreenOfTodayOrCentredOnThePrimary) {
    const QRect primary(0, 0, 1920, 1040);
    const QRect second(1920, 0, 1280, 1000);
    const struct {
        const char* what;
        QRect stored;
        std::vector<QRect> screens;
        QRect placed;
        // Any case that does not give its own least size uses 200 by 100.
        QSize least = {200, 100};
    } cases[] = {
        {"on the primary", {100, 80, 900, 600}, {primary}, {100, 80, 900, 600}},
        {"on the second", {2000, 50, 900, 600}, {primary, second}, {2000, 50, 900, 600}},
        {"second screen gone", {2000, 50, 900, 600}, {primary}, {510, 220, 900, 600}},
        {"partly off the left", {-300, 10, 900, 600}, {primary}, {-300, 10, 900, 600}},
        {"top edge above the screen", {100, -40, 900, 600}, {primary}, {510, 220, 900, 600}},
        {"larger than the screen", {5000, 5000, 3000, 2000}, {primary}, {0, 0, 1920, 1040}},
        {"the window cannot be that small",
         {5000, 5000, 3000, 2000},
         {primary},
         {-40, 0, 2000, 1040},
         {2000, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlacedOnScreens(c.stored, c.screens, primary, c.least), c.placed) << c.what;
}

} // namespace
