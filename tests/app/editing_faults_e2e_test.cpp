// Editing mishaps found by trying the program as a new user would, each
// played through the real window.
#include "window_fixture.h"

#include "app/paint_box.h"
#include "core/owned_text.h"
#include "editor/label_dialogs.h"
#include "editor/massstab_form.h"
#include "editor/shown_number_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

class EditingFaultsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        AnswerLabels(QStringLiteral("Raum"));
    }
    void Choose(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    TDocument& Doc() { return Main().document; }

    // Label dialogs are confirmed with text and counted, with the text they
    // were opened with; every other dialog is left unconfirmed.
    void AnswerLabels(const QString& text) {
        dialogs.onRun = [this, text](QDialog& dialog) {
            auto* label = dynamic_cast<TBezeichnungForm*>(&dialog);
            if (!label)
                return false;
            labelInitials << label->Edit1->text();
            label->Edit1->setText(text);
            return true;
        };
    }

    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(Main().PaintBox1, button, Qt::NoModifier, QPoint(x, y));
    }
    void Release(int x, int y) {
        QTest::mouseRelease(Main().PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
    // A movement with the left button held (QTest::mouseMove carries none).
    void MoveHeld(int x, int y, Qt::MouseButtons held = Qt::LeftButton) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y),
                         Main().PaintBox1->mapToGlobal(QPointF(x, y)), Qt::NoButton, held,
                         Qt::NoModifier);
        QApplication::sendEvent(Main().PaintBox1, &move);
    }
    void Rectangle(int x1, int y1, int x2, int y2) {
        Choose(Main().RectBtn);
        Click(x1, y1), Click(x2, y2);
    }

    QStringList labelInitials;
};

TEST_F(EditingFaultsTest, DeleteDuringAMoveEndsTheMove) {
    Rectangle(50, 50, 100, 100);
    Rectangle(200, 50, 250, 100);
    Choose(Main().ZeigerBtn);
    Press(75, 50); // on the first rectangle's top side
    MoveHeld(85, 60);
    QTest::keyClick(&Main(), Qt::Key_Delete);
    ASSERT_EQ(Doc().count(), 1u);
    // The rectangle that took the deleted one's index stays where it is.
    MoveHeld(120, 90);
    Release(120, 90);
    EXPECT_DOUBLE_EQ(Doc()[0].x1, 200);
    EXPECT_DOUBLE_EQ(Doc()[0].y1, 50);
    EXPECT_FALSE(Doc()[0].selected);
}

TEST_F(EditingFaultsTest, PasteAndNewEndAHandleDragAndAPan) {
    Rectangle(50, 50, 100, 100);
    Choose(Main().ZeigerBtn);
    Click(75, 50); // selects it
    Main().Kopieren1->trigger();
    Press(100, 100); // catches the corner handle
    MoveHeld(110, 120);
    Main().Einfgen1->trigger();
    MoveHeld(150, 150);
    Release(150, 150);
    EXPECT_DOUBLE_EQ(Doc()[0].x2, 110); // where the drag had it when the paste came
    EXPECT_DOUBLE_EQ(Doc()[0].y2, 120);

    Choose(Main().HandBtn);
    Press(300, 300);
    MoveHeld(310, 300);
    messages.answer = MessageAnswer::No; // not to be saved: start anew
    Main().Neu1->trigger();
    ASSERT_EQ(Doc().count(), 0u);
    MoveHeld(400, 300);
    EXPECT_EQ(Main().HorizontalScroll(), -10);
}

TEST_F(EditingFaultsTest, RightPressDuringADragEndsItAndAsksNothing) {
    Rectangle(50, 50, 100, 100);
    ASSERT_EQ(labelInitials.size(), 1);
    Choose(Main().ZeigerBtn);
    Press(75, 50);
    MoveHeld(95, 60);
    // The right press comes while the left button is held; a real prompt
    // would swallow the left release, so none is sent.
    Press(95, 60, Qt::RightButton);
    EXPECT_EQ(labelInitials.size(), 1); // nothing finished: no prompt
    EXPECT_DOUBLE_EQ(Doc()[0].x1, 70);  // dropped where it was shown
    EXPECT_DOUBLE_EQ(Doc()[0].y1, 60);
    // No button held now: the element does not follow, and a click elsewhere
    // does not drop it there.
    QTest::mouseMove(Main().PaintBox1, QPoint(300, 300));
    Click(300, 300);
    EXPECT_DOUBLE_EQ(Doc()[0].x1, 70);
    EXPECT_DOUBLE_EQ(Doc()[0].y1, 60);
}

TEST_F(EditingFaultsTest, RightPressDuringAHandleDragWithAGesturePendingLabelsTheGesture) {
    Rectangle(50, 50, 100, 100);
    Choose(Main().StreckeBtn);
    Click(300, 50), Click(350, 50); // a path in progress, the last element
    Choose(Main().ZeigerBtn);
    Click(75, 50); // selects the rectangle
    Press(100, 100);
    MoveHeld(120, 110);
    AnswerLabels(QStringLiteral("Weg"));
    Press(120, 110, Qt::RightButton);
    EXPECT_EQ(TextView(Doc()[0].name), QStringLiteral("Raum"));
    EXPECT_EQ(TextView(Doc()[1].name), QStringLiteral("Weg"));
    MoveHeld(200, 200);
    EXPECT_DOUBLE_EQ(Doc()[0].x2, 120); // the drag ended at the right press
}

TEST_F(EditingFaultsTest, PolygonRightPressClosesOnlyAPolygonInProgress) {
    Choose(Main().StreckeBtn);
    Click(50, 50), Click(150, 50), Click(150, 150), Click(0, 0, Qt::RightButton);
    ASSERT_EQ(VertexCount(Doc()[0]), 3u);
    Choose(Main().PolygonBtn);
    Click(0, 0, Qt::RightButton);
    Click(10, 10, Qt::RightButton);
    EXPECT_EQ(VertexCount(Doc()[0]), 3u);

    Click(200, 200), Click(300, 200), Click(300, 300), Click(200, 300);
    Click(0, 0, Qt::RightButton);
    ASSERT_EQ(Doc().count(), 2u);
    EXPECT_EQ(VertexCount(Doc()[1]), 5u);
    Click(0, 0, Qt::RightButton); // finished already: no sixth vertex
    EXPECT_EQ(VertexCount(Doc()[1]), 5u);
}

TEST_F(EditingFaultsTest, CancelledCalibrationKeepsTheScaleAndTheOldScaleLine) {
    const auto labels = dialogs.onRun;
    bool confirm = true;
    dialogs.onRun = [&](QDialog& dialog) {
        if (auto* form = dynamic_cast<TmassstabForm*>(&dialog)) {
            form->entsprichted->setValue(5);
            form->EinheitEd->setEditText(QStringLiteral("m"));
            form->CheckBox1->setChecked(confirm);
            return confirm;
        }
        return labels(dialog);
    };
    Main().Grafisch1->trigger();
    Click(100, 300), Click(300, 300); // 200 pixels are 5 m
    ASSERT_DOUBLE_EQ(Main().scale.mas1, 200);
    ASSERT_DOUBLE_EQ(Main().scale.mas2, 5);
    ASSERT_TRUE(Main().Anzeigen1->isChecked()); // confirmed with the box ticked

    confirm = false; // Escape or the close box
    Main().Grafisch1->trigger();
    Click(50, 100), Click(350, 100);
    EXPECT_DOUBLE_EQ(Main().scale.mas1, 200);
    EXPECT_DOUBLE_EQ(Main().scale.mas2, 5);
    EXPECT_EQ(Main().scale.einh, QStringLiteral("m"));
    EXPECT_TRUE(Main().Anzeigen1->isChecked());
    ASSERT_EQ(Doc().count(), 1u);
    EXPECT_EQ(Doc()[0].typ, elMassstab);
    EXPECT_DOUBLE_EQ(Doc()[0].x1, 100);
    EXPECT_DOUBLE_EQ(Doc()[0].x2, 300);

    Main().Numerisch1->trigger();
    EXPECT_DOUBLE_EQ(Main().scale.mas2, 5);
    EXPECT_EQ(Main().scale.einh, QStringLiteral("m"));
    EXPECT_TRUE(Main().Anzeigen1->isChecked());
}

TEST_F(EditingFaultsTest, RightPressAsksOnlyAfterAMeasurementAndKeepsTheLabel) {
    Rectangle(50, 50, 100, 100);
    ASSERT_EQ(TextView(Doc()[0].name), QStringLiteral("Raum"));
    AnswerLabels(QString()); // Enter on whatever the field shows
    labelInitials.clear();
    for (QToolButton* tool : {Main().ZeigerBtn, Main().RectBtn, Main().PolygonBtn}) {
        Choose(tool);
        Click(400, 400, Qt::RightButton);
    }
    EXPECT_TRUE(labelInitials.isEmpty());
    EXPECT_EQ(TextView(Doc()[0].name), QStringLiteral("Raum"));

    // A right press that finishes a path asks, for the path.
    Choose(Main().StreckeBtn);
    Click(200, 200), Click(250, 200), Click(0, 0, Qt::RightButton);
    EXPECT_EQ(labelInitials, QStringList{QString()});
    EXPECT_EQ(TextView(Doc()[0].name), QStringLiteral("Raum"));
}

} // namespace
