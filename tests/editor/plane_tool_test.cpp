// The plane scale through the editor: four clicks in any order and the size
// dialog, refused quadrilaterals, dragged corners, each as one step of the
// history, and a plain scale taking its place again.
#include "scripted_host.h"

#include "core/prompts.h"
#include "document/plane_measure.h"
#include "editor/scale_calibration.h"
#include "tests/document/element_builders.h"
#include "tests/support/recording_prompts.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class PlaneToolTest : public ::testing::Test {
public:
    // The members are built in declaration order, so document and scale exist before host and
    // editor are given them; the body runs only after all are built, which is why the plain scale
    // and the elements are set afterwards.
    PlaneToolTest() : host(document, scale), editor(document, scale, picture, host, host) {
        // A plain scale of 50 pixels to 1 m, so the size dialog's first width for the window's
        // 200-pixel top side is 200 ÷ 50 = 4 m.
        scale = Scale{50, 1, QStringLiteral("m")};
        SetPrompts(&messages);
        // The plain scale's reference line, which HasScaleLine looks for to tell whether the plane
        // has taken its place.
        AddBox(document, elMassstab, 0, 300, 100, 300);
        // A 160 × 80 pixel rectangle, closed by repeating its first vertex; inside the 200 × 100
        // pixel plane of 2 × 1 m it measures 1.6 × 0.8 m.
        AddVertices(document, elPolygon, {{120, 60}, {280, 60}, {280, 140}, {120, 140}, {120, 60}});
    }
    ~PlaneToolTest() override { SetPrompts(nullptr); }

    void Press(int x, int y) { editor.PaintBox1MouseDown(Qt::LeftButton, x, y); }
    void Clicks(std::initializer_list<QPoint> points) {
        // With the plane tool down each press adds one corner, and after the fourth the size
        // dialog is asked once.
        host.tool = Tool::Perspektive;
        for (const QPoint& p : points)
            Press(p.x(), p.y());
    }
    // A 2 × 1 m window as a plain rectangle of 200 × 100 pixels, clicked
    // crosswise.
    void CalibrateOnWindow() {
        // One queued answer, so the next size dialog is confirmed with 2 × 1 m.
        host.planeAnswers = {PlaneSize{2, 1, QStringLiteral("m"), true}};
        Clicks({{300, 150}, {100, 50}, {300, 50}, {100, 150}});
    }
    // Counts the commands on the undo stack, so each finished action adds exactly one to what the
    // tests expect.
    int Steps() { return editor.History().Stack().count(); }
    const Telemente& Polygon() const {
        for (std::uint32_t i = 0; i < document.count(); ++i)
            if (document[i].typ == elPolygon)
                return document[i];
        // Throwing makes a test without a polygon fail at once instead of reading some other
        // element.
        throw std::logic_error("no polygon");
    }
    bool HasScaleLine() const {
        for (std::uint32_t i = 0; i < document.count(); ++i)
            if (document[i].typ == elMassstab)
                return true;
        return false;
    }

    TDocument document;
    Scale scale;
    dib picture{};
    ScriptedHost host;
    TEditor editor;
    RecordingPrompts messages;
};

} // namespace

TEST_F(PlaneToolTest, FourClicksInAnyOrderReplaceThePlainScaleAsOneStep) {
    CalibrateOnWindow();
    ASSERT_TRUE(scale.plane);
    // The crosswise clicks come back sorted as top left, top right, bottom right, bottom left,
    // with y growing downward.
    const std::array<QPointF, 4> sorted = {QPointF(100, 50), QPointF(300, 50), QPointF(300, 150),
                                           QPointF(100, 150)};
    EXPECT_EQ(scale.plane->corners, sorted);
    EXPECT_EQ(scale.plane->width, 2);
    EXPECT_EQ(scale.einh, QStringLiteral("m"));
    EXPECT_FALSE(HasScaleLine()) << "the plain scale's reference line goes with it";
    ASSERT_EQ(host.planeInitials.size(), 1u);
    EXPECT_DOUBLE_EQ(host.planeInitials[0].width, 4) << "the top side under the plain scale";
    EXPECT_EQ(host.planeClear, QRect(QPoint(100, 50), QPoint(300, 150)))
        << "the dialog keeps the clicked corners in sight";
    // Setting the plane and removing the reference line together make a single undo step.
    EXPECT_EQ(Steps(), 1);
    // The polygon measures 1.6 × 0.8 m in the plane of the window.
    EXPECT_NEAR(Polygon().flaeche, 1.28, 1e-12);

    // Undo brings back the plain 50-pixel scale and its line; redo restores the plane with the
    // same sorted corners.
    editor.History().Undo();
    EXPECT_FALSE(scale.plane);
    EXPECT_EQ(scale.mas1, 50);
    EXPECT_TRUE(HasScaleLine());
    editor.History().Redo();
    ASSERT_TRUE(scale.plane);
    EXPECT_EQ(scale.plane->corners, sorted);
    EXPECT_FALSE(HasScaleLine());
}

TEST_F(PlaneToolTest, RefusedCornersOrACancelledDialogChangeNothing) {
    const struct {
        const char* what;
        std::initializer_list<QPoint> clicks;
        std::size_t messages;
    } cases[] = {
        {"three on a line", {{100, 50}, {200, 50}, {300, 50}, {200, 150}}, 1},
        {"one inside the others", {{100, 50}, {300, 50}, {200, 150}, {200, 80}}, 1},
        {"two on one point", {{100, 50}, {100, 50}, {300, 150}, {100, 150}}, 1},
        {"dialog cancelled", {{100, 50}, {300, 50}, {300, 150}, {100, 150}}, 0},
    };
    // All cases share one fixture, so the message record and the queued answers are emptied first;
    // with no answer queued the size dialog counts as cancelled, which the last case needs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        host.planeAnswers.clear();
        Clicks(c.clicks);
        EXPECT_FALSE(scale.plane);
        EXPECT_EQ(scale.mas1, 50);
        EXPECT_TRUE(HasScaleLine());
        EXPECT_EQ(messages.shown.size(), c.messages);
        // A refusal or a cancel leaves nothing on the undo stack, so every case starts again from
        // zero steps.
        EXPECT_EQ(Steps(), 0);
    }
}

TEST_F(PlaneToolTest, ADraggedCornerMovesTheValuesAndIsOneStep) {
    CalibrateOnWindow();
    const double before = Polygon().flaeche;
    host.tool = Tool::Zeiger;
    // A press on the top right corner, corners[1], with the pointer tool.
    Press(300, 50);
    editor.PaintBox1MouseMove(310, 45);
    editor.PaintBox1MouseMove(320, 40);
    editor.PaintBox1MouseUp(Qt::LeftButton, 320, 40);
    ASSERT_TRUE(scale.plane);
    EXPECT_EQ(scale.plane->corners[1], QPointF(320, 40));
    EXPECT_NE(Polygon().flaeche, before) << "the values follow the corner";
    // The calibration and the whole drag, however many moves it has, make two steps.
    EXPECT_EQ(Steps(), 2);
    editor.History().Undo();
    // Undo puts the corner back and the area returns to its earlier value within rounding.
    EXPECT_EQ(scale.plane->corners[1], QPointF(300, 50));
    EXPECT_NEAR(Polygon().flaeche, before, 1e-12);

    // Dragged across the opposite side, the corner stops where the
    // quadrilateral was last sound.
    Press(300, 50);
    editor.PaintBox1MouseMove(300, 100);
    // At (50, 100) the corner has crossed the left side at x = 100, so it keeps (300, 100) from
    // the move before.
    editor.PaintBox1MouseMove(50, 100);
    editor.PaintBox1MouseUp(Qt::LeftButton, 50, 100);
    EXPECT_EQ(scale.plane->corners[1], QPointF(300, 100));
    EXPECT_EQ(CheckQuad(scale.plane->corners), QuadProblem::None);
}

TEST_F(PlaneToolTest, HiddenCornersCannotBeDragged) {
    CalibrateOnWindow();
    // With the scale line hidden the corners are not offered, so the press moves nothing and only
    // the calibration's step remains.
    host.scaleLineShown = false;
    host.tool = Tool::Zeiger;
    Press(300, 50);
    editor.PaintBox1MouseMove(320, 40);
    editor.PaintBox1MouseUp(Qt::LeftButton, 320, 40);
    EXPECT_EQ(scale.plane->corners[1], QPointF(300, 50));
    EXPECT_EQ(Steps(), 1);
}

TEST(PlaneScaleGivesWay, APlainScaleFromTheDialogReplacesThePlane) {
    Scale scale{1, 1, QStringLiteral("m")};
    // The plane is set on the scale directly, outside the editor and its history; MakePlaneScale's
    // result is dereferenced, so these corners must be accepted.
    SetPlaneScale(
        scale, *MakePlaneScale({QPointF(0, 0), QPointF(200, 0), QPointF(220, 100), QPointF(0, 120)},
                               2, 1));
    ApplyScaleValues({.pixel = 40, .wert = 1, .einheit = QStringLiteral("cm")}, scale);
    EXPECT_FALSE(scale.plane);
    EXPECT_EQ(scale.mas1, 40);
    EXPECT_EQ(scale.einh, QStringLiteral("cm"));
}
