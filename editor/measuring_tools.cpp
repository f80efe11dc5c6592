// Presses on the drawing surface: the dispatch by tool to the pointer, the
// hand and the measuring tools' handlers, and the right-button press.
#include "editor.h"

#include "measuring_tool.h"

#include "i18n/translateunit.h"

namespace {

// Arrow keys in a run fold into one step under this key.
constexpr int kNudgeKey = 1;

} // namespace

// The history works on the same document, scale and picture as the gesture. The scale line's check
// mark is read and set through the host, and every undo or redo ends with host.Repaint.
TEditor::TEditor(TDocument& document, Scale& scale, dib& picture, EditorHost& host,
                 EditorPrompts& prompts)
    : document_(document), host_(host), prompts_(prompts),
      history_(Work{document, scale, picture, [&host] { return host.ScaleLineShown(); },
                    [&host](bool shown) { host.SetScaleLineShown(shown); }},
               [&host] { host.Repaint(); }),
      gesture_(document, scale, host, prompts) {
    // Set in the body, after both members exist, so the gesture records its steps into this
    // editor's history.
    gesture_.history = &history_;
}

TEditor::~TEditor() {
    ReleaseCopy();
}

void TEditor::PaintBox1MouseDown(Qt::MouseButton button, std::int32_t X, std::int32_t Y) {
    // Every press seals the history first. So a press ends a run of arrow-key moves, and the next
    // step is not folded into the one before.
    history_.Seal();
    // Kept for ArrowKey and Guidance, which judge what lies under the pointer from the last press
    // or move.
    pointerX_ = X;
    pointerY_ = Y;
    if (button == Qt::RightButton)
        RightPress();
    else
        NormalPress(X, Y);
}

void TEditor::NormalPress(std::int32_t X, std::int32_t Y) {
    const Tool tool = host_.ToolDown();
    if (tool == Tool::Zeiger) {
        // A corner of the plane scale moves when no handle of a
        // selected element is under the pointer.
        if (!HandleUnderPointer(document_, host_.View(), X, Y) &&
            cornerDrag_.Press(gesture_.scale, host_.ScaleLineShown(), host_.View(), X, Y))
            return;
        // PickAtPress updates pick and reports whether the surface needs repainting.
        const bool repaint = PickAtPress(document_, host_.View(), X, Y, host_.MeasureLabel(), pick);
        lastMoveX_ = X;
        lastMoveY_ = Y;
        // Emptied first, so a press that catches no handle leaves nothing to record for a drag.
        dragBefore_.clear();
        if (pick.dragpoint) {
            std::vector<std::uint32_t> dragged;
            for (std::uint32_t i = 0; i < document_.count(); ++i) {
                const Telemente& e = document_[i];
                if (e.dragvert || e.dragit1 || e.dragit2 || e.dragit3 || e.dragit4)
                    dragged.push_back(i);
            }
            // When a handle is caught, the placement of every element with a drag flag is taken
            // now, as the state before the drag.
            dragBefore_ = ElementsPlaced::Before(document_, dragged);
        }
        if (repaint)
            host_.Repaint();
        return;
    }
    if (tool == Tool::Hand) {
        // The press point and scroll positions are kept so later moves can scroll relative to
        // where the drag began.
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
    // The tool down now decides how a press continues, even if a different tool started the
    // gesture.
    if (gesture_.inlinie)
        handler->Continue(gesture_, X, Y);
    else
        handler->Begin(gesture_, X, Y);
}

void TEditor::RightPress() {
    EndDrags();
    // Unlike Escape, a right press also ends any drag in progress.
    gesture_.End(host_.ToolDown() == Tool::Polygon);
}

void TEditor::Escape() {
    history_.Seal();
    if (gesture_.inlinie)
        gesture_.End(host_.ToolDown() == Tool::Polygon, false);
}

// Runs before undo and redo, so that no drag or gesture is half done while the history moves.
void TEditor::Settle() {
    history_.Seal();
    EndDrags();
    if (gesture_.inlinie)
        gesture_.End(host_.ToolDown() == Tool::Polygon, false);
}

void TEditor::Undo() {
    Settle();
    history_.Undo();
}

void TEditor::Redo() {
    Settle();
    history_.Redo();
}

void TEditor::ArrowKey(std::int32_t dx, std::int32_t dy, bool large) {
    // Shift multiplies the step by ten: an arrow with large set moves 10 pixels.
    const std::int32_t step = large ? 10 : 1;
    dx *= step;
    dy *= step;
    const ViewTransform view = host_.View();
    std::vector<std::uint32_t> selected;
    for (std::uint32_t i = 0; i < document_.count(); ++i)
        if (document_[i].selected)
            selected.push_back(i);
    // A run of keys goes on as it began: the pointer started on a handle
    // keeps moving when it leaves the handle, rather than the elements
    // suddenly following. The run ends with any other key or press, and
    // when the pointer is moved by hand.
    const bool sameRun =
        arrowRun_.seals == history_.Seals() && arrowRun_.x == pointerX_ && arrowRun_.y == pointerY_;
    if (!sameRun)
        arrowRun_.onHandle = HandleUnderPointer(document_, view, pointerX_, pointerY_) ||
                             PlaneCornerUnderPointer(gesture_.scale, host_.ScaleLineShown(), view,
                                                     pointerX_, pointerY_) >= 0;
    const bool moveElements = host_.ToolDown() == Tool::Zeiger && !selected.empty() &&
                              !pick.inmove && !pick.dragpoint && !gesture_.inlinie &&
                              !arrowRun_.onHandle;
    if (!moveElements) {
        // The run's expected position becomes the place the pointer is sent to. The next key
        // continues the run once the pointer reports that position.
        arrowRun_ = {history_.Seals(), pointerX_ + dx, pointerY_ + dy, arrowRun_.onHandle};
        host_.MovePointerBy(dx, dy);
        return;
    }
    // The elements move and the pointer stays, so the run keeps the current pointer position.
    arrowRun_ = {history_.Seals(), pointerX_, pointerY_, false};
    std::vector<ElementsPlaced::Entry> before = ElementsPlaced::Before(document_, selected);
    for (const std::uint32_t i : selected)
        DisplaceElement(i, static_cast<double>(dx * 100) / view.zoom,
                        static_cast<double>(dy * 100) / view.zoom);
    // kNudgeKey lets each move of the run fold into one "Verschieben" step until the next seal.
    RecordPlaces("Verschieben", std::move(before), kNudgeKey);
    host_.Repaint();
}

void TEditor::RecordPlaces(const char* text, std::vector<ElementsPlaced::Entry> before, int key) {
    auto change = ElementsPlaced::Since(document_, std::move(before));
    // Since gives null when no element changed place; then no step is recorded.
    if (!change)
        return;
    Changes changes;
    changes.push_back(std::move(change));
    // The entry text is translated before recording, because the history keeps its entry texts
    // already translated.
    history_.Record(TranslateText(QString::fromUtf8(text)), std::move(changes), key);
}

QString TEditor::Guidance() const {
    const Tool tool = host_.ToolDown();
    if (const MeasuringTool* handler = MeasuringToolFor(tool)) {
        // The handler's next step; while a gesture is in progress, the hint that Esc cancels is
        // added.
        QString text = TranslateText(QString::fromUtf8(handler->NextStep(gesture_)));
        if (gesture_.inlinie)
            text += QStringLiteral("; ") + TranslateText(QStringLiteral("Esc bricht ab"));
        return text;
    }
    if (tool == Tool::Zeiger &&
        (pick.dragpoint || HandleUnderPointer(document_, host_.View(), pointerX_, pointerY_)))
        return TranslateText(QStringLiteral(
            "Ziehen Sie den Punkt; Pfeiltasten bewegen den Mauszeiger um ein Pixel"));
    if (tool == Tool::Zeiger)
        return TranslateText(QStringLiteral(
            "Klicken Sie ein Element an; Pfeiltasten verschieben es, Umschalt mal zehn"));
    if (tool == Tool::Hand)
        return TranslateText(QStringLiteral("Ziehen Sie, um die Ansicht zu verschieben"));
    return QString();
}
