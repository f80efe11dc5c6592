/*
 * Drives the scale dialog built by the ScaleDialogTest fixture, which provides the dialog, a
 * recording of the message prompts, and the helpers Shown, Type and Select. Fill puts a scale into
 * the fields and Values reads them back, rounded to the decimals chosen in KommaEd. BitBtn2 stores
 * the fields as a list row and BitBtn3 recalls the selected row; BitBtn4 deletes it. Both the
 * buttons' click() and their slot methods are used, and the tests expect the same result from
 * either.
 */
#include "scale_dialog_fixture.h"

#include "i18n/message_catalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Expected list rows: numbers are kept as text with ten decimals, so comparisons are of exact
// strings.
const NamedScale Plan{"Plan", "100.0000000000", "2.5000000000", "m"};
const NamedScale Map{"Karte", "254.0000000000", "1.0000000000", "km"};

} // namespace

TEST_F(ScaleDialogTest, StartsWithTheUnitsListFourDecimalsAndTheListColumns) {
    QStringList units;
    for (int i = 0; i < dialog->EinheitEd->count(); ++i)
        units << dialog->EinheitEd->itemText(i);
    EXPECT_EQ(units, QStringList({"mm", "cm", "dm", "m", "km", "Fuß", "Yard", "Inch", "Meilen",
                                  "Seemeilen", "µm", "nm", "pm"}));
    EXPECT_TRUE(dialog->EinheitEd->isEditable());
    EXPECT_EQ(dialog->EinheitEd->currentText(), QStringLiteral("mm"));

    // The decimals field allows 0 to 20 and starts at 4; both number fields follow it.
    EXPECT_EQ(dialog->KommaEd->minimum(), 0);
    EXPECT_EQ(dialog->KommaEd->maximum(), 20);
    EXPECT_EQ(dialog->KommaEd->value(), 4);
    EXPECT_EQ(dialog->PixelEd->decimals(), 4);
    EXPECT_EQ(dialog->entsprichted->decimals(), 4);

    const char* titles[] = {"Name", "Pixel", "Wert", "Einheit"};
    const int widths[] = {100, 100, 100, 90};
    ASSERT_EQ(dialog->ListView1->columnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(dialog->ListView1->headerItem()->text(c), QString::fromUtf8(titles[c]));
        EXPECT_EQ(dialog->ListView1->columnWidth(c), widths[c]);
    }
}

TEST_F(ScaleDialogTest, FieldsShowAndGiveTheValuesRoundedToTheirDecimals) {
    // The graphical calibration of a 123.456789-pixel line.
    dialog->Fill({123.456789, 123.456789, QStringLiteral("Pixel")}, true);
    EXPECT_EQ(Shown(dialog->PixelEd), QStringLiteral("123.4568"));
    EXPECT_EQ(Shown(dialog->entsprichted), QStringLiteral("123.4568"));
    EXPECT_EQ(dialog->EinheitEd->currentText(), QStringLiteral("Pixel"));
    EXPECT_TRUE(dialog->CheckBox1->isChecked());

    dialog->entsprichted->setValue(50);
    dialog->EinheitEd->setEditText(QStringLiteral("cm"));
    dialog->CheckBox1->setChecked(false);
    const ScaleDialogValues values = dialog->Values();
    // Values returns the rounded value the field shows (123.4568), not the 123.456789 that was
    // filled in.
    EXPECT_EQ(values.pixel, 123.4568);
    EXPECT_EQ(values.wert, 50.0);
    EXPECT_EQ(values.einheit, QStringLiteral("cm"));
    EXPECT_FALSE(values.showScaleLine);

    // What the user typed is what is taken; text that is no number reads as 0.
    Type(dialog->PixelEd, QStringLiteral(" 2.75"));
    Type(dialog->entsprichted, QStringLiteral("zwei"));
    EXPECT_EQ(dialog->Values().pixel, 2.75);
    EXPECT_EQ(dialog->Values().wert, 0.0);
}

TEST_F(ScaleDialogTest, DecimalsFieldRewritesBothNumbers) {
    dialog->Fill({123.456789, 2.5, QStringLiteral("m")}, true);
    // With 0 decimals, 123.456789 shows as 123 and 2.5 rounds up to 3; Values returns the same
    // rounded numbers.
    dialog->KommaEd->setValue(0);
    EXPECT_EQ(Shown(dialog->PixelEd), QStringLiteral("123"));
    EXPECT_EQ(Shown(dialog->entsprichted), QStringLiteral("3"));
    EXPECT_EQ(dialog->Values().pixel, 123.0);
    EXPECT_EQ(dialog->Values().wert, 3.0);

    // The digits dropped are gone: more decimals show the rounded value.
    dialog->KommaEd->setValue(2);
    EXPECT_EQ(Shown(dialog->PixelEd), QStringLiteral("123.00"));
    EXPECT_EQ(dialog->entsprichted->decimals(), 2);
}

// BitBtn2 appends a row each time, whether called through click() or directly, and never prompts.
// A repeated name gives a second, separate row.
TEST_F(ScaleDialogTest, StoreAppendsRowsInOrderWithTenDecimals) {
    dialog->NameEd->setText(QStringLiteral("Plan"));
    dialog->Fill({100, 2.5, QStringLiteral("m")}, true);
    dialog->BitBtn2->click();
    dialog->NameEd->setText(QStringLiteral("Karte"));
    dialog->Fill({254, 1, QStringLiteral("km")}, true);
    dialog->BitBtn2Click();
    // Names need not be unique.
    dialog->NameEd->setText(QStringLiteral("Plan"));
    dialog->Fill({100, 2.5, QStringLiteral("m")}, true);
    dialog->BitBtn2Click();
    EXPECT_EQ(dialog->NamedScales(), (std::vector<NamedScale>{Plan, Map, Plan}));
    EXPECT_EQ(dialog->ListView1->topLevelItem(0)->text(1), QStringLiteral("100.0000000000"));
    EXPECT_TRUE(prompts.shown.empty());
}

// At one decimal, 12.345 shows as 12.3 and 0.06 as 0.1; these shown values are what is stored,
// written with ten decimals. The name is empty because NameEd was never set.
TEST_F(ScaleDialogTest, StoredValuesAreTheValuesAsShown) {
    dialog->KommaEd->setValue(1);
    dialog->Fill({12.345, 0.06, QStringLiteral("mm")}, true);
    dialog->BitBtn2Click();
    EXPECT_EQ(dialog->NamedScales().front(),
              (NamedScale{"", "12.3000000000", "0.1000000000", "mm"}));
}

// Recall writes the row's numbers with the decimals in effect at the time (2 here), so
// "100.0000000000" shows as 100.00.
TEST_F(ScaleDialogTest, RecallSetsTheFieldsWithTheCurrentDecimals) {
    dialog->SetNamedScales({Map, Plan});
    dialog->KommaEd->setValue(2);
    Select(1);
    dialog->BitBtn3->click();
    EXPECT_EQ(dialog->NameEd->text(), QStringLiteral("Plan"));
    EXPECT_EQ(Shown(dialog->PixelEd), QStringLiteral("100.00"));
    EXPECT_EQ(Shown(dialog->entsprichted), QStringLiteral("2.50"));
    EXPECT_EQ(dialog->EinheitEd->currentText(), QStringLiteral("m"));
    EXPECT_TRUE(prompts.shown.empty());
    // Recalling changes nothing in the list.
    EXPECT_EQ(dialog->NamedScales(), (std::vector<NamedScale>{Map, Plan}));
}

// Recall sets the name first, then the numbers in order, and stops at the first one that cannot be
// read, with no message. Row 0 has a readable pixel value (7.5), so only the value and the unit
// keep their old contents. Row 1 has an empty pixel entry, so both numbers keep what row 0 left.
TEST_F(ScaleDialogTest, RecallStopsSilentlyAtAnUnreadableNumber) {
    dialog->SetNamedScales({{"Bad value", "7.5", "x", "cm"}, {"Bad pixel", "", "3", "dm"}});
    dialog->Fill({1, 2, QStringLiteral("mm")}, true);

    Select(0);
    dialog->BitBtn3Click();
    EXPECT_EQ(dialog->NameEd->text(), QStringLiteral("Bad value"));
    EXPECT_EQ(Shown(dialog->PixelEd), QStringLiteral("7.5000"));
    EXPECT_EQ(Shown(dialog->entsprichted), QStringLiteral("2.0000"));
    EXPECT_EQ(dialog->EinheitEd->currentText(), QStringLiteral("mm"));

    Select(1);
    dialog->BitBtn3Click();
    EXPECT_EQ(dialog->NameEd->text(), QStringLiteral("Bad pixel"));
    EXPECT_EQ(Shown(dialog->PixelEd), QStringLiteral("7.5000"));
    EXPECT_EQ(Shown(dialog->entsprichted), QStringLiteral("2.0000"));
    EXPECT_EQ(dialog->EinheitEd->currentText(), QStringLiteral("mm"));
    EXPECT_TRUE(prompts.shown.empty());
}

// With no row selected, both recall and delete show message 29 as an error with an OK button and
// no caption. The fields and the list stay unchanged.
TEST_F(ScaleDialogTest, RecallOrDeleteWithoutASelectionComplainsAndChangesNothing) {
    dialog->SetNamedScales({Plan, Map});
    dialog->NameEd->setText(QStringLiteral("eigener"));
    dialog->Fill({3, 4, QStringLiteral("dm")}, false);
    dialog->BitBtn3->click();
    dialog->BitBtn4->click();

    ASSERT_EQ(prompts.shown.size(), 2u);
    for (const RecordingPrompts::Shown& shown : prompts.shown) {
        EXPECT_EQ(shown.text,
                  QStringLiteral("Sie müssen zuerst einen Eintrag aus der Liste auswählen."));
        EXPECT_EQ(shown.text, GetMessageText(29));
        EXPECT_TRUE(shown.caption.isEmpty());
        EXPECT_EQ(shown.icon, MessageIcon::Error);
        EXPECT_EQ(shown.buttons, MessageButtons::Ok);
    }
    EXPECT_EQ(dialog->NameEd->text(), QStringLiteral("eigener"));
    EXPECT_EQ(dialog->Values().pixel, 3.0);
    EXPECT_EQ(dialog->Values().wert, 4.0);
    EXPECT_EQ(dialog->Values().einheit, QStringLiteral("dm"));
    EXPECT_EQ(dialog->NamedScales(), (std::vector<NamedScale>{Plan, Map}));
}

// After a delete no row is selected, so a second delete shows the message and removes nothing.
TEST_F(ScaleDialogTest, DeleteRemovesOnlyTheSelectedRow) {
    dialog->SetNamedScales({Plan, Map, Plan});
    Select(1);
    dialog->BitBtn4->click();
    EXPECT_EQ(dialog->NamedScales(), (std::vector<NamedScale>{Plan, Plan}));
    EXPECT_TRUE(prompts.shown.empty());
    // No neighbour takes over the selection: a second "Löschen" asks for one.
    dialog->BitBtn4Click();
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(dialog->NamedScales().size(), 2u);
}

// Real key events need an active window. The check is that typing "m" stays "m" instead of being
// completed to another entry of the list, and that a further character is simply appended.
TEST_F(ScaleDialogTest, TypedUnitIsTakenAsTypedWithoutCompletion) {
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->EinheitEd->setFocus();
    dialog->EinheitEd->lineEdit()->selectAll();
    QTest::keyClicks(dialog->EinheitEd->lineEdit(), QStringLiteral("m"));
    EXPECT_EQ(dialog->Values().einheit, QStringLiteral("m"));
    QTest::keyClicks(dialog->EinheitEd->lineEdit(), QStringLiteral("²"));
    EXPECT_EQ(dialog->Values().einheit, QStringLiteral("m²"));
}
