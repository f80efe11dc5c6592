// Pointer movement and release: moving an element, panning, the text
// preview, dragging handles, the rubber band of a measurement in progress and
// the live offset point of a distance.
#include "editor.h"

#include "render/canvas.h"
#include "render/primitives.h"

#include "i18n/message_catalogue.h"

#include <utility>
#include <vector>

namespace {

// Points 1 … 3 and the vertices of one element, to show it displaced and put
// it back exactly as it was.
struct ElementPlace {
    double x1, y1, x2, y2, x3, y3;
    std::vector<TVertex> vertices;
};

ElementPlace SavePlace(const Telemente& e) {
    ElementPlace place{e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, {}};
    for (std::uint32_t k = 0; k < VertexCount(e); ++k)
        place.vertices.push_back(VertexAt(e, k));
    return place;
}

void RestorePlace(Telemente& e, const ElementPlace& place) {
    e.x1 = place.x1, e.y1 = place.y1, e.x2 = place.x2, e.y2 = place.y2, e.x3 = place.x3,
    e.y3 = place.y3;
    for (std::uint32_t k = 0; k < place.vertices.size() && k < VertexCount(e); ++k)
        e.vert->at(k) = place.vertices[k];
}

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
    const ViewTransform view = host_.View();
    if (pick.inmove) {
        if (static_cast<std::uint32_t>(pick.moveobj) >= document_.count())
            return;
        const auto i = static_cast<std::uint32_t>(pick.moveobj);
        const ElementPlace place = SavePlace(document_[i]);
        DisplaceElement(i, MoveDelta(X, pick.movex, view.zoom),
                        MoveDelta(Y, pick.movey, view.zoom));
        const std::uint32_t moving[] = {i};
        host_.RepaintDragged(moving);
        movedOnTop_ = true;
        RestorePlace(document_[i], place);
        lastMoveX_ = X;
        lastMoveY_ = Y;
        return;
    }
    if (inhand) {
        host_.SetScrollQuietly(ooffx + dragxx - X, ooffy + dragyy - Y);
        host_.Repaint();
        return;
    }
    if (host_.ToolDown() == Tool::Text) {
        const DrawingSettings settings = host_.Settings();
        host_.DrawFeedback([&](Canvas& canvas) {
            SelectScaledLabelFont(canvas, settings, view);
            const QString text = GetMessageText(7);
            const std::int32_t h = canvas.TextExtent(text).height();
            mytextout(canvas, settings, X, Y - h, text);
        });
        return;
    }
    if (pick.dragpoint) {
        DragHandles(X, Y);
        return;
    }
    if (inlinie) {
        const Tool tool = host_.ToolDown();
        if ((tool != Tool::Dimension && tool != Tool::Schraeg) || document_.lastnr < 1) {
            DrawRubberBand(X, Y);
        } else if (HasLastElement()) {
            // Third phase of a distance: the offset point follows the pointer
            // exactly, without snapping or constraints.
            Telemente& last = document_[LastIndex()];
            last.x3 = view.ToPictureX(X);
            last.y3 = view.ToPictureY(Y);
            host_.Repaint();
        }
    }
}

void TEditor::DrawRubberBand(std::int32_t X, std::int32_t Y) {
    const ViewTransform view = host_.View();
    const DrawingSettings settings = host_.Settings();
    const KeyState keys = host_.Keys();
    const Tool tool = host_.ToolDown();
    tempx = view.ToPictureX(X);
    tempy = view.ToPictureY(Y);
    SnapUnlessCtrl(X, Y, tempx, tempy);
    if (tool == Tool::Circle || tool == Tool::Rect) {
        if (keys.leftCtrl)
            ApplySquare(tempx, tempy);
    } else {
        LockAxes(tool, tempx, tempy);
    }
    const CanvasPoint from = ToSurface(view, startx, starty);
    const CanvasPoint to = ToSurface(view, tempx, tempy);
    host_.DrawFeedback([&](Canvas& canvas) {
        SelectElementPen(canvas, settings, view);
        if (tool == Tool::Circle || tool == Tool::Rect) {
            canvas.SetBrushStyle(BrushStyle::Clear);
            if (tool == Tool::Rect)
                canvas.Rectangle(from.x, from.y, to.x, to.y);
            else
                canvas.Ellipse(from.x, from.y, to.x, to.y);
            canvas.SetBrushStyle(BrushStyle::Solid);
        } else {
            canvas.MoveTo(from.x, from.y);
            canvas.LineTo(to.x, to.y);
        }
    });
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

void TEditor::PaintBox1MouseUp(Qt::MouseButton, std::int32_t X, std::int32_t Y) {
    if (pick.inmove) {
        pick.inmove = false;
        const bool shownOnTop = std::exchange(movedOnTop_, false);
        if (static_cast<std::uint32_t>(pick.moveobj) >= document_.count())
            return;
        const std::int32_t zoom = host_.View().zoom;
        DisplaceElement(static_cast<std::uint32_t>(pick.moveobj), MoveDelta(X, pick.movex, zoom),
                        MoveDelta(Y, pick.movey, zoom));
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
    if (pick.dragpoint) {
        pick.dragpoint = false;
        host_.Repaint();
    }
}
