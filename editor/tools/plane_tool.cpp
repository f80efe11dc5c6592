// The plane scale: the four corners of a rectangle of known size lying
// in the measured plane, in any order, then its real width, height and unit.
// Confirmed, the plane replaces the scale in force (and a reference line of
// a plain one) as one history step; refused corners or a cancelled dialog
// change nothing.
#include "editor/measuring_tool.h"
#include "editor/work_changes.h"

#include "core/prompts.h"
#include "document/plane_measure.h"
#include "i18n/translateunit.h"
#include "render/canvas.h"
#include "render/primitives.h"

#include <cmath>

namespace {

std::array<QPointF, 4> AsQuad(const std::vector<TVertex>& corners) {
    std::array<QPointF, 4> quad;
    for (std::size_t k = 0; k < 4; ++k)
        quad[k] = QPointF(corners[k].x, corners[k].y);
    return quad;
}

// Draws a chain of picture points as lines, closed when asked.
void DrawChain(Canvas& canvas, const ViewTransform& view, const std::vector<QPointF>& points,
               bool closed) {
    if (points.empty())
        return;
    const CanvasPoint first = ToSurface(view, points.front().x(), points.front().y());
    canvas.MoveTo(first.x, first.y);
    for (std::size_t k = 1; k < points.size(); ++k) {
        const CanvasPoint p = ToSurface(view, points[k].x(), points[k].y());
        canvas.LineTo(p.x, p.y);
    }
    if (closed)
        canvas.LineTo(first.x, first.y);
}

// The surface rectangle around the quadrilateral.
QRect SurfaceBounds(const ViewTransform& view, const std::array<QPointF, 4>& quad) {
    QRect bounds;
    for (const QPointF& c : quad) {
        const CanvasPoint p = ToSurface(view, c.x(), c.y());
        bounds |= QRect(p.x, p.y, 1, 1);
    }
    return bounds;
}

// What the dialog starts from: the calibration in force, or else the sides
// measured under the plain scale, to be overwritten.
PlaneSize InitialSize(const Gesture& g, const std::array<QPointF, 4>& quad) {
    PlaneSize size;
    size.unit = g.scale.einh;
    size.showScaleLine = g.host.ScaleLineShown();
    if (g.scale.plane) {
        size.width = g.scale.plane->width;
        size.height = g.scale.plane->height;
        return size;
    }
    const QPointF top = quad[1] - quad[0], left = quad[3] - quad[0];
    size.width = g.scale.Length(std::hypot(top.x(), top.y()));
    size.height = g.scale.Length(std::hypot(left.x(), left.y()));
    return size;
}

class PlaneCorners final : public MeasuringTool {
public:
    std::int32_t Kind() const override { return elMassstab; } // it replaces reference lines

    void Begin(Gesture& g, std::int32_t X, std::int32_t Y) const override {
        g.Start(X, Y);
        g.planeCorners = {{g.startx, g.starty}};
        Follow(g, X, Y);
    }

    void Continue(Gesture& g, std::int32_t X, std::int32_t Y) const override {
        g.TakePoint(PointRule::None, X, Y);
        // A gesture another tool began starts the corners at its point.
        if (g.planeCorners.empty())
            g.planeCorners.push_back({g.startx, g.starty});
        g.planeCorners.push_back({g.endx, g.endy});
        g.Advance();
        if (g.planeCorners.size() < 4) {
            Follow(g, X, Y);
            return;
        }
        g.inlinie = false;
        Calibrate(g, AsQuad(g.planeCorners));
        g.planeCorners.clear();
        g.PointerOption();
    }

    void Follow(Gesture& g, std::int32_t X, std::int32_t Y) const override {
        g.FollowPoint(PointRule::None, X, Y);
        std::vector<QPointF> chain;
        for (const TVertex& c : g.planeCorners)
            chain.emplace_back(c.x, c.y);
        chain.emplace_back(g.tempx, g.tempy);
        const ViewTransform view = g.host.View();
        const DrawingSettings settings = g.host.Settings();
        g.host.DrawFeedback([&](Canvas& canvas) {
            SelectElementPen(canvas, settings, view);
            DrawChain(canvas, view, chain, chain.size() == 4);
        });
    }

    const char* NextStep(const Gesture& g) const override {
        if (!g.inlinie)
            return "Klicken Sie die erste Ecke eines Rechtecks bekannter Größe an (ein Fenster, "
                   "eine Fliese, eine Tür)";
        switch (g.planeCorners.size()) {
        case 1:
            return "Klicken Sie die zweite Ecke an";
        case 2:
            return "Klicken Sie die dritte Ecke an";
        default:
            return "Klicken Sie die vierte Ecke an";
        }
    }

private:
    static void Calibrate(Gesture& g, const std::array<QPointF, 4>& clicked) {
        std::array<QPointF, 4> quad;
        if (const QuadProblem problem = SortCorners(clicked, quad); problem != QuadProblem::None) {
            g.host.Repaint();
            CurrentPrompts().ShowMessage(QuadProblemText(problem), QString(), MessageIcon::Warning,
                                         MessageButtons::Ok);
            return;
        }
        // The quadrilateral stays on the picture while its size is asked.
        const ViewTransform view = g.host.View();
        const DrawingSettings settings = g.host.Settings();
        g.host.DrawFeedback([&](Canvas& canvas) {
            SelectElementPen(canvas, settings, view);
            DrawChain(canvas, view, {quad.begin(), quad.end()}, true);
        });
        const std::optional<PlaneSize> size =
            g.prompts.AskPlaneSize(InitialSize(g, quad), SurfaceBounds(view, quad));
        const std::optional<PlaneScale> plane =
            size ? MakePlaneScale(quad, size->width, size->height) : std::nullopt;
        if (!plane) {
            g.host.Repaint();
            return;
        }
        const ScaleChanged::State before{g.scale, g.host.ScaleLineShown()};
        Changes changes;
        // The reference line of a plain scale goes with it.
        if (std::vector<std::uint32_t> lines = ScaleLineIndices(g.document); !lines.empty())
            changes.push_back(ElementsRemoved::Take(g.document, std::move(lines)));
        g.scale.einh = size->unit;
        SetPlaneScale(g.scale, *plane);
        g.host.SetScaleLineShown(size->showScaleLine);
        changes.push_back(std::make_unique<ScaleChanged>(
            before, ScaleChanged::State{g.scale, size->showScaleLine}));
        if (g.history)
            g.history->Record(TranslateText(QStringLiteral("Maßstab perspektivisch ermitteln")),
                              std::move(changes));
        g.host.Repaint();
    }
};

} // namespace

const MeasuringTool& PlaneScaleTool() {
    static const PlaneCorners tool;
    return tool;
}
