/*
 * Exercises TEditor's mouse handling for the measuring tools. ScriptedHost supplies the current
 * tool, modifier keys and scripted dialog answers, and it counts repaints and records drawing
 * calls. Each test drives the editor through PaintBox1MouseDown, PaintBox1MouseMove and
 * PaintBox1MouseUp, or through menu handlers, and then checks the element geometry, the state of
 * the current gesture and what the host saw. The areas covered are snapping and modifiers, label
 * and inclination prompts, selecting and dragging handles, panning, the clipboard and deleting.
 */
#include "scripted_host.h"

#include "core/owned_text.h"
#include "core/prompts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Counts each message shown and always returns the same answer; the default No makes Neu1Click
// keep the work.
class ScriptedMessages final : public MessagePrompts {
public:
    MessageAnswer answer = MessageAnswer::No;
    int shown = 0;
    MessageAnswer ShowMessage(const QString&, const QString&, MessageIcon,
                              MessageButtons) override {
        ++shown;
        return answer;
    }
};

class EditorTest : public ::testing::Test {
protected:
    EditorTest() : host(document, scale), editor(document, scale, picture, host, host) {
        // A 1:1 scale makes lengths and areas come out in pixels.
        scale.mas1 = scale.mas2 = 1.0;
    }

    void Press(int x, int y) { editor.PaintBox1MouseDown(Qt::LeftButton, x, y); }
    void Right() { editor.PaintBox1MouseDown(Qt::RightButton, 0, 0); }
    // Gestures with the drawing tools use Press alone; Click adds the release that selection with
    // the pointer tool needs.
    void Click(int x, int y) {
        Press(x, y);
        editor.PaintBox1MouseUp(Qt::LeftButton, x, y);
    }
    void Drag(int fromX, int fromY, int toX, int toY) {
        Press(fromX, fromY);
        editor.PaintBox1MouseMove(toX, toY);
        editor.PaintBox1MouseUp(Qt::LeftButton, toX, toY);
    }
    // Last assumes the document has at least one element.
    Telemente& Last() { return document[document.count() - 1]; }

    // A finished distance from (x1, y1) to (x2, y2) with its offset point.
    void Distance(int x1, int y1, int x2, int y2, int x3, int y3) {
        host.tool = Tool::Dimension;
        Press(x1, y1);
        Press(x2, y2);
        Press(x3, y3);
    }

    TDocument document;
    Scale scale;
    dib picture{};
    ScriptedHost host;
    TEditor editor;
};

// The label is asked for once the third press finishes the distance, and the single answer "Wand"
// is used.
TEST_F(EditorTest, DistanceTakesThreePressesAndAsksForTheLabelOnlyWithTheOption) {
    host.askForLabels = true;
    host.labelAnswers = {QStringLiteral("Wand")};
    Distance(100, 100, 300, 100, 200, 60);
    ASSERT_EQ(document.count(), 1u);
    const Telemente& e = document[0];
    EXPECT_EQ(e.typ, elDimension);
    EXPECT_DOUBLE_EQ(e.x1, 100);
    EXPECT_DOUBLE_EQ(e.x2, 300);
    EXPECT_DOUBLE_EQ(e.x3, 200);
    EXPECT_DOUBLE_EQ(e.y3, 60);
    EXPECT_FALSE(editor.CurrentGesture().inlinie);
    EXPECT_EQ(TextView(e.name), QStringLiteral("Wand"));
    EXPECT_DOUBLE_EQ(e.lang, 200.0); // computed by the repaint after the last press
}

// The first press snaps to a point within 3 pixels, here to the end (300, 100) of the earlier
// distance. The second press snaps only without Ctrl: with Ctrl, (98, 102) keeps x = 98 and takes
// y = 100 from the start point. Without Ctrl, (298, 101) snaps to (300, 100).
TEST_F(EditorTest, FirstPressSnapsAlwaysSecondOnlyWithoutCtrl) {
    Distance(100, 100, 300, 100, 200, 60);
    host.tool = Tool::Dimension;
    Press(302, 98); // within 3 pixels of (300, 100)
    EXPECT_DOUBLE_EQ(editor.CurrentGesture().startx, 300);
    EXPECT_DOUBLE_EQ(editor.CurrentGesture().starty, 100);
    host.keys.ctrl = true; // Ctrl also holds the line horizontal
    Press(98, 102);
    EXPECT_DOUBLE_EQ(Last().x2, 98);
    EXPECT_DOUBLE_EQ(Last().y2, 100);
    Right();

    host.keys = {};
    host.tool = Tool::Dimension;
    Press(400, 400);
    Press(298, 101);
    EXPECT_DOUBLE_EQ(Last().x2, 300);
    EXPECT_DOUBLE_EQ(Last().y2, 100);
}

TEST_F(EditorTest, CtrlAndAltCollapseTheSecondPointOntoTheFirst) {
    host.tool = Tool::Dimension;
    Press(50, 50);
    host.keys = {true, true, true};
    Press(200, 120);
    EXPECT_DOUBLE_EQ(Last().x2, 50);
    EXPECT_DOUBLE_EQ(Last().y2, 50);
    Press(60, 40);
    EXPECT_DOUBLE_EQ(Last().lang, 1.0); // a zero length counts as one pixel
}

// As a square, the corner (70, 30) from (10, 10) keeps the shorter side of 20, giving (30, 30).
// With the other key setting, (12, 12) still snaps to (10, 10), but the second corner stays where
// it was pressed.
TEST_F(EditorTest, SquareOnlyWithTheLeftCtrlKey) {
    host.tool = Tool::Rect;
    host.keys = {true, true, false};
    Press(10, 10);
    Press(70, 30);
    EXPECT_DOUBLE_EQ(Last().x2, 30);
    EXPECT_DOUBLE_EQ(Last().y2, 30);

    host.keys = {true, false, false}; // right Ctrl: no square, no snapping
    Press(12, 12);
    Press(70, 31);
    EXPECT_DOUBLE_EQ(Last().x1, 10); // the start point snaps regardless
    EXPECT_DOUBLE_EQ(Last().x2, 70);
    EXPECT_DOUBLE_EQ(Last().y2, 31);
}

// Closing repeats the first vertex, so four corners give 5 vertices and an area of 100 × 100 =
// 10000. A path (Strecke) ends on the right press with no extra vertex.
TEST_F(EditorTest, PolygonClosesOnRightPressAndPathEndsWithoutVertex) {
    host.tool = Tool::Polygon;
    Press(0, 0);
    Press(100, 0);
    Press(100, 100);
    Press(0, 100);
    Right();
    ASSERT_EQ(VertexCount(Last()), 5u);
    EXPECT_DOUBLE_EQ(VertexAt(Last(), 4).x, 0);
    EXPECT_DOUBLE_EQ(VertexAt(Last(), 4).y, 0);
    EXPECT_DOUBLE_EQ(Last().flaeche, 10000.0);

    host.tool = Tool::Strecke;
    Press(200, 0);
    Press(300, 0);
    Press(300, 50);
    Right();
    EXPECT_EQ(VertexCount(Last()), 3u);
    EXPECT_FALSE(editor.CurrentGesture().inlinie);
}

// Three presses finish the angle; (100,100), (200,100) and (200,0) give a right angle. A right
// press after two presses ends it with 2 vertices and an angle of 0.
TEST_F(EditorTest, AngleFinishesAtTheThirdPressOrStaysAtZeroWhenCutShort) {
    host.tool = Tool::Angle;
    Press(100, 100);
    Press(200, 100);
    Press(200, 0);
    EXPECT_FALSE(editor.CurrentGesture().inlinie);
    EXPECT_EQ(VertexCount(Last()), 3u);
    EXPECT_NEAR(Last().winkel, 90.0, 1e-9);

    Press(400, 400);
    Press(500, 400);
    Right();
    EXPECT_EQ(VertexCount(Last()), 2u);
    EXPECT_DOUBLE_EQ(Last().winkel, 0.0);
}

// The first line, from (0,0) to (300,400), is 500 pixels long, which becomes mas1, and it is
// handed over to the dialog once (numerisch = 1). A second line replaces the first instead of
// adding one, and it is handed over again.
TEST_F(EditorTest, ScaleToolKeepsOneReferenceLineAndHandsOverToTheDialog) {
    host.tool = Tool::Massstab;
    Press(0, 0);
    Press(300, 400);
    EXPECT_EQ(host.numerisch, 1);
    EXPECT_DOUBLE_EQ(scale.mas1, 500.0);
    Press(10, 10);
    Press(20, 10);
    int scaleLines = 0;
    for (std::uint32_t i = 0; i < document.count(); ++i)
        scaleLines += document[i].typ == elMassstab;
    EXPECT_EQ(scaleLines, 1);
    EXPECT_DOUBLE_EQ(Last().x2, 20);
    EXPECT_EQ(host.numerisch, 2);
}

// A confirmed inclination of 30° is stored in x4 and lengthens the distance to 100 / cos 30° ≈
// 115.47. The cancelled second prompt leaves x4 at 0.
TEST_F(EditorTest, InclinedDistanceTakesTheInclinationOnlyWhenConfirmed) {
    host.tool = Tool::Schraeg;
    host.inclinationAnswers = {30.0, std::nullopt};
    Press(0, 0);
    Press(100, 0);
    Press(50, -20);
    EXPECT_DOUBLE_EQ(Last().x4, 30.0);
    EXPECT_NEAR(Last().lang, 100.0 / std::cos(30.0 * M_PI / 180.0), 1e-9);
    Press(0, 50);
    Press(100, 50);
    Press(50, 70);
    EXPECT_DOUBLE_EQ(Last().x4, 0.0);
}

// A cancelled label leaves name null; a confirmed empty label gives a non-null empty text.
TEST_F(EditorTest, LabelDialogCancelledKeepsNoLabelConfirmedEmptyKeepsAnEmptyOne) {
    host.askForLabels = true;
    host.tool = Tool::Rect;
    host.labelAnswers = {std::nullopt, QString()};
    Press(0, 0);
    const int before = host.repaints;
    Press(10, 10);
    EXPECT_EQ(Last().name, nullptr);
    // Finishing repaints, and the label prompt repaints whatever the answer.
    EXPECT_EQ(host.repaints - before, 2);
    Press(20, 20);
    Press(30, 30);
    ASSERT_NE(Last().name, nullptr);
    EXPECT_TRUE(TextView(Last().name).isEmpty());
}

// With backToPointer set, the tool returns to the pointer after a finished measurement, after a
// text press even when its label is cancelled, and after a right press.
TEST_F(EditorTest, BackToPointerAfterMeasurementTextAndRightPress) {
    host.backToPointer = true;
    host.tool = Tool::Circle;
    Press(0, 0);
    Press(40, 40);
    EXPECT_EQ(host.tool, Tool::Zeiger);

    host.tool = Tool::Text;
    Press(50, 50); // the label dialog is cancelled
    EXPECT_EQ(host.tool, Tool::Zeiger);

    host.tool = Tool::Strecke;
    Right();
    EXPECT_EQ(host.tool, Tool::Zeiger);
}

// A text press while a polygon is pending only ends the polygon, without closing it, and adds no
// text. The next press places the text.
TEST_F(EditorTest, TextToolDuringAPendingGestureEndsItAndPlacesNothing) {
    host.tool = Tool::Polygon;
    Press(0, 0);
    Press(100, 0);
    const std::uint32_t before = VertexCount(Last());
    host.tool = Tool::Text;
    host.labelAnswers = {QStringLiteral("x")};
    Press(50, 50);
    EXPECT_FALSE(editor.CurrentGesture().inlinie);
    EXPECT_EQ(document.count(), 1u);
    EXPECT_EQ(VertexCount(Last()), before); // not closed either
    Press(50, 50);
    EXPECT_EQ(document.count(), 2u);
    EXPECT_EQ(Last().typ, elText);
    EXPECT_EQ(TextView(Last().name), QStringLiteral("x"));
}

// Clicking on a side selects the closed triangle, which has 4 vertices with vertex 3 repeating
// vertex 0. Dragging vertex 0 moves vertex 3 with it, while dragging vertex 1 moves only that
// vertex.
TEST_F(EditorTest, DraggingTheFirstVertexOfAClosedPolygonMovesTheLastOne) {
    host.tool = Tool::Polygon;
    Press(0, 0);
    Press(100, 0);
    Press(100, 100);
    Right();
    host.tool = Tool::Zeiger;
    Click(50, 0); // on the first side: selects the polygon
    ASSERT_TRUE(Last().selected);
    Drag(0, 0, 10, 20);
    EXPECT_DOUBLE_EQ(VertexAt(Last(), 0).x, 10);
    EXPECT_DOUBLE_EQ(VertexAt(Last(), 3).x, 10);
    EXPECT_DOUBLE_EQ(VertexAt(Last(), 3).y, 20);
    Drag(100, 0, 120, 0);
    EXPECT_DOUBLE_EQ(VertexAt(Last(), 1).x, 120);
    EXPECT_DOUBLE_EQ(VertexAt(Last(), 2).x, 100);
}

// (100, 0) is the end of the first distance and the start of the second, and one drag moves both.
TEST_F(EditorTest, SharedHandlesOfTwoSelectedDistancesMoveTogether) {
    Distance(0, 0, 100, 0, 50, -20);
    Distance(100, 0, 100, 100, 120, 50);
    document[0].selected = document[1].selected = true;
    host.tool = Tool::Zeiger;
    Drag(100, 0, 110, 5);
    EXPECT_DOUBLE_EQ(document[0].x2, 110);
    EXPECT_DOUBLE_EQ(document[1].x1, 110);
    EXPECT_DOUBLE_EQ(document[1].y1, 5);
}

// A click on the dimension line selects without moving anything. Dragging the line of an
// unselected element moves the whole element by (10, 10): x1 0→10, y1 100→110 and the offset point
// (100,80)→(110,90).
TEST_F(EditorTest, PressAndReleaseSelectsAndMoveTakesTheOffsetAlong) {
    Distance(0, 100, 200, 100, 100, 80);
    host.tool = Tool::Zeiger;
    Click(100, 80); // on the dimension line
    EXPECT_TRUE(document[0].selected);
    EXPECT_DOUBLE_EQ(document[0].x1, 0);
    EXPECT_DOUBLE_EQ(document[0].y3, 80);

    document[0].selected = false;
    Drag(50, 80, 60, 90);
    EXPECT_DOUBLE_EQ(document[0].x1, 10);
    EXPECT_DOUBLE_EQ(document[0].y1, 110);
    EXPECT_DOUBLE_EQ(document[0].x3, 110);
    EXPECT_DOUBLE_EQ(document[0].y3, 90);
}

// Each movement scrolls against the pointer: two steps of (15, 10) take both scroll values down by
// 30 and 20. The release adds no repaint.
TEST_F(EditorTest, PanningFollowsThePointerWithOneRepaintPerMovement) {
    host.tool = Tool::Hand;
    host.scrollH = 100;
    host.scrollV = 100;
    Press(200, 200);
    const int before = host.repaints;
    editor.PaintBox1MouseMove(215, 210);
    editor.PaintBox1MouseMove(230, 220);
    editor.PaintBox1MouseUp(Qt::LeftButton, 230, 220);
    EXPECT_EQ(host.scrollH, 70);
    EXPECT_EQ(host.scrollV, 80);
    EXPECT_EQ(host.repaints - before, 2);
}

TEST_F(EditorTest, TextPreviewStandsOnThePointerHeight) {
    host.tool = Tool::Text;
    editor.PaintBox1MouseMove(40, 90);
    const QStringList lines = host.feedback.Calls().filter(QStringLiteral("Beschriftung"));
    ASSERT_FALSE(lines.isEmpty());
    const QSize extent = host.MeasureLabel()(QStringLiteral("Beschriftung"));
    // The preview text is drawn at the pointer's y minus the label's height, so the text stands on
    // the pointer height.
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Text 40 %1 ").arg(90 - extent.height())))
        << lines.first().toStdString();
}

TEST_F(EditorTest, RubberBandFollowsFromTheLastPointAndThirdPhaseDoesNotSnap) {
    Distance(0, 0, 100, 0, 50, -20);
    host.tool = Tool::Dimension;
    Press(300, 300);
    Press(400, 300);
    // In the third phase the offset point follows the pointer exactly and does not snap to the
    // nearby point (100, 0).
    editor.PaintBox1MouseMove(101, 1); // near (100, 0) of the first distance
    EXPECT_DOUBLE_EQ(Last().x3, 101);
    EXPECT_DOUBLE_EQ(Last().y3, 1);

    Right();
    host.tool = Tool::Strecke;
    // After a path is started, switching to the pointer tool leaves the gesture pending, and
    // moving still draws the rubber band from its last point.
    Press(500, 500);
    host.tool = Tool::Zeiger; // the gesture stays pending
    editor.PaintBox1MouseMove(520, 530);
    EXPECT_TRUE(host.feedback.Calls().join('\n').contains(QStringLiteral("LineTo 500 500 520 530")))
        << host.feedback.Calls().join('\n').toStdString();
}

TEST_F(EditorTest, NewAsksFirstAndKeepsTheScale) {
    ScriptedMessages messages;
    SetPrompts(&messages);
    Distance(0, 0, 100, 0, 50, -20);
    scale.mas1 = 7;
    // The first prompt is answered No, so the work is kept; the Yes on the second prompt empties
    // it but keeps mas1.
    editor.Neu1Click();
    EXPECT_EQ(document.count(), 1u);
    messages.answer = MessageAnswer::Yes;
    editor.Neu1Click();
    EXPECT_EQ(document.count(), 0u);
    EXPECT_DOUBLE_EQ(scale.mas1, 7);
    EXPECT_EQ(messages.shown, 2);
    SetPrompts(nullptr);
}

TEST_F(EditorTest, CopyDeletePasteBringsTheElementBackTenScreenPixelsAway) {
    host.tool = Tool::Polygon;
    host.askForLabels = true;
    host.labelAnswers = {QStringLiteral("Raum")};
    Press(0, 0);
    Press(100, 0);
    Press(100, 100);
    Right();
    Last().selected = true;
    editor.Kopieren1Click();
    editor.Lschen1Click();
    ASSERT_EQ(document.count(), 0u);

    // At 200 % ten screen pixels are 5 document units, so each paste lands at (105, 105). Only the
    // newest paste stays selected.
    host.view.zoom = 200;
    editor.Einfgen1Click();
    editor.Einfgen1Click();
    ASSERT_EQ(document.count(), 2u);
    EXPECT_FALSE(document[0].selected);
    EXPECT_TRUE(document[1].selected);
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(TextView(document[i].name), QStringLiteral("Raum"));
        ASSERT_EQ(VertexCount(document[i]), 4u);
        EXPECT_DOUBLE_EQ(VertexAt(document[i], 2).x, 105);
        EXPECT_DOUBLE_EQ(VertexAt(document[i], 2).y, 105);
    }
    // Each paste owns its own vertices.
    EXPECT_NE(document[0].vert, document[1].vert);
}

// Deleting elements 1 and 3 leaves the distances at y 0 and 100, in their old order.
TEST_F(EditorTest, DeleteRemovesEverySelectedElementInOrderAndLabelEditKeepsEmpty) {
    for (int k = 0; k < 4; ++k)
        Distance(0, k * 50, 100, k * 50, 50, k * 50 - 10);
    document[0].x4 = 0;
    document[1].selected = document[3].selected = true;
    editor.Lschen1Click();
    ASSERT_EQ(document.count(), 2u);
    EXPECT_DOUBLE_EQ(document[0].y1, 0);
    EXPECT_DOUBLE_EQ(document[1].y1, 100);

    document[1].selected = true;
    // The label dialog starts from the current label "alt"; confirming an empty answer stores an
    // empty label rather than none.
    document.SetLabel(1, u"alt");
    host.labelAnswers = {QString()};
    editor.Beschreibungbearbeiten1Click();
    EXPECT_EQ(host.labelInitials.last(), QStringLiteral("alt"));
    ASSERT_NE(document[1].name, nullptr);
    EXPECT_TRUE(TextView(document[1].name).isEmpty());
}

} // namespace
