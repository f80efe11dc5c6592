// Getting around the picture in the real window: wheels of any resolution,
// the reach of the scroll bars and the hand tool, zooming where the user
// looks, fitting, and the window's layout.
#include "window_fixture.h"

#include "app/number_spin.h"
#include "app/paint_box.h"
#include "core/image_library.h"
#include "document/results_model.h"
#include "editor/label_dialogs.h"

#include "app/color_swatch.h"
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

class ViewTest : public WindowTest {
protected:
    // Replaces the picture by a white one of that size, as opening would.
    void UsePicture(int width, int height) {
        FreeDib(Main().di);
        Main().di = newdib(width, height, 24, {}, 0);
        ASSERT_NE(Main().di.poi, nullptr);
        Main().PaintBox1Paint();
    }
    // The picture point shown at surface position p.
    QPointF PictureAt(QPoint p) {
        const ViewTransform view = Main().View();
        return {view.ToPictureX(p.x()), view.ToPictureY(p.y())};
    }
    QPoint Centre() { return {Main().PaintBox1->width() / 2, Main().PaintBox1->height() / 2}; }
    // Whether the picture's bottom-right corner is on the surface.
    bool CornerInSight() {
        const ViewTransform view = Main().View();
        const int x = view.ToSurfaceX(DibWidth(Main().di));
        const int y = view.ToSurfaceY(DibHeight(Main().di));
        return x >= 0 && x <= Main().PaintBox1->width() && y >= 0 &&
               y <= Main().PaintBox1->height();
    }
};

// Within the half surface pixel that whole-number scroll positions leave.
void ExpectSamePoint(QPointF a, QPointF b, int zoom) {
    EXPECT_NEAR(a.x(), b.x(), 50.0 / zoom + 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 50.0 / zoom + 1e-9);
}

TEST_F(ViewTest, FineWheelsScrollAsFarAsAClassicOne) {
    TMainForm& m = Main();
    for (int k = 0; k < 8; ++k)
        Wheel(m.PaintBox1, -15);
    EXPECT_EQ(m.ScrollBar2->value(), 20);
    Wheel(m.PaintBox1, -240);
    EXPECT_EQ(m.ScrollBar2->value(), 60);
    Wheel(m.PaintBox1, 120);
    EXPECT_EQ(m.ScrollBar2->value(), 40);
    EXPECT_EQ(m.zoomed->value(), 100);
}

TEST_F(ViewTest, ScrollBarsAndHandReachTheWholePictureAtZoom400) {
    TMainForm& m = Main();
    UsePicture(6000, 4000);
    m.zoomed->setValue(400);
    EXPECT_EQ(m.ScrollBar1->minimum(), -10000);
    EXPECT_EQ(m.ScrollBar1->singleStep(), 10);
    EXPECT_EQ(m.ScrollBar1->pageStep(), 50);
    EXPECT_FALSE(CornerInSight());

    m.ScrollBar1->setValue(m.ScrollBar1->maximum());
    m.ScrollBar2->setValue(m.ScrollBar2->maximum());
    EXPECT_TRUE(CornerInSight());

    // Back to the start, then by hand: each drag pulls the picture up-left.
    m.ScrollBar1->setValue(0);
    m.ScrollBar2->setValue(0);
    QTest::mouseClick(m.HandBtn, Qt::LeftButton);
    const QPoint from(m.PaintBox1->width() - 5, m.PaintBox1->height() - 5);
    for (int drag = 0; drag < 200 && !CornerInSight(); ++drag)
        DragOnSurface(from.x(), from.y(), 5, 5);
    EXPECT_TRUE(CornerInSight());
    EXPECT_GT(m.ScrollBar1->value(), 10000);

    // Zooming out narrows the range again and pulls the view in.
    m.zoomed->setValue(100);
    EXPECT_EQ(m.ScrollBar1->maximum(), 10000);
    EXPECT_LE(m.ScrollBar1->value(), 10000);
    m.zoomed->setValue(10);
    EXPECT_EQ(m.ScrollBar2->maximum(), 10000);
}

TEST_F(ViewTest, AZoomFromTheFieldKeepsTheCentre) {
    TMainForm& m = Main();
    UsePicture(6000, 4000);
    m.zoomed->setValue(400);
    m.ScrollBar1->setValue(12000);
    m.ScrollBar2->setValue(7000);
    for (const int zoom : {250, 1000, 400, 30}) {
        SCOPED_TRACE(zoom);
        const QPointF before = PictureAt(Centre());
        m.zoomed->setValue(zoom);
        ExpectSamePoint(PictureAt(Centre()), before, zoom);
    }
}

TEST_F(ViewTest, CtrlWheelZoomsInFieldStepsAroundThePointer) {
    TMainForm& m = Main();
    UsePicture(6000, 4000);
    m.zoomed->setValue(400);
    m.ScrollBar1->setValue(3000);
    m.ScrollBar2->setValue(2000);
    const QPoint pointer(120, 90);
    const QPointF under = PictureAt(pointer);
    const int vertical = m.ScrollBar2->value();

    Wheel(m.PaintBox1, 120, Qt::ControlModifier, pointer);
    EXPECT_EQ(m.zoomed->value(), 410);
    ExpectSamePoint(PictureAt(pointer), under, 410);
    Wheel(m.PaintBox1, -240, Qt::ControlModifier, pointer);
    EXPECT_EQ(m.zoomed->value(), 390);
    ExpectSamePoint(PictureAt(pointer), under, 390);
    for (int k = 0; k < 4; ++k) // a touchpad's quarter notches add up to one
        Wheel(m.PaintBox1, 30, Qt::ControlModifier, pointer);
    EXPECT_EQ(m.zoomed->value(), 400);
    ExpectSamePoint(PictureAt(pointer), under, 400);
    EXPECT_NE(m.ScrollBar2->value(), vertical + 20); // no scrolling on top
}

TEST_F(ViewTest, TheWheelOverTheZoomFieldOnlyZooms) {
    TMainForm& m = Main();
    m.ScrollBar1->setValue(100);
    m.ScrollBar2->setValue(200);
    const QPointF centre = PictureAt(Centre());
    Wheel(m.zoomed, 120);
    EXPECT_EQ(m.zoomed->value(), 110);
    ExpectSamePoint(PictureAt(Centre()), centre, 110);
    Wheel(m.WidthEd, -120); // the other number fields keep their wheel too
    EXPECT_DOUBLE_EQ(m.WidthEd->value(), 1.0);
    ExpectSamePoint(PictureAt(Centre()), centre, 110);
}

TEST_F(ViewTest, AnOpenedPictureStartsAtItsTopLeftCorner) {
    TMainForm& m = Main();
    m.ScrollBar1->setValue(-3000);
    m.ScrollBar2->setValue(9000);
    ASSERT_TRUE(WritePicture(TempPath("plan.png"), 900, 700));
    ASSERT_TRUE(m.LadeBild(TempPath("plan.png")));
    EXPECT_EQ(m.ScrollBar1->value(), 0);
    EXPECT_EQ(m.ScrollBar2->value(), 0);
    EXPECT_EQ(m.View().ToSurfaceX(0), 0);
}

TEST_F(ViewTest, FitToWindowShowsTheWholePictureFromItsCorner) {
    TMainForm& m = Main();
    UsePicture(3000, 2000);
    m.zoomed->setValue(400);
    m.ScrollBar1->setValue(5000);
    const QSize surface = m.PaintBox1->size();
    const int expected = std::min(surface.width() * 100 / 3000, surface.height() * 100 / 2000);
    QTest::mouseClick(m.FitBtn, Qt::LeftButton);
    ASSERT_GE(expected, 10) << "the surface is too small for this picture";
    EXPECT_EQ(m.zoomed->value(), expected);
    EXPECT_EQ(m.ScrollBar1->value(), 0);
    EXPECT_EQ(m.ScrollBar2->value(), 0);
    EXPECT_TRUE(CornerInSight());
    EXPECT_EQ(m.AnFensteranpassen1->text(), QStringLiteral("An Fenster anpassen"));

    UsePicture(40, 30); // a small picture is enlarged until one side fills
    m.AnFensteranpassen1->trigger();
    EXPECT_EQ(m.zoomed->value(), std::min(surface.width() * 100 / 40, surface.height() * 100 / 30));
    EXPECT_TRUE(CornerInSight());
}

TEST_F(ViewTest, ChoosingARowSelectsItsElementAndSelectionShowsInTheList) {
    TMainForm& m = Main();
    m.BezeichnungfrElementeeingebenlassen1->setChecked(false);
    dialogs.onRun = [](QDialog& dialog) { // the text tool's label
        auto* label = dynamic_cast<TBezeichnungForm*>(&dialog);
        if (label)
            label->Edit1->setText(QStringLiteral("Notiz"));
        return label != nullptr;
    };
    QTest::mouseClick(m.RectBtn, Qt::LeftButton);
    Click(10, 10), Click(60, 50);
    QTest::mouseClick(m.TextBtn, Qt::LeftButton);
    Click(200, 200); // no row of its own
    QTest::mouseClick(m.CircleBtn, Qt::LeftButton);
    Click(100, 100), Click(150, 140);
    ASSERT_EQ(m.document.count(), 3u);
    ASSERT_EQ(m.results->rowCount(), 2);

    const QModelIndex second = m.results->index(1, 1);
    QTest::mouseClick(m.ListView1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      m.ListView1->visualRect(second).center());
    QApplication::processEvents();
    EXPECT_FALSE(m.document[0].selected);
    EXPECT_TRUE(m.document[2].selected); // the ellipse, past the text label
    EXPECT_TRUE(m.ListView1->selectionModel()->isRowSelected(1, {}));

    // A press on the rectangle's outline selects it; the list follows.
    QTest::mouseClick(m.ZeigerBtn, Qt::LeftButton);
    Click(35, 10);
    EXPECT_TRUE(m.document[0].selected);
    EXPECT_FALSE(m.document[2].selected);
    EXPECT_TRUE(m.ListView1->selectionModel()->isRowSelected(0, {}));
    EXPECT_FALSE(m.ListView1->selectionModel()->isRowSelected(1, {}));

    // A press on nothing clears both.
    Click(300, 20);
    EXPECT_FALSE(m.ListView1->selectionModel()->hasSelection());

    // A double-click on a column's right edge fits the column to its cells.
    m.ListView1->setColumnWidth(kColumnTyp, 5);
    emit m.ListView1->header()->sectionHandleDoubleClicked(kColumnTyp);
    EXPECT_GE(m.ListView1->columnWidth(kColumnTyp),
              m.ListView1->fontMetrics().horizontalAdvance(m.results->CellText(0, kColumnTyp)));
}

TEST_F(ViewTest, StatusBarUnderSurfaceAndListAndTheWindowKeepsItsLeastSize) {
    TMainForm& m = Main();
    const auto inWindow = [&m](const QWidget* w) {
        return QRect(w->mapTo(&m, QPoint(0, 0)), w->size());
    };
    EXPECT_EQ(m.ListView1->width(), 280);
    const QRect status = inWindow(m.StatusBar1);
    const QRect tools = inWindow(m.ZeigerBtn->parentWidget());
    EXPECT_GE(status.top(), inWindow(m.ListView1).bottom());
    EXPECT_GE(status.top(), inWindow(m.ScrollBar1).bottom());
    EXPECT_GT(status.left(), tools.right());
    EXPECT_EQ(status.right(), inWindow(m.ListView1).right());
    EXPECT_EQ(m.Beenen1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    m.resize(200, 150);
    QApplication::processEvents();
    EXPECT_GE(m.width(), m.minimumSizeHint().width());
    EXPECT_GE(m.height(), m.minimumSizeHint().height());
    // At the least size no control of the top panel or the tool bar covers
    // another, and the surface and the list keep some room.
    std::vector<QRect> controls;
    const std::vector<QWidget*> panel = {m.OpenBtn, m.zoomed,         m.FitBtn,
                                         m.Shape1,  m.ChooseColorBtn, m.FontBtn,
                                         m.WidthEd, m.PfeillangEd,    m.ShowPicCheck};
    for (QWidget* w : panel)
        controls.push_back(inWindow(w));
    for (QToolButton* button : {m.ZeigerBtn, m.AngleBtn})
        controls.push_back(inWindow(button));
    for (std::size_t a = 0; a < controls.size(); ++a) {
        EXPECT_TRUE(QRect(QPoint(0, 0), m.size()).contains(controls[a])) << a;
        for (std::size_t b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(controls[a].intersects(controls[b])) << a << " " << b;
    }
    EXPECT_GE(m.ScrollBox1->width(), 100);
    EXPECT_GE(m.ListView1->width(), 80);
}

} // namespace
