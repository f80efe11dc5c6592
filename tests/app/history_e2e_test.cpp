// Undo and redo, nudging, guidance, the surface's keys and the loupe through
// the real window.
#include "window_fixture.h"

#include "app/loupe.h"
#include "app/number_spin.h"
#include "app/paint_box.h"
#include "editor/massstab_form.h"
#include "editor/shown_number_edit.h"
#include "tests/support/work_print.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

namespace {

// Key goes to the main window, while SurfaceKey first gives the drawing surface focus so the
// surface handles the key itself. Print renders document, scale and picture as one string, so
// whole states can be compared after undo and redo.
class HistoryWindowTest : public WindowTest {
protected:
    void Choose(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&Main(), static_cast<Qt::Key>(key), modifiers);
    }
    void SurfaceKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Main().PaintBox1->setFocus();
        QTest::keyClick(Main().PaintBox1, static_cast<Qt::Key>(key), modifiers);
    }
    std::string Print() {
        return WorkPrint(Main().document, Main().scale, &Main().di).toStdString();
    }
};

TEST_F(HistoryWindowTest, EntriesOnTopOfBearbeitenEnabledOnlyWhenTheyCanAct) {
    QMenu* bearbeiten = Main().menuBar()->findChild<QMenu*>(QStringLiteral("Bearbeiten1"));
    ASSERT_NE(bearbeiten, nullptr);
    // Undo and redo are the first two entries of the Bearbeiten menu, and redo answers to both
    // Ctrl+Y and Ctrl+Shift+Z.
    EXPECT_EQ(bearbeiten->actions().at(0), Main().Rueckgaengig1);
    EXPECT_EQ(bearbeiten->actions().at(1), Main().Wiederholen1);
    EXPECT_EQ(Main().Rueckgaengig1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(Main().Wiederholen1->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    EXPECT_TRUE(
        Main().Wiederholen1->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    EXPECT_FALSE(Main().Rueckgaengig1->isEnabled());
    EXPECT_FALSE(Main().Wiederholen1->isEnabled());

    const std::string empty = Print();
    Choose(Main().RectBtn);
    Click(50, 50), Click(120, 100);
    const std::string drawn = Print();
    EXPECT_TRUE(Main().Rueckgaengig1->isEnabled());
    EXPECT_EQ(Main().Rueckgaengig1->text(), QStringLiteral("Rückgängig: Messung hinzufügen"));
    // Undo must return exactly the empty state and redo exactly the drawn one. Ctrl+Shift+Z redoes
    // too, after which nothing is left to redo.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Print(), empty);
    EXPECT_FALSE(Main().Rueckgaengig1->isEnabled());
    EXPECT_TRUE(Main().Wiederholen1->isEnabled());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Print(), drawn);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Print(), drawn);
    EXPECT_FALSE(Main().Wiederholen1->isEnabled());
}

TEST_F(HistoryWindowTest, ThreeArrowPressesAtZoom200MoveARectangleOneAndAHalfPixels) {
    Choose(Main().RectBtn);
    Click(50, 50), Click(120, 100);
    Main().zoomed->setValue(200);
    Choose(Main().ZeigerBtn);
    const ViewTransform view = Main().View();
    // View converts the picture point to the surface at zoom 200, so the click lands on the
    // rectangle's top side.
    Click(view.ToSurfaceX(85), view.ToSurfaceY(50)); // on its top side: selected
    QTest::mouseMove(Main().PaintBox1, QPoint(400, 400));
    ASSERT_TRUE(Main().document[0].selected);
    const std::string before = Print();
    for (int k = 0; k < 3; ++k)
        SurfaceKey(Qt::Key_Right);
    // Each arrow press moves one surface pixel, which is 100 / 200 = 0.5 picture units at zoom
    // 200, so three presses move x1 from 50 to 51.5.
    EXPECT_DOUBLE_EQ(Main().document[0].x1, 51.5);
    EXPECT_DOUBLE_EQ(Main().document[0].x2, 121.5);
    Main().Rueckgaengig1->trigger();
    // The three presses undo as one step.
    EXPECT_EQ(Print(), before); // one step
    SurfaceKey(Qt::Key_Down, Qt::ShiftModifier);
    // Shift+Down moves 5 picture units, ten surface pixels at this zoom.
    EXPECT_DOUBLE_EQ(Main().document[0].y1, 55);
}

TEST_F(HistoryWindowTest, ScalePictureAndLabelsComeBackByUndo) {
    dialogs.onRun = [](QDialog& dialog) {
        if (auto* form = dynamic_cast<TmassstabForm*>(&dialog)) {
            form->entsprichted->setValue(4);
            return true;
        }
        return false;
    };
    const std::string start = Print();
    Main().Numerisch1->trigger();
    EXPECT_DOUBLE_EQ(Main().scale.mas2, 4);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(TempPath("blue.png")));
    // The picture pointer is kept so the test can show that undo brings back the same picture
    // object.
    const std::uint8_t* placeholder = Main().di.poi;
    ASSERT_TRUE(Main().LadeBild(TempPath("blue.png")));
    const std::string opened = Print();
    Main().Rueckgaengig1->trigger();
    EXPECT_EQ(Main().di.poi, placeholder); // the very picture, not a copy
    // The first undo takes back the picture and the second the scale; two redos restore both.
    Main().Rueckgaengig1->trigger();
    EXPECT_EQ(Print(), start);
    Main().Wiederholen1->trigger();
    Main().Wiederholen1->trigger();
    EXPECT_EQ(Print(), opened);
}

TEST_F(HistoryWindowTest, EscapeGuidanceCopyPasteAndTheLoupe) {
    Choose(Main().PolygonBtn);
    EXPECT_EQ(Main().StatusBar1->currentMessage(),
              QStringLiteral("Klicken Sie den ersten Eckpunkt an"));
    Click(50, 50);
    // After the first corner, the status bar names the right press as the way to finish the
    // polygon.
    EXPECT_TRUE(Main().StatusBar1->currentMessage().startsWith(
        QStringLiteral("Klicken Sie den nächsten Eckpunkt an; Rechtsklick beendet das Polygon")));
    auto* loupe = Main().PaintBox1->findChild<TLoupe*>();
    ASSERT_NE(loupe, nullptr);
    QTest::mouseMove(Main().PaintBox1, QPoint(100, 60));
    EXPECT_TRUE(loupe->isVisible());
    // The loupe shows up beside the pointer rather than under it.
    EXPECT_FALSE(loupe->geometry().contains(100, 60)); // beside the pointer
    Click(150, 50), Click(150, 120);
    const int prompts = dialogs.runs;
    SurfaceKey(Qt::Key_Escape);
    EXPECT_EQ(dialogs.runs, prompts); // no label prompt
    ASSERT_EQ(Main().document.count(), 1u);
    // Escape closes the unfinished polygon without a label prompt: three clicked corners plus the
    // closing vertex.
    EXPECT_EQ(VertexCount(Main().document[0]), 4u); // closed as by a right press

    // Lupe1 switches the loupe off, so it stays hidden when the pointer moves.
    Main().Lupe1->trigger();
    QTest::mouseMove(Main().PaintBox1, QPoint(120, 70));
    EXPECT_FALSE(loupe->isVisible());

    Choose(Main().ZeigerBtn);
    Click(100, 50);
    ASSERT_TRUE(Main().document[0].selected);
    SurfaceKey(Qt::Key_C, Qt::ControlModifier);
    SurfaceKey(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Main().document.count(), 2u);
    // The pasted copy's first vertex is at 60, shifted from the original's 50.
    EXPECT_DOUBLE_EQ(VertexAt(Main().document[1], 0).x, 60);
    // A text field keeps its own meaning of the keys.
    Main().zoomed->setFocus();
    // Ctrl+V in the zoom field must not paste into the document.
    QTest::keyClick(Main().zoomed, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Main().document.count(), 2u);
}

TEST_F(HistoryWindowTest, TheLoupeShowsPicturePixelsEightTimesLarger) {
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(20, 20, qRgb(255, 0, 0));
    ASSERT_TRUE(picture.save(TempPath("dot.png")));
    ASSERT_TRUE(Main().LadeBild(TempPath("dot.png")));
    Main().zoomed->setValue(100);
    const ViewTransform view = Main().View();
    // At zoom 100, View maps picture pixel 20,20, the red one, to the pointer.
    const QPoint pointer(view.ToSurfaceX(20), view.ToSurfaceY(20));
    TLoupe probe(Main().PaintBox1);
    probe.ShowAt(Main().di, view, pointer);
    const int c = TLoupe::kSize / 2;
    EXPECT_EQ(probe.Image().pixel(c, c), qRgb(255, 0, 0));
    // A picture pixel spans 8 loupe pixels, so 3 to either side of the centre is still red, while
    // 8 to the right is the next, white picture pixel.
    EXPECT_EQ(probe.Image().pixel(c + 3, c - 3), qRgb(255, 0, 0)); // one pixel is 8 wide
    EXPECT_EQ(probe.Image().pixel(c + 8, c), qRgb(255, 255, 255));
}

} // namespace
