/*
 * Walks the document's elements in index order and draws only their line work onto a canvas at the
 * given zoom, with no scroll offset. saveasemf runs that walk on a metafile canvas and writes the
 * finished bytes to a file. Each element first gets the element pen and a move to its point 1, so
 * lines and curves start from that current position.
 */
#include "emf_export.h"

#include "draw_lines.h"
#include "emf_canvas.h"
#include "primitives.h"

#include "core/safe_file.h"

#include <array>

void DrawToEMFCanvas(Canvas& canvas, const TDocument& document, const DrawingSettings& settings,
                     std::int32_t zoom) {
    // Zero offsets: the metafile starts at the picture's origin.
    const ViewTransform view{zoom, 0, 0};
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        const Telemente& e = document[i];
        SelectElementPen(canvas, settings, view);
        const CanvasPoint p1 = ToSurface(view, e.x1, e.y1);
        // Sets the current position that LineTo and PolyBezierTo continue from; Ellipse takes both
        // corners directly.
        canvas.MoveTo(p1.x, p1.y);
        switch (e.typ) {
        case elCircle: {
            // Clear brush, so the ellipse is an outline and is not filled.
            canvas.SetBrushStyle(BrushStyle::Clear);
            const CanvasPoint p2 = ToSurface(view, e.x2, e.y2);
            canvas.Ellipse(p1.x, p1.y, p2.x, p2.y);
            break;
        }
        case elLine: {
            const CanvasPoint p2 = ToSurface(view, e.x2, e.y2);
            canvas.LineTo(p2.x, p2.y);
            break;
        }
        case elQuadCurve: {
            // The quadratic curve is drawn as its equivalent cubic: three points after the current
            // position p1.
            const CurvePoints c = QuadraticAsCubic(e);
            std::array<CanvasPoint, 3> points{};
            for (int k = 0; k < 3; ++k)
                points[k] = ToSurface(view, c.x[k], c.y[k]);
            canvas.PolyBezierTo(points);
            break;
        }
        case elCubicCurve: {
            // PolyBezierTo takes the two control points (points 3 and 4) first, then the end point
            // 2.
            const std::array<CanvasPoint, 3> points = {ToSurface(view, e.x3, e.y3),
                                                       ToSurface(view, e.x4, e.y4),
                                                       ToSurface(view, e.x2, e.y2)};
            canvas.PolyBezierTo(points);
            break;
        }
        // Other kinds draw nothing here but have still had the pen set, the move made and the
        // closing-line check below.
        default:
            break;
        }
        if (e.closed)
            DrawClosingLine(canvas, document, view, settings, i);
    }
}

bool saveasemf(const QString& fileName, const TDocument& document, const DrawingSettings& settings,
               std::int32_t zoom) {
    EmfCanvas canvas;
    DrawToEMFCanvas(canvas, document, settings, zoom);
    const QByteArray bytes = canvas.Finish();
    // An empty result from Finish counts as failure, and nothing is written.
    if (bytes.isEmpty())
        return false;
    return WriteFileAtomically(fileName, {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size())});
}
