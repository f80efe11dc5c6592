// The history through the editor: every kind of change taken back and made
// again exactly, long random edit sequences, runs of arrow keys and what the
// history holds.
#include "scripted_host.h"

#include "core/image_library.h"
#include "core/prompts.h"
#include "editor/work_changes.h"
#include "tests/support/recording_prompts.h"
#include "tests/support/work_print.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

class HistoryTest : public ::testing::Test {
public:
    // The host and editor are built from references to document, scale and picture, which are
    // declared before them and so already exist; the one ScriptedHost object is passed for both of
    // the editor's host parameters.
    HistoryTest() : host(document, scale), editor(document, scale, picture, host, host) {
        scale.einh = QStringLiteral("Pixel");
        // Routes the editor's message prompts to the recording object, so tests can script answers
        // such as the Yes for a new work.
        SetPrompts(&messages);
    }
    // Clears the global prompt hook so nothing keeps pointing at the fixture's RecordingPrompts
    // after it is destroyed.
    ~HistoryTest() override { SetPrompts(nullptr); }

    void Press(int x, int y) { editor.PaintBox1MouseDown(Qt::LeftButton, x, y); }
    void Right() { editor.PaintBox1MouseDown(Qt::RightButton, 0, 0); }
    // A drag is a press, two moves (midpoint, then target) and a release, so the editor sees
    // movement in between and not only the end point.
    void Drag(int fromX, int fromY, int toX, int toY) {
        Press(fromX, fromY);
        editor.PaintBox1MouseMove((fromX + toX) / 2, (fromY + toY) / 2);
        editor.PaintBox1MouseMove(toX, toY);
        editor.PaintBox1MouseUp(Qt::LeftButton, toX, toY);
    }
    // Rectangles are made from two left presses at opposite corners, with no release in between.
    void Rect(int x1, int y1, int x2, int y2) {
        host.tool = Tool::Rect;
        Press(x1, y1);
        Press(x2, y2);
    }
    // Four presses outline a 60 by 40 rectangle from (x, y), and the right press closes the
    // polygon.
    void Polygon(int x, int y) {
        host.tool = Tool::Polygon;
        Press(x, y), Press(x + 60, y), Press(x + 60, y + 40), Press(x, y + 40);
        Right();
    }
    // Selection is set directly on the elements: element i becomes selected and every other one is
    // cleared, so an out-of-range i selects nothing.
    void SelectOnly(std::uint32_t i) {
        for (std::uint32_t k = 0; k < document.count(); ++k)
            document[k].selected = k == i;
    }
    // The printed text of document, scale and picture is the state that undo and redo must give
    // back exactly.
    std::string Print() const { return WorkPrint(document, scale, &picture).toStdString(); }
    QUndoStack& Stack() { return editor.History().Stack(); }

    TDocument document;
    Scale scale;
    dib picture{};
    ScriptedHost host;
    TEditor editor;
    RecordingPrompts messages;
};

// An empty prepare is skipped; change is the action that must add exactly one history step.
struct Case {
    const char* name;
    std::function<void(HistoryTest&)> prepare;
    std::function<void(HistoryTest&)> change;
};

// Three elements to work on: a rectangle, a labelled polygon, a distance.
void ThreeElements(HistoryTest& t) {
    // Label answers are taken in order of the prompts: the rectangle's is cancelled, the polygon
    // gets "Raum" and the distance's is cancelled. The option is switched off at the end so that
    // later changes ask for nothing.
    t.host.askForLabels = true;
    t.host.labelAnswers = {std::nullopt, QStringLiteral("Raum"), std::nullopt};
    t.Rect(10, 10, 60, 40);
    t.Polygon(100, 100);
    t.host.tool = Tool::Dimension;
    // A distance takes three presses: its two ends, then the offset point.
    t.Press(200, 20), t.Press(300, 20), t.Press(250, 0);
    t.host.askForLabels = false;
}

TEST_F(HistoryTest, EveryKindOfChangeIsUndoneAndRedoneExactly) {
    const std::vector<Case> cases = {
        {"rectangle", {}, [](HistoryTest& t) { t.Rect(5, 5, 50, 30); }},
        {"polygon", {}, [](HistoryTest& t) { t.Polygon(20, 20); }},
        {"distance with label",
         {},
         [](HistoryTest& t) {
             t.host.askForLabels = true;
             t.host.labelAnswers = {QStringLiteral("Wand")};
             t.host.tool = Tool::Schraeg;
             t.host.inclinationAnswers = {30.0};
             t.Press(0, 0), t.Press(100, 0), t.Press(50, -20);
         }},
        {"angle",
         {},
         [](HistoryTest& t) {
             t.host.tool = Tool::Angle;
             t.Press(0, 0), t.Press(50, 0), t.Press(50, 50);
         }},
        {"text label",
         {},
         [](HistoryTest& t) {
             t.host.tool = Tool::Text;
             t.host.labelAnswers = {QStringLiteral("Nord")};
             t.Press(40, 40);
         }},
        {"graphical scale replacing a line",
         [](HistoryTest& t) {
             // The prepare step draws a scale reference line and marks it as shown, so the change
             // below replaces an existing line instead of making the first one.
             t.host.tool = Tool::Massstab;
             t.Press(0, 300), t.Press(100, 300);
             t.host.SetScaleLineShown(true);
         },
         [](HistoryTest& t) {
             t.Press(0, 200), t.Press(250, 200);
             t.host.SetScaleLineShown(false); // as the dialog would have it
         }},
        {"move", ThreeElements,
         [](HistoryTest& t) {
             t.host.tool = Tool::Zeiger;
             t.Drag(35, 10, 47, 23);
         }},
        {"handle drag of a polygon corner", ThreeElements,
         [](HistoryTest& t) {
             t.SelectOnly(1);
             t.host.tool = Tool::Zeiger;
             t.Drag(100, 100, 90, 85);
         }},
        {"arrow keys", ThreeElements,
         [](HistoryTest& t) {
             t.SelectOnly(2);
             t.host.tool = Tool::Zeiger;
             // With the pointer away from every handle, the arrow keys move the selected element
             // instead of the pointer.
             t.editor.PaintBox1MouseMove(500, 500); // away from the handles
             t.editor.ArrowKey(1, 0, false);
             t.editor.ArrowKey(0, 1, true);
         }},
        {"paste", ThreeElements,
         [](HistoryTest& t) {
             t.SelectOnly(1);
             t.editor.Kopieren1Click();
             t.editor.Einfgen1Click();
         }},
        {"delete two", ThreeElements,
         [](HistoryTest& t) {
             t.document[0].selected = t.document[2].selected = true;
             t.editor.Lschen1Click();
         }},
        {"labels", ThreeElements,
         [](HistoryTest& t) {
             t.document[0].selected = t.document[1].selected = true;
             t.host.labelAnswers = {QString(), QStringLiteral("Küche")};
             t.editor.Beschreibungbearbeiten1Click();
         }},
        {"Linien Neu", ThreeElements,
         [](HistoryTest& t) {
             // The Yes answers the confirmation that Neu1Click asks before emptying the work.
             t.messages.answers = {MessageAnswer::Yes};
             t.editor.Neu1Click();
         }},
    };
    // Each case starts from an empty history, an empty document and a 1:1 pixel scale, so no case
    // depends on another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.History().Clear();
        document.Clear();
        scale = {1.0, 1.0, QStringLiteral("Pixel")};
        if (c.prepare)
            c.prepare(*this);
        // Steps are counted after prepare, so only the steps of the change itself are counted.
        const int steps = Stack().count();
        const std::string before = Print();
        c.change(*this);
        const std::string after = Print();
        // ASSERT stops the case, since a change that alters nothing would make the undo checks
        // meaningless.
        ASSERT_NE(after, before);
        EXPECT_EQ(Stack().count(), steps + 1); // one step
        editor.Undo();
        EXPECT_EQ(Print(), before);
        editor.Redo();
        EXPECT_EQ(Print(), after);
        // A second undo and redo checks that redoing a step that was already redone still gives
        // the same state.
        editor.Undo();
        editor.Redo();
        EXPECT_EQ(Print(), after);
    }
}

TEST_F(HistoryTest, RandomEditSequencesUndoToTheStartAndRedoToTheEnd) {
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // pick(n) gives 0 to n-1 from a generator seeded per run, so a failing sequence can be
        // replayed from the seed shown by SCOPED_TRACE.
        const auto pick = [&](int n) { return static_cast<int>(random() % n); };
        editor.History().Clear();
        document.Clear();
        scale = {1.0, 1.0, QStringLiteral("Pixel")};
        ThreeElements(*this);
        // The history is cleared again after the setup, so that the start state is the bottom of
        // the stack.
        editor.History().Clear();
        const std::string start = Print();
        std::vector<std::string> states{start};
        for (int step = 0; step < 25; ++step) {
            const int x = 20 + pick(400), y = 20 + pick(300);
            const std::uint32_t n = document.count();
            // Ten outcomes: 0 to 7 are edits, 8 undoes, and the rest redo three times in four and
            // start a new work once in four.
            switch (pick(10)) {
            case 0:
                Rect(x, y, x + 10 + pick(80), y + 10 + pick(60));
                break;
            case 1:
                Polygon(x, y);
                break;
            case 2:
                if (n) {
                    SelectOnly(static_cast<std::uint32_t>(pick(static_cast<int>(n))));
                    host.tool = Tool::Zeiger;
                    // Each direction is -1, 0 or 1, and the third argument is true or false at
                    // random.
                    editor.ArrowKey(pick(3) - 1, pick(3) - 1, pick(2));
                }
                break;
            case 3:
                if (n) {
                    const auto i = static_cast<std::uint32_t>(pick(static_cast<int>(n)));
                    SelectOnly(i);
                    host.tool = Tool::Zeiger;
                    // The drag starts on a handle: the first vertex for elements that have
                    // vertices, otherwise the point (x1, y1).
                    const TVertex handle = VertexCount(document[i])
                                               ? VertexAt(document[i], 0)
                                               : TVertex{document[i].x1, document[i].y1};
                    Drag(static_cast<int>(handle.x), static_cast<int>(handle.y), x, y);
                }
                break;
            case 4:
                if (n) {
                    SelectOnly(static_cast<std::uint32_t>(pick(static_cast<int>(n))));
                    editor.Lschen1Click();
                }
                break;
            case 5:
                if (n) {
                    SelectOnly(static_cast<std::uint32_t>(pick(static_cast<int>(n))));
                    editor.Kopieren1Click();
                    editor.Einfgen1Click();
                }
                break;
            case 6:
                if (n) {
                    SelectOnly(static_cast<std::uint32_t>(pick(static_cast<int>(n))));
                    host.labelAnswers = {QString::number(step)};
                    editor.Beschreibungbearbeiten1Click();
                }
                break;
            case 7:
                host.tool = Tool::Massstab;
                // The scale step runs with the host's numerisch confirmation set or not at random,
                // so both outcomes are covered.
                host.numerischConfirmed = pick(2);
                Press(x, y), Press(x + 50, y + pick(50));
                break;
            case 8:
                editor.Undo();
                break;
            default:
                if (pick(4) == 0) {
                    messages.answers = {MessageAnswer::Yes};
                    editor.Neu1Click();
                } else {
                    editor.Redo();
                }
                break;
            }
            // The work as each step of the history leaves it.
            states.resize(static_cast<std::size_t>(Stack().count()) + 1);
            states[static_cast<std::size_t>(Stack().index())] = Print();
        }
        // Undoing everything must give back the state after the setup. Each redo must then match
        // the state recorded for that stack index.
        while (Stack().canUndo())
            editor.Undo();
        EXPECT_EQ(Print(), start);
        while (Stack().canRedo()) {
            editor.Redo();
            ASSERT_EQ(Print(), states[static_cast<std::size_t>(Stack().index())]);
        }
    }
}

// Repeated arrow keys merge into one step; a mouse press ends the run, so the next arrow key
// starts a new step.
TEST_F(HistoryTest, ARunOfArrowKeysIsOneStepAndAPressEndsTheRun) {
    Rect(100, 100, 150, 130);
    SelectOnly(0);
    host.tool = Tool::Zeiger;
    host.view.zoom = 200;
    const int steps = Stack().count();
    for (int k = 0; k < 3; ++k)
        editor.ArrowKey(1, 0, false);
    // At 200 % one screen pixel is 0.5 document units, so three presses move x1 from 100 to 101.5.
    EXPECT_DOUBLE_EQ(document[0].x1, 101.5); // 3 surface pixels at 200 %
    EXPECT_EQ(Stack().count(), steps + 1);
    // A press outside the element clears the selection, which is why the element is selected again
    // before the next key.
    editor.PaintBox1MouseDown(Qt::LeftButton, 600, 600); // away: clears the selection
    SelectOnly(0);
    editor.ArrowKey(0, 1, true);
    // With the third argument set, the step is ten screen pixels, here 5 document units: 100
    // becomes 105.
    EXPECT_DOUBLE_EQ(document[0].y1, 105);
    EXPECT_EQ(Stack().count(), steps + 2);
    // Two undos take back both runs, the merged three presses and the single larger one.
    editor.Undo();
    editor.Undo();
    EXPECT_DOUBLE_EQ(document[0].x1, 100);
    EXPECT_DOUBLE_EQ(document[0].y1, 100);
}

// Over a handle, or with a measuring tool, the arrow keys move the pointer and leave the element
// where it is.
TEST_F(HistoryTest, ArrowKeysMoveThePointerOverAHandleOrWithAMeasuringTool) {
    Rect(100, 100, 150, 130);
    SelectOnly(0);
    host.tool = Tool::Zeiger;
    editor.PaintBox1MouseMove(151, 129); // on the corner handle
    editor.ArrowKey(-1, 0, false);
    EXPECT_EQ(host.pointerX, -1);
    EXPECT_DOUBLE_EQ(document[0].x1, 100);
    host.tool = Tool::Polygon;
    editor.ArrowKey(0, 1, true);
    EXPECT_EQ(host.pointerY, 10);
}

// Escape closes the open polygon without the label prompt, even though labels are asked for: three
// presses plus the closing vertex make 4 vertices. The two later presses start a second element,
// which undo takes back and redo restores, with still no prompt.
TEST_F(HistoryTest, UndoDuringAGestureTakesBackTheUnfinishedElementAndEscapeAsksNothing) {
    host.askForLabels = true;
    host.tool = Tool::Polygon;
    Press(0, 0), Press(100, 0), Press(100, 100);
    editor.Escape(); // ends it closed, without the label prompt
    EXPECT_FALSE(editor.CurrentGesture().inlinie);
    EXPECT_EQ(host.labelPrompts, 0);
    ASSERT_EQ(document.count(), 1u);
    EXPECT_EQ(VertexCount(document[0]), 4u);
    Press(200, 0), Press(300, 0);
    editor.Undo();
    EXPECT_EQ(document.count(), 1u);
    EXPECT_EQ(host.labelPrompts, 0);
    editor.Redo();
    EXPECT_EQ(document.count(), 2u);
}

TEST_F(HistoryTest, TheHistoryKeepsAThousandStepsAndHoldsAPictureOnce) {
    host.tool = Tool::Zeiger;
    Rect(10, 10, 20, 20);
    SelectOnly(0);
    host.tool = Tool::Zeiger;
    editor.PaintBox1MouseMove(500, 500);
    for (int k = 0; k < 1200; ++k) {
        // Sealing before each key ends the run, so every arrow key becomes its own step; 1200
        // steps are made and the stack keeps only kLimit of them.
        editor.History().Seal();
        editor.ArrowKey(1, 0, false);
    }
    EXPECT_EQ(Stack().count(), THistory::kLimit);

    // DibBlocksInUse counts the picture blocks allocated at that moment. Recording the replacement
    // must add the opened picture's blocks once and no copy: one block when its two header
    // pointers share storage, otherwise two.
    const std::int64_t blocks = DibBlocksInUse();
    Changes changes;
    dib opened = newdib(64, 32, 24, {}, 0);
    changes.push_back(std::make_unique<PictureReplaced>(picture));
    picture = opened;
    editor.History().Record(QStringLiteral("Bild öffnen"), std::move(changes));
    EXPECT_EQ(DibBlocksInUse(), blocks + (opened.pmih == opened.poih ? 1 : 2));
    editor.Undo();
    // Undo brings back the empty picture; redo gives back the same buffer pointer, not a copy.
    EXPECT_EQ(picture.poi, nullptr);
    editor.Redo();
    EXPECT_EQ(picture.poi, opened.poi);
    editor.Undo();
    editor.History().Clear(); // the step held the opened picture: it goes
    EXPECT_EQ(DibBlocksInUse(), blocks);
}

} // namespace
