/*
 * Carries a measuring gesture from its first press to its history step. Start sets the first
 * point; TakePoint and FollowPoint turn pointer positions into picture points, snapping them to
 * stored points or shown plane corners and bending them with the modifier keys. CreateElement
 * appends the element from those points. Finish or End then repaints, asks for a label, records
 * the step and applies the pointer option. DrawBand shows the rubber band between presses from the
 * same state.
 */
#include "gesture.h"

#include "core/owned_text.h"
#include "plane_corner_drag.h"
#include "work_changes.h"

#include "document/hit_testing.h"
#include "i18n/translateunit.h"
#include "render/canvas.h"
#include "render/primitives.h"

#include <cmath>

namespace {

bool IsVertexKind(std::int32_t kind) {
    return kind == elAngle || kind == elPolygon || kind == elStrecke;
}

} // namespace

void Gesture::Start(std::int32_t X, std::int32_t Y) {
    const ViewTransform view = host.View();
    inlinie = true;
    startx = view.ToPictureX(X);
    starty = view.ToPictureY(Y);
    // End finishes a measurement only when lastnr is above zero, and CreateElement raises it, so a
    // gesture that never created an element ends without a step.
    document.lastnr = 0;
    planeCorners.clear();
    if (const auto snapped = SnapPoint(X, Y)) {
        startx = snapped->x;
        starty = snapped->y;
    }
}

// A stored point wins over a plane corner; a corner is only tried when fangpunkt finds nothing.
std::optional<TVertex> Gesture::SnapPoint(std::int32_t X, std::int32_t Y) const {
    const ViewTransform view = host.View();
    if (const auto snapped = fangpunkt(document, view, X, Y))
        return snapped;
    const int corner = PlaneCornerUnderPointer(scale, host.ScaleLineShown(), view, X, Y);
    if (corner < 0)
        return std::nullopt;
    const QPointF at = scale.plane->corners[static_cast<std::size_t>(corner)];
    return TVertex{at.x(), at.y()};
}

// Square and circle: the shorter extent wins, the direction is kept.
void Gesture::ApplySquare(double& x, double& y) const {
    const double dx = std::fabs(x - startx);
    const double dy = std::fabs(y - starty);
    // Example: start (0,0), pointer (30,-50): dx 30, dy 50, so y becomes -30 and the point is
    // (30,-30).
    if (dy >= dx)
        y = y > starty ? starty + dx : starty - dx;
    else
        x = x > startx ? startx + dy : startx - dy;
}

void Gesture::SnapUnlessCtrl(std::int32_t X, std::int32_t Y, double& x, double& y) const {
    if (host.Keys().ctrl)
        return;
    if (const auto snapped = SnapPoint(X, Y)) {
        x = snapped->x;
        y = snapped->y;
    }
}

// Ctrl keeps a line horizontal, Alt vertical; both together put the point on
// the previous one.
void Gesture::LockAxes(double& x, double& y) const {
    const KeyState keys = host.Keys();
    if (keys.ctrl)
        y = starty;
    if (keys.alt)
        x = startx;
}

void Gesture::TakePoint(PointRule rule, std::int32_t X, std::int32_t Y) {
    const ViewTransform view = host.View();
    tempx = view.ToPictureX(X);
    tempy = view.ToPictureY(Y);
    // The square is formed before snapping, so a snapped point replaces the square shape.
    if (rule == PointRule::Square && host.Keys().leftCtrl)
        ApplySquare(tempx, tempy);
    SnapUnlessCtrl(X, Y, tempx, tempy);
    // tempx and tempy keep the point without the axis lock; only endx and endy are locked to the
    // previous point.
    endx = tempx;
    endy = tempy;
    if (rule == PointRule::AxisLock)
        LockAxes(endx, endy);
}

void Gesture::FollowPoint(PointRule rule, std::int32_t X, std::int32_t Y) {
    const ViewTransform view = host.View();
    tempx = view.ToPictureX(X);
    tempy = view.ToPictureY(Y);
    SnapUnlessCtrl(X, Y, tempx, tempy);
    if (rule == PointRule::Square && host.Keys().leftCtrl)
        ApplySquare(tempx, tempy);
    else if (rule == PointRule::AxisLock)
        LockAxes(tempx, tempy);
}

std::optional<double> Gesture::CreateElement(std::int32_t kind) {
    Telemente* e = document.AppendElement();
    if (!e)
        return std::nullopt;
    const std::uint32_t i = LastIndex();
    e->typ = kind;
    // Other kinds keep their geometry only in points 1 to 4.
    if (IsVertexKind(kind)) {
        document.AppendVertex(i, startx, starty);
        document.AppendVertex(i, endx, endy);
    }
    Telemente& element = document[i];
    element.closed = false;
    element.nr = document.lastnr;
    ++document.lastnr;
    element.x1 = startx;
    element.y1 = starty;
    element.x2 = endx;
    element.y2 = endy;
    // Point 3 starts on the end point and point 4 at zero.
    element.x3 = endx;
    element.y3 = endy;
    element.x4 = 0;
    element.y4 = 0;
    // Straight-line distance in picture coordinates: from (0,0) to (3,4) gives 5.
    return std::sqrt((endx - startx) * (endx - startx) + (endy - starty) * (endy - starty));
}

void Gesture::Finish() {
    // The repaint comes first, so the finished element is visible behind the label dialog; the
    // step is recorded after the label is set.
    host.Repaint();
    AskLabel();
    RecordPlaced();
    PointerOption();
}

void Gesture::RecordPlaced() {
    // Without an attached history nothing is recorded.
    if (!history || !HasLastElement())
        return;
    Changes changes;
    changes.push_back(std::make_unique<ElementsAdded>(std::vector<std::uint32_t>{LastIndex()}));
    const char* text = Last().typ == elText ? "Beschriftung hinzufügen" : "Messung hinzufügen";
    history->Record(TranslateText(QString::fromUtf8(text)), std::move(changes));
}

void Gesture::End(bool closePolygon, bool ask) {
    // A gesture counts as finished only if one is in progress, it created an element and the
    // document is not empty.
    const bool finished = inlinie && document.lastnr > 0 && HasLastElement();
    inlinie = false;
    if (finished && closePolygon) {
        const Telemente& last = Last();
        if (last.typ == elPolygon && VertexCount(last) > 0) {
            // Closing appends a copy of the first vertex.
            const TVertex first = VertexAt(last, 0);
            document.AppendVertex(LastIndex(), first.x, first.y);
        }
    }
    host.Repaint();
    if (finished) {
        if (ask)
            AskLabel();
        RecordPlaced();
    }
    // The pointer option applies even when nothing was finished.
    PointerOption();
}

void Gesture::AskLabel() {
    if (!host.AskForLabels() || !HasLastElement())
        return;
    // The field shows the label the element has, so that Enter keeps it.
    if (const auto text = prompts.AskLabel(TextView(Last().name).toString()))
        document.SetLabel(LastIndex(), *text);
    // Repaints even when the dialog was cancelled.
    host.Repaint();
}

void Gesture::PointerOption() {
    if (host.BackToPointer())
        host.SetToolDown(Tool::Zeiger);
}

void Gesture::DrawBand(Band band, PointRule rule, std::int32_t X, std::int32_t Y) {
    const ViewTransform view = host.View();
    const DrawingSettings settings = host.Settings();
    FollowPoint(rule, X, Y);
    const CanvasPoint from = ToSurface(view, startx, starty);
    const CanvasPoint to = ToSurface(view, tempx, tempy);
    host.DrawFeedback([&](Canvas& canvas) {
        SelectElementPen(canvas, settings, view);
        if (band == Band::Line) {
            canvas.MoveTo(from.x, from.y);
            canvas.LineTo(to.x, to.y);
            return;
        }
        // A clear brush leaves the box as an outline; the solid brush is restored afterwards.
        canvas.SetBrushStyle(BrushStyle::Clear);
        if (band == Band::Rectangle)
            canvas.Rectangle(from.x, from.y, to.x, to.y);
        else
            canvas.Ellipse(from.x, from.y, to.x, to.y);
        canvas.SetBrushStyle(BrushStyle::Solid);
    });
}
