// Presses on the drawing surface: the dispatch by tool to the pointer, the
// hand and the measuring tools' handlers, and the right-button press.
#include "editor.h"

#include "measuring_tool.h"

TEditor::TEditor(TDocument& document, Scale& scale, EditorHost& host, EditorPrompts& prompts)
    : document_(document), host_(host), prompts_(prompts),
      gesture_(document, scale, host, prompts) {}

TEditor::~TEditor() {
    ReleaseCopy();
}

void TEditor::PaintBox1MouseDown(Qt::MouseButton button, std::int32_t X, std::int32_t Y) {
    if (button == Qt::RightButton)
        RightPress();
    else
        NormalPress(X, Y);
}

void TEditor::NormalPress(std::int32_t X, std::int32_t Y) {
    const Tool tool = host_.ToolDown();
    if (tool == Tool::Zeiger) {
        const bool repaint = PickAtPress(document_, host_.View(), X, Y, host_.MeasureLabel(), pick);
        lastMoveX_ = X;
        lastMoveY_ = Y;
        if (repaint)
            host_.Repaint();
        return;
    }
    if (tool == Tool::Hand) {
        inhand = true;
        dragxx = X;
        dragyy = Y;
        ooffx = host_.HorizontalScroll();
        ooffy = host_.VerticalScroll();
        return;
    }
    const MeasuringTool* handler = MeasuringToolFor(tool);
    if (!handler)
        return;
    if (gesture_.inlinie)
        handler->Continue(gesture_, X, Y);
    else
        handler->Begin(gesture_, X, Y);
}

void TEditor::RightPress() {
    EndDrags();
    gesture_.End(host_.ToolDown() == Tool::Polygon);
}
