/*
 * End-to-end tests of measuring in the main window: a tool button is pressed, clicks on the
 * picture surface create an element in the document, and the test reads the element's fields, the
 * results list or the scale. MeasuringTest adds helpers: Choose presses a tool button, Doc and
 * Last give the document and its newest element, and AnswerLabels installs a dialog callback for
 * the label and inclination dialogs that tools open after a measurement. Other dialogs are
 * answered by callbacks set in the tests themselves. Stop and Start restart the program to check
 * what is kept between runs.
 */
#include "window_fixture.h"

#include "app/number_spin.h"
#include "app/paint_box.h"
#include "core/owned_text.h"
#include "document/results_model.h"
#include "editor/label_dialogs.h"
#include "editor/massstab_form.h"
#include "editor/shown_number_edit.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

class MeasuringTest : public WindowTest {
protected:
    void Choose(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    TDocument& Doc() { return Main().document; }
    // Valid only while the document holds at least one element.
    Telemente& Last() { return Doc()[Doc().count() - 1]; }

    // Answers the label dialog with text (std::nullopt: closed unconfirmed)
    // and the inclination dialog with degrees.
    void AnswerLabels(std::optional<QString> text, double inclination = 0) {
        // text and inclination are captured by value so the callback still works after
        // AnswerLabels returns. Any other dialog is cancelled.
        dialogs.onRun = [text, inclination](QDialog& dialog) {
            if (auto* label = dynamic_cast<TBezeichnungForm*>(&dialog)) {
                if (!text)
                    return false;
                label->Edit1->setText(*text);
                return true;
            }
            if (auto* incline = dynamic_cast<TNeigungForm*>(&dialog)) {
                incline->neiged->setValue(inclination);
                return true;
            }
            return false;
        };
    }
};

// The press sequences checked here: dimensions take two ends and then a label position, rectangle
// and circle take two clicks, and angle takes three. Polyline and polygon collect left clicks
// until a right click ends them, and text takes one click. The angle's points meet at a right
// angle at (250, 100). The polygon's 80 by 80 square has area 6400 and stores 5 vertices for 4
// clicks.
TEST_F(MeasuringTest, EveryToolCreatesItsElementWithItsPressSequence) {
    AnswerLabels(QStringLiteral("L"), 45);
    Choose(Main().DimensionBtn);
    // The comma operator runs the clicks from left to right.
    Click(10, 10), Click(110, 10), Click(60, 0);
    ASSERT_EQ(Doc().count(), 1u);
    EXPECT_EQ(Last().typ, elDimension);
    EXPECT_EQ(TextView(Last().name), QStringLiteral("L"));

    Choose(Main().SchraegBtn);
    Click(10, 50), Click(110, 50), Click(60, 40);
    EXPECT_EQ(Last().typ, elDimension);
    EXPECT_DOUBLE_EQ(Last().x4, 45);

    Choose(Main().RectBtn);
    Click(10, 100), Click(60, 150);
    EXPECT_EQ(Last().typ, elRect);

    Choose(Main().CircleBtn);
    Click(100, 100), Click(160, 140);
    EXPECT_EQ(Last().typ, elCircle);

    Choose(Main().AngleBtn);
    Click(200, 100), Click(250, 100), Click(250, 50);
    EXPECT_EQ(Last().typ, elAngle);
    EXPECT_NEAR(Last().winkel, 90, 1e-9);

    Choose(Main().StreckeBtn);
    Click(300, 10), Click(350, 10), Click(350, 60), Click(0, 0, Qt::RightButton);
    EXPECT_EQ(Last().typ, elStrecke);
    EXPECT_EQ(VertexCount(Last()), 3u);

    Choose(Main().PolygonBtn);
    Click(300, 100), Click(380, 100), Click(380, 180), Click(300, 180),
        Click(0, 0, Qt::RightButton);
    EXPECT_EQ(Last().typ, elPolygon);
    EXPECT_EQ(VertexCount(Last()), 5u);
    EXPECT_DOUBLE_EQ(Last().flaeche, 6400);

    Choose(Main().TextBtn);
    Click(20, 250);
    EXPECT_EQ(Last().typ, elText);
    EXPECT_DOUBLE_EQ(Last().x1, 20);

    EXPECT_EQ(Doc().count(), 8u);
    // Every kind but the text label has a row in the results list.
    EXPECT_EQ(Main().results->rowCount(), 7);
}

// Both clicks carry the Ctrl modifier either way, so only the key event tells left from right.
// With left Ctrl, from (10, 10) towards (70, 30) the shorter side of 20 wins, giving the corner
// (30, 30). With right Ctrl the corner stays where it was clicked.
TEST_F(MeasuringTest, LeftCtrlMakesASquareRightCtrlNeither) {
    AnswerLabels(std::nullopt);
    Choose(Main().RectBtn);
    KeyCtrl(true, true);
    Click(10, 10, Qt::LeftButton, Qt::ControlModifier),
        Click(70, 30, Qt::LeftButton, Qt::ControlModifier);
    KeyCtrl(false, true);
    EXPECT_DOUBLE_EQ(Last().x2, 30);
    EXPECT_DOUBLE_EQ(Last().y2, 30);
    EXPECT_EQ(Last().name, nullptr); // the label dialog was not confirmed

    KeyCtrl(true, false);
    Click(100, 10, Qt::LeftButton, Qt::ControlModifier),
        Click(160, 31, Qt::LeftButton, Qt::ControlModifier);
    KeyCtrl(false, false);
    EXPECT_DOUBLE_EQ(Last().x2, 160);
    EXPECT_DOUBLE_EQ(Last().y2, 31);
}

// With the option on, the pointer is chosen again after the polygon. Confirming an empty label
// stores an empty text rather than none. Three clicks give 4 vertices here, one more than clicked.
// After copy, delete and paste at zoom 200, the copy starts at (105, 105) instead of (100, 100).
TEST_F(MeasuringTest, PointerOptionAndEditCommandsThroughTheMenus) {
    AnswerLabels(QString());
    Main().NachMessungwiederdenZeigerauswhlen1->trigger();
    Choose(Main().PolygonBtn);
    Click(100, 100), Click(200, 100), Click(200, 200), Click(0, 0, Qt::RightButton);
    EXPECT_TRUE(Main().ZeigerBtn->isChecked());
    ASSERT_NE(Last().name, nullptr); // confirmed empty
    EXPECT_TRUE(TextView(Last().name).isEmpty());

    Click(150, 100); // on the first side
    ASSERT_TRUE(Last().selected);
    Main().Kopieren1->trigger();
    QTest::keyClick(&Main(), Qt::Key_Delete);
    ASSERT_EQ(Doc().count(), 0u);
    Main().zoomed->setValue(200);
    Main().Einfgen1->trigger();
    ASSERT_EQ(Doc().count(), 1u);
    EXPECT_DOUBLE_EQ(VertexAt(Last(), 0).x, 105);
    EXPECT_DOUBLE_EQ(VertexAt(Last(), 0).y, 105);
    EXPECT_EQ(VertexCount(Last()), 4u);
}

// Dragging the first vertex to (90, 80) also moves vertex 3, which repeats it and so gets y 80 as
// well. A hand drag of +30, +20 gives scroll offsets of -30, -20.
TEST_F(MeasuringTest, DraggingAVertexAndPanningWithTheHand) {
    AnswerLabels(std::nullopt);
    Choose(Main().PolygonBtn);
    Click(100, 100), Click(200, 100), Click(200, 200), Click(0, 0, Qt::RightButton);
    Choose(Main().ZeigerBtn);
    Click(150, 100);
    DragOnSurface(100, 100, 90, 80);
    EXPECT_DOUBLE_EQ(VertexAt(Last(), 0).x, 90);
    EXPECT_DOUBLE_EQ(VertexAt(Last(), 3).y, 80);

    Choose(Main().HandBtn);
    DragOnSurface(300, 300, 330, 320);
    EXPECT_EQ(Main().HorizontalScroll(), -30);
    EXPECT_EQ(Main().VerticalScroll(), -20);
}

TEST_F(MeasuringTest, GraphicalCalibrationShowsEveryValueInTheNewUnit) {
    AnswerLabels(std::nullopt);
    int scaleDialogs = 0;
    // The earlier label callback is kept so that dialogs other than the scale form are still
    // answered by it.
    const auto labels = dialogs.onRun;
    dialogs.onRun = [&](QDialog& dialog) {
        if (auto* form = dynamic_cast<TmassstabForm*>(&dialog)) {
            ++scaleDialogs;
            EXPECT_DOUBLE_EQ(form->Values().pixel, 200);
            form->entsprichted->setValue(5);
            form->EinheitEd->setCurrentText(QStringLiteral("m"));
            return true;
        }
        return labels(dialog);
    };
    Main().Grafisch1->trigger();
    ASSERT_TRUE(Main().massstabBtn->isChecked());
    // 200 pixels are set to equal 5 m, that is 40 pixels per metre. The later dimension spans 80
    // pixels, so it measures 2.0 and is listed as "2.00" with two decimals.
    Click(100, 300), Click(300, 300);
    EXPECT_EQ(scaleDialogs, 1);
    EXPECT_DOUBLE_EQ(Main().scale.mas1, 200);
    EXPECT_DOUBLE_EQ(Main().scale.mas2, 5);
    EXPECT_EQ(Main().scale.einh, QStringLiteral("m"));

    Choose(Main().DimensionBtn);
    Click(10, 10), Click(90, 10), Click(50, 30); // QTest takes (0, 0) for the centre
    EXPECT_DOUBLE_EQ(Last().lang, 2.0);
    const ResultsModel& results = *Main().results;
    bool listed = false;
    for (int row = 0; row < results.rowCount(); ++row)
        listed |= results.CellText(row, kColumnLaenge).contains(QStringLiteral("2.00"));
    EXPECT_TRUE(listed);
}

TEST_F(MeasuringTest, NamedScalesComeBackInOrderAfterARestart) {
    dialogs.onRun = [](QDialog& dialog) {
        auto* form = dynamic_cast<TmassstabForm*>(&dialog);
        if (!form)
            return false;
        // Each name typed and followed by BitBtn2Click adds one named scale. The two come back
        // after the restart in the same order and equal field by field.
        for (const char* name : {"Plan A", "Plan B"}) {
            form->NameEd->setText(QString::fromLatin1(name));
            form->BitBtn2Click();
        }
        return true;
    };
    Main().Numerisch1->trigger();
    const std::vector<NamedScale> stored = windows->massstabForm->NamedScales();
    ASSERT_EQ(stored.size(), 2u);

    Stop();
    Start();
    const std::vector<NamedScale> recalled = windows->massstabForm->NamedScales();
    ASSERT_EQ(recalled.size(), 2u);
    EXPECT_EQ(recalled[0].name, QStringLiteral("Plan A"));
    EXPECT_EQ(recalled[1].name, QStringLiteral("Plan B"));
    EXPECT_EQ(recalled, stored);
}

} // namespace
