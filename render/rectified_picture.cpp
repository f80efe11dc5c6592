/*
 * Warps a picture onto the plane of a plane scale and writes the result. RectifiedRegion finds the
 * rectangle of the plane to show. LayoutRectified sizes the output and composes pictureToOutput
 * from the plane's toPlane transform. RenderRectified walks the output in bands of rows, draws the
 * matching picture part and, on request, the line work through that transform, and hands each band
 * to a callback. WriteRectified connects a row writer to that callback, so only one band is held
 * at a time; the same layout must be used for rendering and writing.
 */
#include "rectified_picture.h"

#include "dib_pixels.h"
#include "paint_pass.h"
#include "qpainter_canvas.h"

#include "core/picture_writers.h"
#include "document/length_units.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Output bands of at most this many bytes, and picture parts drawn into a
// band of at most this many (a band near the vanishing line gathers many
// picture rows).
constexpr std::int64_t kBandBytes = 32 << 20;
// The shift by 20 counts megabytes: 32 MiB per output band, and 128 MiB for the picture part drawn
// into it.
constexpr std::int64_t kSourceBytes = 128 << 20;
// The line work is drawn at this zoom and scaled back: its points fall on
// an eighth of a picture pixel instead of a whole one.
constexpr std::int32_t kLineWorkZoom = 800;
// How much more foreshortened than at the calibration the region may go.
constexpr double kLeastWeightShare = 0.25;

// The picture rectangle cut to where the weight is at least least.
std::vector<QPointF> FrontPart(const PlaneScale& plane, QSize picture, double least) {
    // Clips the picture rectangle against the single condition weight ≥ least, edge by edge. A
    // corner that passes is kept. An edge whose ends lie on opposite sides adds the point where
    // the weight, interpolated linearly, meets least.
    const std::vector<QPointF> rect = {QPointF(0, 0), QPointF(picture.width(), 0),
                                       QPointF(picture.width(), picture.height()),
                                       QPointF(0, picture.height())};
    std::vector<QPointF> kept;
    for (std::size_t k = 0; k < rect.size(); ++k) {
        const QPointF a = rect[k], b = rect[(k + 1) % rect.size()];
        const double wa = plane.Weight(a.x(), a.y()) - least;
        // Subtracting least turns the test into a sign: wa ≥ 0 means corner a is kept.
        const double wb = plane.Weight(b.x(), b.y()) - least;
        if (wa >= 0)
            kept.push_back(a);
        // The signs differ here, so wa − wb is never zero. For example, wa = 0.3 and wb = −0.1 put
        // the crossing at 0.3 / 0.4 = 0.75 of the way from a to b.
        if ((wa >= 0) != (wb >= 0))
            kept.push_back(a + (b - a) * (wa / (wa - wb)));
    }
    // Empty when every corner falls below least, and RectifiedRegion then returns an empty
    // rectangle.
    return kept;
}

} // namespace

QRectF RectifiedRegion(const PlaneScale& plane, QSize picture) {
    // least starts as the smallest weight among the calibration corners. The cut keeps picture
    // points whose weight is at least a quarter of it.
    double least = plane.Weight(plane.corners[0].x(), plane.corners[0].y());
    for (const QPointF& c : plane.corners)
        least = std::min(least, plane.Weight(c.x(), c.y()));
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    // Straight picture edges stay straight on the plane: the corners of the
    // cut picture span the region.
    for (const QPointF& p : FrontPart(plane, picture, least * kLeastWeightShare)) {
        const std::optional<QPointF> q = plane.Map(p.x(), p.y());
        // Points that the plane mapping cannot place are skipped rather than stretching the
        // bounds.
        if (!q)
            continue;
        // The first mapped point seeds all four bounds, so the origin is not drawn into the box.
        if (!any) {
            left = right = q->x(), top = bottom = q->y();
            any = true;
        }
        left = std::min(left, q->x()), right = std::max(right, q->x());
        top = std::min(top, q->y()), bottom = std::max(bottom, q->y());
    }
    return any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
}

double DefaultRectifiedResolution(const PlaneScale& plane) {
    const PlainEquivalent plain = EquivalentPlainScale(plane);
    const double perUnit = plain.pixels / plain.units;
    // Rounds to three significant digits. For perUnit 4567.8, floor(log10) is 3, so magnitude is
    // 10; 456.78 rounds to 457, and the result is 4570.
    const double magnitude = std::pow(10.0, std::floor(std::log10(perUnit)) - 2);
    return std::round(perUnit / magnitude) * magnitude;
}

std::optional<RectifiedLayout> LayoutRectified(const PlaneScale& plane, QSize picture,
                                               double pixelsPerUnit) {
    // The negated comparison also rejects NaN, which fails every comparison.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        return std::nullopt;
    const QRectF region = RectifiedRegion(plane, picture);
    if (region.isEmpty())
        return std::nullopt;
    // Sides round up so the whole region fits: 10.21 units at 50 per unit is 510.5, which gives
    // 511 pixels.
    const double width = std::ceil(region.width() * pixelsPerUnit);
    const double height = std::ceil(region.height() * pixelsPerUnit);
    // The product is compared as a double, so a huge width × height cannot overflow before it is
    // tested.
    if (!(width >= 1 && height >= 1 && width <= kMostRectifiedSide &&
          height <= kMostRectifiedSide && width * height <= double(kMostRectifiedPixels)))
        return std::nullopt;
    RectifiedLayout layout;
    layout.region = region;
    layout.pixelsPerUnit = pixelsPerUnit;
    layout.size = QSize(static_cast<int>(width), static_cast<int>(height));
    // QTransform composes in application order: a picture point goes through toPlane first, then
    // the region's top-left moves to the origin, then units scale to output pixels.
    layout.pictureToOutput = plane.toPlane *
                             QTransform::fromTranslate(-region.left(), -region.top()) *
                             QTransform::fromScale(pixelsPerUnit, pixelsPerUnit);
    return layout;
}

namespace {

// The picture rows and columns a band of output rows shows, a pixel wider
// on every side for the smoothing; empty when none.
QRect SourceOf(const RectifiedLayout& layout, QSize picture, std::int32_t first,
               std::int32_t rows) {
    // Maps the band's output rectangle back into the picture. toAlignedRect rounds outward, the
    // margin adds 2 pixels on every side, and the result is clipped to the picture.
    const QTransform back = layout.pictureToOutput.inverted();
    const QPolygonF band = back.map(QPolygonF(QRectF(0, first, layout.size.width(), rows)));
    const QRect reach = band.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
    return reach.intersected(QRect(QPoint(0, 0), picture));
}

// Draws the picture part source of band through the transform.
bool DrawSource(QPainter& painter, const dib& picture, const QRect& source) {
    QImage part(source.size(), QImage::Format_RGB32);
    if (part.isNull())
        return false;
    // dib rows are stored bottom-up. In a picture 1000 rows high, source rows 100–149 from the top
    // start at row 850 from the bottom.
    const QRect fromBottom(source.x(), DibHeight(picture) - source.y() - source.height(),
                           source.width(), source.height());
    if (!CopyDibRegion(picture, fromBottom, part))
        return false;
    // Drawn at its own picture position; the painter's transform, set by the caller, warps it into
    // the band.
    painter.drawImage(QPointF(source.topLeft()), part);
    return true;
}

} // namespace

bool RenderRectified(PaintContext& ctx, const dib& picture, const RectifiedLayout& layout,
                     bool lineWork, const RectifiedBands& bands) {
    const QSize pictureSize(DibWidth(picture), DibHeight(picture));
    const std::int64_t rowBytes = std::int64_t(layout.size.width()) * 4;
    // As many rows as fit in kBandBytes, between 1 and the output height. An output 4000 wide
    // takes 16000 bytes a row, which gives 2097 rows.
    const std::int32_t most = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(kBandBytes / rowBytes, 1, layout.size.height()));
    // One band image is allocated once and refilled for every band.
    QImage band(layout.size.width(), most, QImage::Format_RGB32);
    if (band.isNull())
        return false;
    const ViewTransform lineView{kLineWorkZoom, 0, 0};
    DrawingSettings settings = ctx.settings;
    settings.markersHidden = true; // handles belong on the screen
    // A separate context keeps the caller's view untouched: the line-work zoom, with markers
    // hidden, over the same document, scale and calc.
    PaintContext lines{ctx.document, ctx.scale, lineView, settings, ctx.calc};

    for (std::int32_t first = 0; first < layout.size.height();) {
        std::int32_t rows = std::min(most, layout.size.height() - first);
        QRect source = SourceOf(layout, pictureSize, first, rows);
        // Halves the band until its picture part fits kSourceBytes, which matters near the
        // vanishing line. A single row always proceeds, whatever its part costs.
        while (rows > 1 && std::int64_t(source.width()) * source.height() * 4 > kSourceBytes) {
            rows /= 2;
            source = SourceOf(layout, pictureSize, first, rows);
        }
        band.fill(Qt::white);
        {
            // The painter is scoped so that it ends before the band is handed to the callback.
            QPainter painter(&band);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The translation puts output row first at band row 0.
            const QTransform toBand = layout.pictureToOutput * QTransform::fromTranslate(0, -first);
            painter.setTransform(toBand);
            if (!source.isEmpty() && !DrawSource(painter, picture, source))
                return false;
            if (lineWork) {
                // The line work is painted at zoom 800. Scaling by 100/800 brings its coordinates
                // back to picture pixels before they go through toBand.
                painter.setTransform(
                    QTransform::fromScale(100.0 / kLineWorkZoom, 100.0 / kLineWorkZoom) * toBand);
                QPainterCanvas canvas(painter, band.width(), band.height());
                PaintElements(canvas, lines);
            }
        }
        // first is advanced before the callback, so done includes this band, and the last band
        // reports 1.
        first += rows;
        // When rows is less than most, only the first rows of band hold this band; the rest is
        // left over from fill and drawing.
        if (!bands(band, rows, double(first) / layout.size.height()))
            return false;
    }
    return true;
}

double RectifiedDotsPerMetre(double pixelsPerUnit, const QString& unit) {
    const std::optional<double> millimetres = MillimetresPerUnit(unit);
    // For example, 10 pixels per unit with a unit of 1000 mm gives 10 × 1000 / 1000 = 10 dots per
    // metre.
    return millimetres ? pixelsPerUnit * 1000.0 / *millimetres : 0.0;
}

QByteArray RectifiedFormatFor(const QString& fileName) {
    const QString name = fileName.toLower();
    // The suffix is tested on the lowercased name, so ".JPG" and ".Jpeg" also choose JPEG.
    return name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".jpeg"))
               ? QByteArrayLiteral("jpg")
               : QByteArrayLiteral("png");
}

bool WriteRectified(PaintContext& ctx, const dib& picture, const RectifiedLayout& layout,
                    bool lineWork, ByteSink& file, const QByteArray& format,
                    const std::function<bool(double done)>& progress) {
    const double dotsPerMetre = RectifiedDotsPerMetre(layout.pixelsPerUnit, ctx.scale.einh);
    RowPicture shape;
    shape.width = layout.size.width();
    shape.height = layout.size.height();
    // A value outside (0, 2e9), including the 0 of an unknown unit, falls back to the default. The
    // upper bound keeps the rounded value inside int32.
    shape.dotsPerMeterX = shape.dotsPerMeterY = dotsPerMetre > 0 && dotsPerMetre < 2e9
                                                    ? std::int32_t(std::lround(dotsPerMetre))
                                                    : kDefaultDotsPerMeter;
    const std::unique_ptr<RowWriter> writer = MakeRowWriter(format, shape, file);
    if (!writer)
        return false;
    const bool rendered = RenderRectified(
        ctx, picture, layout, lineWork, [&](const QImage& band, std::int32_t rows, double done) {
            // The band's first rows, without copying them.
            const QImage filled(band.constBits(), band.width(), rows, band.bytesPerLine(),
                                band.format());
            // A failed write short-circuits, so progress is not called for a band that was not
            // written.
            return writer->WriteBand(filled) && (!progress || progress(done));
        });
    // Finish runs only when every band was rendered and accepted.
    return rendered && writer->Finish();
}
