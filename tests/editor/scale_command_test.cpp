/*
 * Runs the scale command against the real modal dialog and checks what reaches the scale and the
 * options file. Run schedules the user's part on a zero-delay timer, so it acts inside exec's
 * event loop once the dialog is shown, and it fails the test if the dialog is left open. Closing
 * or Escape leaves the scale as it was, while OK takes the values as the fields show them, to four
 * decimals, with zero pixels taken as 1. Every run writes the language and the named scales, and
 * loading reads them back into a fresh dialog.
 */
#include "scale_dialog_fixture.h"

#include "editor/scale_command.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Rows in the ten-decimal text that MakeNamedScale stores.
const NamedScale Plan{"Plan", "100.0000000000", "2.5000000000", "m"};
const NamedScale Map{"Karte", "254.0000000000", "1.0000000000", "km"};
const NamedScale Detail{"Detail", "10.0000000000", "1.0000000000", "mm"};

} // namespace

// The command runs the real modal dialog; the user's part is played from
// inside its event loop.
class NumerischTest : public ScaleDialogTest {
protected:
    std::optional<ScaleDialogValues> Run(bool showScaleLine,
                                         const std::function<void(TmassstabForm&)>& user) {
        bool played = false;
        // The timer fires only once exec's loop runs, so user acts on the shown dialog; with the
        // dialog as context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, dialog.get(), [&] {
            played = true;
            user(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                // done(0) ends exec as a rejection, so a forgotten close cannot hang the test.
                dialog->done(0);
            }
        });
        const std::optional<ScaleDialogValues> values =
            RunNumerisch(*dialog, scale, showScaleLine,
                         [](QDialog& d) { return d.exec() == QDialog::Accepted; });
        EXPECT_TRUE(played);
        EXPECT_FALSE(dialog->isVisible());
        return values;
    }

    OptionsData FileContent() const {
        // Language -1 marks a file that was never read into this value.
        OptionsData read{-1, {}};
        EXPECT_TRUE(ReadOptionsFile(GetProgramDir(false) + QStringLiteral("options.dat"), read));
        return read;
    }

    Scale scale;
};

TEST_F(NumerischTest, CloseBoxOrEscapeLeaveTheScaleAsItWasAndOkTakesItAsShown) {
    scale = {2.123456, 3.00004, QStringLiteral("km")};
    EXPECT_FALSE(Run(true, [](TmassstabForm& form) {
        form.entsprichted->setValue(9);
        form.CheckBox1->setChecked(false);
        form.close();
    }));
    EXPECT_FALSE(Run(true, [](TmassstabForm& form) {
        form.EinheitEd->setEditText(QStringLiteral("m"));
        QTest::keyClick(&form, Qt::Key_Escape);
    }));
    EXPECT_EQ(scale.mas1, 2.123456);
    EXPECT_EQ(scale.mas2, 3.00004);
    EXPECT_EQ(scale.einh, QStringLiteral("km"));

    const auto values = Run(true, [](TmassstabForm& form) { form.BitBtn1->click(); });
    ASSERT_TRUE(values);
    // The fields hold four decimals, so 2.123456 is taken as 2.1235 and 3.00004 as 3.0000.
    EXPECT_EQ(scale.mas1, 2.1235);
    EXPECT_EQ(scale.mas2, 3.0);
    EXPECT_TRUE(values->showScaleLine);
}

TEST_F(NumerischTest, GraphicalCalibrationTakesTheEnteredLengthAndUnit) {
    // The scale tool has put the line's length into both numbers.
    scale = {123.456789, 123.456789, QStringLiteral("Pixel")};
    Run(true, [](TmassstabForm& form) {
        // 123.456789 is shown with four decimals as 123.4568, and that shown value is what OK
        // takes.
        EXPECT_EQ(form.Values().pixel, 123.4568);
        EXPECT_EQ(form.Values().wert, 123.4568);
        form.entsprichted->setValue(50);
        form.EinheitEd->setEditText(QStringLiteral("cm"));
        form.BitBtn1->click();
    });
    EXPECT_EQ(scale.mas1, 123.4568);
    EXPECT_EQ(scale.mas2, 50.0);
    EXPECT_EQ(scale.einh, QStringLiteral("cm"));
}

TEST_F(NumerischTest, ZeroPixelsBecomeOneAndTheCheckMarkFollowsTheDialog) {
    scale = {10, 20, QStringLiteral("m")};
    const auto values = Run(true, [](TmassstabForm& form) {
        EXPECT_TRUE(form.CheckBox1->isChecked());
        // Zero pixels are taken as 1, and the untouched value 20 is kept.
        form.PixelEd->setValue(0);
        form.CheckBox1->setChecked(false);
        form.BitBtn1->click();
    });
    EXPECT_EQ(scale.mas1, 1.0);
    EXPECT_EQ(scale.mas2, 20.0);
    ASSERT_TRUE(values);
    EXPECT_FALSE(values->showScaleLine);

    // The dialog opens with the check mark it is given.
    Run(false, [](TmassstabForm& form) {
        EXPECT_FALSE(form.CheckBox1->isChecked());
        form.close();
    });
}

TEST_F(NumerischTest, EveryRunWritesTheLanguageAndTheNamedScales) {
    SetCurrentLanguage(1);
    Run(true, [](TmassstabForm& form) {
        for (const NamedScale& row : {Plan, Map, Detail}) {
            form.NameEd->setText(row.name);
            form.PixelEd->setValue(row.pixel.toDouble());
            form.entsprichted->setValue(row.wert.toDouble());
            form.EinheitEd->setEditText(row.einheit);
            // Each click adds the entered row, and the file later holds the rows in this order.
            form.BitBtn2->click();
        }
        form.BitBtn1->click();
    });
    OptionsData written = FileContent();
    EXPECT_EQ(written.language, 1);
    EXPECT_EQ(written.scales, (std::vector<NamedScale>{Plan, Map, Detail}));

    // Another run writes again, even when nothing changed.
    SetCurrentLanguage(2);
    // Closed without OK, the run still writes the file, now with language 2 and the same three
    // rows.
    Run(true, [](TmassstabForm& form) { form.close(); });
    written = FileContent();
    EXPECT_EQ(written.language, 2);
    EXPECT_EQ(written.scales.size(), 3u);
}

TEST_F(NumerischTest, ScalesStoredComeBackInOrderAfterARestart) {
    dialog->SetNamedScales({Plan, Map, Detail});
    SetCurrentLanguage(1);
    ASSERT_TRUE(SaveOptionsFromDialog(*dialog));

    // The next start: a fresh dialog, German until the first show takes the
    // language read.
    SetCurrentLanguage(0);
    // Loading fills the fresh dialog's list and returns the language it read.
    dialog = std::make_unique<TmassstabForm>();
    EXPECT_EQ(LoadOptionsIntoDialog(*dialog), 1);
    EXPECT_EQ(dialog->NamedScales(), (std::vector<NamedScale>{Plan, Map, Detail}));

    Run(true, [this](TmassstabForm& form) {
        Select(1);
        // Row 1 is the map: BitBtn3 puts its values into the fields and OK takes 254 pixels to 1
        // km.
        form.BitBtn3->click();
        form.BitBtn1->click();
    });
    EXPECT_EQ(scale.mas1, 254.0);
    EXPECT_EQ(scale.mas2, 1.0);
    EXPECT_EQ(scale.einh, QStringLiteral("km"));
    // Recalling and taking the row raised no message box.
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(NumerischTest, LoadingWithoutAFileKeepsTheListAndGivesGerman) {
    dialog->SetNamedScales({Plan});
    // Without an options file the list stays as it was set and the language returned is 0.
    EXPECT_EQ(LoadOptionsIntoDialog(*dialog), 0);
    EXPECT_EQ(dialog->NamedScales(), std::vector<NamedScale>{Plan});

    // A file with no scales empties the list.
    ASSERT_TRUE(SaveOptions({5, {}}));
    EXPECT_EQ(LoadOptionsIntoDialog(*dialog), 5);
    EXPECT_TRUE(dialog->NamedScales().empty());
}
