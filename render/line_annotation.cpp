/*
 * Computes arrowhead geometry and text placement for a segment and draws both in picture units,
 * converting to the surface only at the last step. ArrowheadVectors yields a half-width vector and
 * a length vector, and FillArrowhead turns them into a filled triangle at a tip. TextDirectionOf
 * chooses a readable angle, and RotatedLabelFont turns the label font to that angle.
 * WriteAlongLine uses that font and calls WriteCentred twice, placing the value and then the label
 * in bands parallel to the line.
 */
#include "line_annotation.h"

#include "primitives.h"

#include "core/rounding.h"

#include <array>
#include <cmath>
#include <numbers>

double ArrowHalfWidth(double w) {
    // Example: an arrow length w = 30 gives a half-width of 7.
    return w * 7 / 30;
}

ArrowVectors ArrowheadVectors(double dx, double dy, double v, double w, std::int32_t grow) {
    const double a = ArrowHalfWidth(w);
    // long double keeps grow × component precise before the divisions by 100 and by v.
    const long double g = grow;
    const auto sized = [&](double component) {
        // Divides by v to turn (dx, dy) into a unit direction, then scales it by the size and grow
        // percent; v must not be 0.
        return static_cast<double>(g * component / 100 / v);
    };
    // Fit test: two arrows (2w) plus two half-widths (2a), scaled by grow, must fit into v.
    // Example: w = 30, a = 7, grow = 100 gives 74; with v = 60 the arrow is shortened to q = 20,
    // and m = 7·60/30/3 ≈ 4.67.
    if (g * (2 * w + 2 * a) / 100 > v) {
        const double m = std::fabs(a * v / w / 3);
        const double q = std::fabs(v / 3);
        return {sized(m * -dy), sized(m * dx), sized(q * dx), sized(q * dy)};
    }
    // (−dy, dx) is perpendicular to the segment, which gives the half-width vector; (dx, dy) gives
    // the length vector along it.
    return {sized(-dy * a), sized(dx * a), sized(dx * w), sized(dy * w)};
}

void FillArrowhead(Canvas& canvas, const ViewTransform& view, long double tipX, long double tipY,
                   const ArrowVectors& arrow, int along) {
    // along = −1 reverses the length vector, so the same vectors serve both ends of the segment.
    const long double ex = along * static_cast<long double>(arrow.E);
    const long double ey = along * static_cast<long double>(arrow.C);
    const CanvasPoint tip = ToSurface(view, tipX, tipY);
    // The path returns to the tip, which closes the triangle.
    const std::array<CanvasPoint, 4> path = {
        tip,
        ToSurface(view, tipX + arrow.D + ex, tipY + arrow.B + ey),
        ToSurface(view, tipX - arrow.D + ex, tipY - arrow.B + ey),
        tip,
    };
    canvas.FillPath(path);
}

void DrawSegment(Canvas& canvas, CanvasPoint from, CanvasPoint to) {
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
}

TextDirection TextDirectionOf(double dx, double dy) {
    // atan2 gives −180 … 180 degrees. Example: (−1, 0) gives 180, which is turned to 0 with flip
    // 2; (0, −1) gives −90, which is turned to 90 with flip 1.
    TextDirection direction{std::atan2(dy, dx) * 180 / std::numbers::pi, 0};
    if (direction.angle < -75) {
        direction.angle += 180;
        direction.flip = 1;
    }
    if (direction.angle > 105) {
        direction.angle -= 180;
        direction.flip = 2;
    }
    return direction;
}

CanvasFont RotatedLabelFont(const DrawingSettings& settings, const ViewTransform& view,
                            double angle) {
    // Turned text is drawn without underline and strike-out.
    CanvasFont font = LabelCanvasFont(settings.labelFont, view.Scaled(settings.labelFont.height));
    font.underline = font.strikeout = false;
    // Tenths of a degree, negated and rounded half to even: an angle of 30 gives −300.
    font.escapement = RoundHalfEven(-static_cast<long double>(angle) * 10);
    return font;
}

namespace {

// Writes text whose top-left corner lies so that the text is centred on the
// line's midpoint, halfWidth along the line and gap across it (picture units).
void WriteCentred(Canvas& canvas, const DrawingSettings& settings, const ViewTransform& view,
                  const TextLine& line, int flip, double halfWidth, double gap, QStringView text) {
    const double J = halfWidth;
    const double K = gap;
    double t, u;
    // A flipped text runs against the segment, so both the along offset and the across offset
    // change sign.
    if (flip != 0) {
        t = -line.dx * J / line.v - line.dy * K / line.v;
        u = -line.dy * J / line.v + line.dx * K / line.v;
    } else {
        // t, u combine J along (dx, dy)/v with K across (dy, −dx)/v. Subtracting them from the
        // midpoint puts the top-left corner half a width back and one gap off the line.
        t = line.dx * J / line.v + line.dy * K / line.v;
        u = line.dy * J / line.v - line.dx * K / line.v;
    }
    mytextout(canvas, settings, view.ToSurfaceX(line.midX - t), view.ToSurfaceY(line.midY - u),
              text);
}

} // namespace

void WriteAlongLine(Canvas& canvas, const DrawingSettings& settings, const ViewTransform& view,
                    const TextLine& line, QStringView value, QStringView label) {
    const TextDirection direction = TextDirectionOf(line.dx, line.dy);
    canvas.SetBrushStyle(BrushStyle::Clear);
    // Saved so the caller's font is restored at the end.
    const CanvasFont previous = canvas.Font();
    canvas.SetFont(RotatedLabelFont(settings, view, direction.angle));

    const QSize valueExtent = canvas.TextExtent(value);
    // The arrow half-width a, scaled by the zoom, separates the line from the value text.
    const double gap = static_cast<double>(view.zoom) * line.a / 100;
    canvas.SetTextColor(settings.labelFont.color);
    WriteCentred(canvas, settings, view, line, direction.flip,
                 static_cast<double>(valueExtent.width()) * 100 / view.zoom / 2, gap, value);

    const QSize labelExtent = canvas.TextExtent(label);
    WriteCentred(canvas, settings, view, line, direction.flip,
                 static_cast<double>(labelExtent.width()) * 100 / view.zoom / 2,
                 static_cast<double>(valueExtent.height()) * 100 / view.zoom + gap, label);

    canvas.SetFont(previous);
}
