// Presses on the drawing surface: the dispatch by tool, the measuring
// gestures of single presses, the right-button press, text labels and the
// label prompt after a finished measurement.
#include "editor.h"

#include "core/owned_text.h"

#include <cmath>
#include <utility>
#include <vector>

std::int32_t ElementKindOfTool(Tool tool) {
    switch (tool) {
    case Tool::Angle:
        return elAngle;
    case Tool::Polygon:
        return elPolygon;
    case Tool::Strecke:
        return elStrecke;
    case Tool::Massstab:
        return elMassstab;
    case Tool::Dimension:
    case Tool::Schraeg:
        return elDimension;
    case Tool::Circle:
        return elCircle;
    case Tool::Rect:
        return elRect;
    default:
        return -1;
    }
}

bool IsLineTool(Tool tool) {
    switch (tool) {
    case Tool::Massstab:
    case Tool::Dimension:
    case Tool::Schraeg:
    case Tool::Polygon:
    case Tool::Strecke:
    case Tool::Angle:
        return true;
    default:
        return false;
    }
}

namespace {

bool IsVertexKind(std::int32_t kind) {
    return kind == elAngle || kind == elPolygon || kind == elStrecke;
}

bool IsDistanceTool(Tool tool) {
    return tool == Tool::Dimension || tool == Tool::Schraeg;
}

} // namespace

TEditor::TEditor(TDocument& document, Scale& scale, EditorHost& host, EditorPrompts& prompts)
    : document_(document), scale_(scale), host_(host), prompts_(prompts) {}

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
    if (inlinie) {
        ContinueGesture(X, Y);
        return;
    }
    if (tool == Tool::Text) {
        PlaceTextLabel(X, Y);
        return;
    }
    if (ElementKindOfTool(tool) >= 0)
        StartGesture(X, Y);
}

void TEditor::StartGesture(std::int32_t X, std::int32_t Y) {
    const ViewTransform view = host_.View();
    inlinie = true;
    startx = view.ToPictureX(X);
    starty = view.ToPictureY(Y);
    document_.lastnr = 0;
    // The start point always snaps, whatever keys are held.
    if (const auto snapped = fangpunkt(document_, view, X, Y)) {
        startx = snapped->x;
        starty = snapped->y;
    }
}

// Square and circle: the shorter extent wins, the direction is kept.
void TEditor::ApplySquare(double& x, double& y) const {
    const double dx = std::fabs(x - startx);
    const double dy = std::fabs(y - starty);
    if (dy >= dx)
        y = y > starty ? starty + dx : starty - dx;
    else
        x = x > startx ? startx + dy : startx - dy;
}

// Further points snap to a stored point under the pointer unless a Ctrl key
// is held.
void TEditor::SnapUnlessCtrl(std::int32_t X, std::int32_t Y, double& x, double& y) const {
    if (host_.Keys().ctrl)
        return;
    if (const auto snapped = fangpunkt(document_, host_.View(), X, Y)) {
        x = snapped->x;
        y = snapped->y;
    }
}

// Lines of the line tools: Ctrl keeps them horizontal, Alt vertical, both
// together put the point on the previous one.
void TEditor::LockAxes(Tool tool, double& x, double& y) const {
    if (!IsLineTool(tool))
        return;
    const KeyState keys = host_.Keys();
    if (keys.ctrl)
        y = starty;
    if (keys.alt)
        x = startx;
}

void TEditor::ContinueGesture(std::int32_t X, std::int32_t Y) {
    const Tool tool = host_.ToolDown();
    if (tool == Tool::Text) {
        // The text tool has no element to continue: the pending gesture ends
        // as a right-button press would end it, and nothing is placed.
        EndGesture(false);
        return;
    }
    const ViewTransform view = host_.View();
    const KeyState keys = host_.Keys();

    tempx = view.ToPictureX(X);
    tempy = view.ToPictureY(Y);
    if ((tool == Tool::Circle || tool == Tool::Rect) && keys.leftCtrl)
        ApplySquare(tempx, tempy);
    SnapUnlessCtrl(X, Y, tempx, tempy);
    endx = tempx;
    endy = tempy;

    // The new reference line replaces the old one, which is kept until the
    // scale dialog is confirmed.
    std::vector<std::pair<std::uint32_t, Telemente>> oldScaleLines;
    if (tool == Tool::Massstab) {
        for (std::int64_t i = static_cast<std::int64_t>(document_.count()) - 1; i >= 0; --i) {
            const auto index = static_cast<std::uint32_t>(i);
            if (document_[index].typ != elMassstab)
                continue;
            if (const auto taken = document_.TakeElement(index))
                oldScaleLines.emplace_back(index, *taken);
        }
    }
    LockAxes(tool, endx, endy);

    double d = 0;
    bool created = false;
    if (IsDistanceTool(tool) && document_.lastnr > 0) {
        if (HasLastElement()) {
            Telemente& last = document_[LastIndex()];
            last.x3 = endx;
            last.y3 = endy;
        }
        ++document_.lastnr;
    } else if ((tool == Tool::Polygon || tool == Tool::Strecke || tool == Tool::Angle) &&
               document_.lastnr > 0) {
        if (HasLastElement()) {
            document_.AppendVertex(LastIndex(), endx, endy);
            if (tool == Tool::Angle && VertexCount(document_[LastIndex()]) == 3) {
                ComputeAngle(document_[LastIndex()]);
                inlinie = false;
                FinishMeasurement();
            }
        }
    } else if (const std::int32_t kind = ElementKindOfTool(tool); kind >= 0) {
        if (Telemente* e = document_.AppendElement()) {
            const std::uint32_t i = LastIndex();
            e->typ = kind;
            if (IsVertexKind(kind)) {
                document_.AppendVertex(i, startx, starty);
                document_.AppendVertex(i, endx, endy);
            }
            Telemente& element = document_[i];
            element.closed = false;
            element.nr = document_.lastnr;
            ++document_.lastnr;
            element.x1 = startx;
            element.y1 = starty;
            element.x2 = endx;
            element.y2 = endy;
            element.x3 = endx;
            element.y3 = endy;
            element.x4 = 0;
            element.y4 = 0;
            d = std::sqrt((endx - startx) * (endx - startx) + (endy - starty) * (endy - starty));
            created = true;
        }
    }
    startx = endx;
    starty = endy;

    if (IsDistanceTool(tool)) {
        host_.Repaint();
        if (document_.lastnr > 1) {
            inlinie = false;
            if (HasLastElement()) {
                document_[LastIndex()].x4 = 0;
                if (tool == Tool::Schraeg) {
                    if (const auto inclination = prompts_.AskInclination(0)) {
                        document_[LastIndex()].x4 = *inclination;
                        // The value changes with the inclination: show it now.
                        host_.Repaint();
                    }
                }
                Bezeichnungeingeben();
            }
            PointerOption();
        }
    } else if (tool == Tool::Circle || tool == Tool::Rect) {
        inlinie = false;
        FinishMeasurement();
    } else if (tool == Tool::Massstab) {
        inlinie = false;
        const Scale before = scale_;
        if (created) {
            scale_.mas1 = d;
            scale_.mas2 = d;
        }
        if (created && host_.Numerisch()) {
            for (auto& [index, line] : oldScaleLines)
                ReleaseElementContents(line);
        } else {
            // Left unconfirmed: the scale and the old reference line come back.
            if (created)
                if (auto line = document_.TakeElement(LastIndex()))
                    ReleaseElementContents(*line);
            for (auto it = oldScaleLines.rbegin(); it != oldScaleLines.rend(); ++it)
                if (!document_.PutElement(it->first, it->second))
                    ReleaseElementContents(it->second);
            scale_ = before;
            host_.Repaint();
        }
        PointerOption();
    }
}

void TEditor::RightPress() {
    EndDrags();
    EndGesture(host_.ToolDown() == Tool::Polygon);
}

// A gesture finishes a measurement only once its element exists; only then
// is a polygon closed and a label asked for.
void TEditor::EndGesture(bool closePolygon) {
    const bool finished = inlinie && document_.lastnr > 0 && HasLastElement();
    inlinie = false;
    if (finished && closePolygon) {
        const Telemente& last = document_[LastIndex()];
        if (last.typ == elPolygon && VertexCount(last) > 0) {
            const TVertex first = VertexAt(last, 0);
            document_.AppendVertex(LastIndex(), first.x, first.y);
        }
    }
    host_.Repaint();
    if (finished)
        Bezeichnungeingeben();
    PointerOption();
}

void TEditor::PlaceTextLabel(std::int32_t X, std::int32_t Y) {
    const ViewTransform view = host_.View();
    startx = endx = view.ToPictureX(X);
    starty = endy = view.ToPictureY(Y);
    if (const auto text = prompts_.AskLabel(QString())) {
        if (Telemente* e = document_.AppendElement()) {
            e->typ = elText;
            e->closed = false;
            e->nr = 0;
            e->x1 = e->x2 = startx;
            e->y1 = e->y2 = starty;
            document_.SetLabel(LastIndex(), *text);
        }
    }
    host_.Repaint();
    PointerOption();
}

void TEditor::FinishMeasurement() {
    host_.Repaint();
    Bezeichnungeingeben();
    PointerOption();
}

void TEditor::PointerOption() {
    if (host_.BackToPointer())
        host_.SetToolDown(Tool::Zeiger);
}

void TEditor::Bezeichnungeingeben() {
    if (!host_.AskForLabels() || !HasLastElement())
        return;
    // The field shows the label the element has, so that Enter keeps it.
    if (const auto text = prompts_.AskLabel(TextView(document_[LastIndex()].name).toString()))
        document_.SetLabel(LastIndex(), *text);
    host_.Repaint();
}
