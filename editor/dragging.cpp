// Pointer movement and release: moving an element, panning, the text
// preview, dragging handles, the rubber band of a measurement in progress and
// the live offset point of a distance.
#include "editor.h"

#include "measuring_tool.h"

#include "i18n/translateunit.h"

#include <utility>
#include <vector>

namespace {

// Displacement of an element move: the integer pointer difference times 100,
// divided by the zoom.
double MoveDelta(std::int32_t now, std::int32_t start, std::int32_t zoom) {
    return static_cast<double>((now - start) * 100) / zoom;
}

} // namespace

void TEditor::DisplaceElement(std::uint32_t i, double dx, double dy) {
    Telemente& e = document_[i];
    e.x1 += dx, e.y1 += dy, e.x2 += dx, e.y2 += dy, e.x3 += dx, e.y3 += dy;
    for (std::uint32_t k = 0; k < VertexCount(e); ++k) {
        TVertex& v = e.vert->at(k);
        v.x += dx;
        v.y += dy;
    }
}

void TEditor::PaintBox1MouseMove(std::int32_t X, std::int32_t Y) {
    pointerX_ = X;
    pointerY_ = Y;
    const ViewTransform view = host_.View();
    if (pick.inmove) {
        if (static_cast<std::uint32_t>(pick.moveobj) >= document_.count())
            return;
        const auto i = static_cast<std::uint32_t>(pick.moveobj);
        const ElementPlace place = ElementPlace::Of(document_[i]);
        DisplaceElement(i, MoveDelta(X, pick.movex, view.zoom),
                        MoveDelta(Y, pick.movey, view.zoom));
        const std::uint32_t moving[] = {i};
        host_.RepaintDragged(moving);
        movedOnTop_ = true;
        place.ApplyTo(document_[i]);
        lastMoveX_ = X;
        lastMoveY_ = Y;
        return;
    }
    if (inhand) {
        host_.SetScrollQuietly(ooffx + dragxx - X, ooffy + dragyy - Y);
        host_.Repaint();
        return;
    }
    if (cornerDrag_.Active()) {
        // Every value follows the plane: the whole pass, not a drag layer.
        if (cornerDrag_.Move(gesture_.scale, view, X, Y))
            host_.Repaint();
        return;
    }
    const MeasuringTool* tool = MeasuringToolFor(host_.ToolDown());
    if (tool && tool->Previews()) {
        tool->Follow(gesture_, X, Y);
        return;
    }
    if (pick.dragpoint) {
        DragHandles(X, Y);
        return;
    }
    if (!gesture_.inlinie)
        return;
    // A gesture pending under the pointer or the hand still shows its line.
    if (tool)
        tool->Follow(gesture_, X, Y);
    else
        gesture_.DrawBand(Gesture::Band::Line, PointRule::None, X, Y);
}

// Handles are set from their start positions, never accumulated.
void TEditor::DragHandles(std::int32_t X, std::int32_t Y) {
    const ViewTransform view = host_.View();
    sx = view.ToPictureX(X) - pick.dragx;
    sy = view.ToPictureY(Y) - pick.dragy;
    std::vector<std::uint32_t> moving;
    for (std::uint32_t i = 0; i < document_.count(); ++i) {
        Telemente& e = document_[i];
        if (e.dragvert || e.dragit1 || e.dragit2 || e.dragit3 || e.dragit4)
            moving.push_back(i);
        if (e.dragvert && VertexCount(e) > 0) {
            const TVertex moved{e.ox1 + sx, e.oy1 + sy};
            const std::uint32_t last = VertexCount(e) - 1;
            const auto index = static_cast<std::uint32_t>(e.dragvertnr);
            if (e.dragvertnr >= 0 && index <= last) {
                // A polygon's first and last vertex move together, so a closed
                // polygon stays closed.
                if (e.typ == elPolygon) {
                    if (index == 0)
                        e.vert->at(last) = moved;
                    if (index == last)
                        e.vert->at(0) = moved;
                }
                e.vert->at(index) = moved;
            }
        }
        if (e.dragit1)
            e.x1 = e.ox1 + sx, e.y1 = e.oy1 + sy;
        if (e.dragit2)
            e.x2 = e.ox2 + sx, e.y2 = e.oy2 + sy;
        if (e.dragit3)
            e.x3 = e.ox3 + sx, e.y3 = e.oy3 + sy;
        if (e.dragit4)
            e.x4 = e.ox4 + sx, e.y4 = e.oy4 + sy;
    }
    host_.RepaintDragged(moving);
}

// Ends a move, a handle drag or a pan as a release where the pointer last
// was would: what the surface shows stays. The caller repaints.
void TEditor::EndDrags() {
    movedOnTop_ = false;
    if (pick.inmove) {
        pick.inmove = false;
        const auto i = static_cast<std::uint32_t>(pick.moveobj);
        if (i < document_.count()) {
            auto before = ElementsPlaced::Before(document_, {i});
            const std::int32_t zoom = host_.View().zoom;
            DisplaceElement(i, MoveDelta(lastMoveX_, pick.movex, zoom),
                            MoveDelta(lastMoveY_, pick.movey, zoom));
            RecordPlaces("Verschieben", std::move(before));
        }
    }
    if (pick.dragpoint) {
        pick.dragpoint = false;
        RecordPlaces("Punkt verschieben", std::move(dragBefore_));
        dragBefore_.clear();
    }
    inhand = false;
    EndCornerDrag();
}

void TEditor::EndCornerDrag() {
    if (!cornerDrag_.Active())
        return;
    if (std::unique_ptr<ScaleChanged> change = cornerDrag_.Release(gesture_.scale)) {
        Changes changes;
        changes.push_back(std::move(change));
        history_.Record(TranslateText(QStringLiteral("Punkt verschieben")), std::move(changes));
    }
}

void TEditor::PaintBox1MouseUp(Qt::MouseButton, std::int32_t X, std::int32_t Y) {
    if (pick.inmove) {
        pick.inmove = false;
        const bool shownOnTop = std::exchange(movedOnTop_, false);
        if (static_cast<std::uint32_t>(pick.moveobj) >= document_.count())
            return;
        const std::int32_t zoom = host_.View().zoom;
        const auto i = static_cast<std::uint32_t>(pick.moveobj);
        auto before = ElementsPlaced::Before(document_, {i});
        DisplaceElement(i, MoveDelta(X, pick.movex, zoom), MoveDelta(Y, pick.movey, zoom));
        RecordPlaces("Verschieben", std::move(before));
        // The last movement showed the element where the pointer was then,
        // drawn over the others; the release shows where it is stored now, in
        // list order.
        if (X != lastMoveX_ || Y != lastMoveY_ || shownOnTop)
            host_.Repaint();
        return;
    }
    if (inhand) {
        inhand = false;
        return;
    }
    if (cornerDrag_.Active()) {
        EndCornerDrag();
        host_.Repaint();
        return;
    }
    if (pick.dragpoint) {
        pick.dragpoint = false;
        RecordPlaces("Punkt verschieben", std::move(dragBefore_));
        dragBefore_.clear();
        host_.Repaint();
    }
}
