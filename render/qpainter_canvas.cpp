/*
 * Carries out Canvas drawing calls on a QPainter, keeping the state the Canvas base holds (pen,
 * brush, font, position) and pushing it to the painter only when a call needs it. The Qt pen is
 * rebuilt only when its colour or width changes, and the Qt font and metrics only when something
 * other than the turn changes. On an unturned image or pixmap each call first checks its bounding
 * box against the surface and skips what cannot show; on other devices everything is drawn. Text
 * widths and turned-text pictures come from a per-thread cache.
 */
#include "qpainter_canvas.h"

#include "font_mapping.h"
#include "text_cache.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>

#include <algorithm>

namespace {

QRect BoxOf(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    // The box covers left … right − 1 and top … bottom − 1, whichever corner
    // comes first.
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    // Example: corners (20, 15) and (10, 10) give a QRect at (10, 10) of 9 × 4.
    return QRect(left, top, std::max(right - left - 1, 0), std::max(bottom - top - 1, 0));
}

// Bounding box of a run of points.
struct Bounds {
    std::int64_t left, top, right, bottom;
};

Bounds BoundsOf(std::span<const CanvasPoint> points) {
    // Needs at least one point; LineTo and PolyBezierTo pass two or four, and FillPath checks for
    // empty first.
    Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const CanvasPoint& p : points) {
        b.left = std::min<std::int64_t>(b.left, p.x);
        b.right = std::max<std::int64_t>(b.right, p.x);
        b.top = std::min<std::int64_t>(b.top, p.y);
        b.bottom = std::max<std::int64_t>(b.bottom, p.y);
    }
    return b;
}

} // namespace

QPainterCanvas::QPainterCanvas(QPainter& painter, std::int32_t width, std::int32_t height)
    : painter_(painter), width_(width), height_(height) {
    // Lines and shapes stay unsmoothed; text is smoothed.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    // Text draws without a background box.
    painter_.setBackgroundMode(Qt::TransparentMode);
}

QPainterCanvas::~QPainterCanvas() = default;

void QPainterCanvas::SetFont(const CanvasFont& font) {
    // The turn is applied when drawing: a font that differs only in its
    // escapement keeps the Qt font and its metrics, so texts along lines do
    // not resolve a new font each time.
    CanvasFont turned = Font();
    turned.escapement = font.escapement;
    // Example: a label turned from 0 to 900 keeps qfont_; a change of face or height marks it for
    // rebuilding.
    if (!(font == turned))
        fontDirty_ = true;
    Canvas::SetFont(font);
}

void QPainterCanvas::ApplyFont() {
    if (!fontDirty_)
        return;
    qfont_ = ToQFont(Font());
    fontKey_ = qfont_.key();
    metrics_.emplace(qfont_);
    fontDirty_ = false;
}

bool QPainterCanvas::IsUnturnedRaster() const {
    const int type = painter_.device() ? painter_.device()->devType() : QInternal::UnknownDevice;
    // Culling compares untransformed coordinates with width_ and height_, so only plain images and
    // pixmaps qualify; printers and transformed painters draw everything.
    return (type == QInternal::Image || type == QInternal::Pixmap) &&
           painter_.worldTransform().type() == QTransform::TxNone;
}

bool QPainterCanvas::MayShow(std::int64_t left, std::int64_t top, std::int64_t right,
                             std::int64_t bottom, std::int64_t margin) const {
    if (!IsUnturnedRaster())
        return true;
    // margin widens the box, so the edge of a thick pen just outside the surface still draws.
    return right + margin >= 0 && bottom + margin >= 0 && left - margin < width_ &&
           top - margin < height_;
}

void QPainterCanvas::ApplyPen() {
    // A width of 0 draws as 1 pixel; comparing with the cached LinePen skips setPen when nothing
    // changed.
    const LinePen wanted{PenColor(), std::max(PenWidth(), 1)};
    if (linePen_ == wanted)
        return;
    QPen pen(ToQColor(wanted.color));
    pen.setWidth(wanted.width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(pen);
    linePen_ = wanted;
}

void QPainterCanvas::SetPainterPen(const QPen& pen) {
    painter_.setPen(pen);
    // Forgetting the cached line pen makes the next ApplyPen set it again after text or fills
    // replaced it.
    linePen_.reset();
}

void QPainterCanvas::ApplyBrush() {
    if (Brush() == BrushStyle::Clear)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(ToQColor(BrushColor()));
}

void QPainterCanvas::LineTo(std::int32_t x, std::int32_t y) {
    const CanvasPoint ends[] = {position_, {x, y}};
    const Bounds b = BoundsOf(ends);
    if (MayShow(b.left, b.top, b.right, b.bottom, PenWidth())) {
        ApplyPen();
        painter_.drawLine(position_.x, position_.y, x, y);
    }
    // The position moves even when the segment was skipped, so the next LineTo starts at the right
    // point.
    position_ = {x, y};
}

void QPainterCanvas::PolyBezierTo(std::span<const CanvasPoint, 3> p) {
    // The curve stays inside the hull of its four points.
    const CanvasPoint hull[] = {position_, p[0], p[1], p[2]};
    const Bounds b = BoundsOf(hull);
    if (!MayShow(b.left, b.top, b.right, b.bottom, PenWidth())) {
        position_ = p[2];
        return;
    }
    ApplyPen();
    // Without this the path would be filled with the shape brush.
    painter_.setBrush(Qt::NoBrush);
    QPainterPath path(QPointF(position_.x, position_.y));
    path.cubicTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
    painter_.drawPath(path);
    position_ = p[2];
}

void QPainterCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (!MayShow(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
                 PenWidth()))
        return;
    ApplyPen();
    ApplyBrush();
    painter_.drawRect(BoxOf(x1, y1, x2, y2));
}

void QPainterCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (!MayShow(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
                 PenWidth()))
        return;
    ApplyPen();
    ApplyBrush();
    painter_.drawEllipse(BoxOf(x1, y1, x2, y2));
}

void QPainterCanvas::FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    // QRect from two inclusive corners: (0, 0)–(10, 10) fills 0 … 9 on both axes, 10 × 10. No
    // culling here.
    painter_.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                            QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1)),
                      ToQColor(BrushColor()));
}

void QPainterCanvas::FillPath(std::span<const CanvasPoint> points) {
    if (points.empty())
        return;
    const Bounds b = BoundsOf(points);
    if (!MayShow(b.left, b.top, b.right, b.bottom, 0))
        return;
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const CanvasPoint& p : points)
        polygon << QPoint(p.x, p.y);
    // Fills have no outline, hence the margin of 0 above.
    SetPainterPen(Qt::NoPen);
    painter_.setBrush(ToQColor(BrushColor()));
    painter_.drawPolygon(polygon);
}

void QPainterCanvas::TextOut(std::int32_t x, std::int32_t y, QStringView text) {
    if (text.isEmpty())
        return;
    ApplyFont();
    // Turned text is rendered glyph by glyph whether or not it ends up
    // visible; text that cannot reach the device in any direction is skipped.
    // Turned about its corner, it stays within its advance (fallback fonts'
    // glyphs included) plus its height of that corner.
    TextCache& cache = ThreadTextCache();
    CachedText& entry = cache.Lookup(qfont_, fontKey_, *metrics_, text);
    // Example: a text 100 pixels wide with a height of 20 still draws when its corner lies up to
    // 140 pixels outside the surface in any direction.
    if (!MayShow(x, y, x, y, std::int64_t(entry.width) + 2 * metrics_->height()))
        return;
    painter_.setFont(qfont_);
    SetPainterPen(ToQColor(TextColor()));
    if (Font().escapement == 0) {
        painter_.drawStaticText(x, y, entry.layout);
        return;
    }
    if (IsUnturnedRaster()) {
        // Turned text on the screen is a picture of itself from the pass before.
        if (const TurnedText* turned = cache.Turned(
                entry, qfont_, *metrics_, text, Font().escapement, ToQColor(TextColor()).rgba())) {
            painter_.drawImage(x + turned->offset.x(), y + turned->offset.y(), turned->image);
            return;
        }
    }
    // save and restore confine the translation, rotation and antialiasing to this text.
    painter_.save();
    painter_.translate(x, y);
    // escapement is in tenths of a degree: 900 turns the text by 90°, counter-clockwise on screen
    // since y grows downwards.
    painter_.rotate(-Font().escapement / 10.0);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.fillPath(cache.Outline(entry, qfont_, *metrics_, text), ToQColor(TextColor()));
    painter_.restore();
}

QSize QPainterCanvas::TextExtent(QStringView text) {
    ApplyFont();
    // The height is the font's line height, the same for every text.
    return QSize(ThreadTextCache().Lookup(qfont_, fontKey_, *metrics_, text).width,
                 metrics_->height());
}

std::function<QSize(QStringView)> CanvasTextMeasure(const CanvasFont& font) {
    const QFont qfont = ToQFont(font);
    // The lambda holds its own font, key and metrics, so it measures without a canvas, through the
    // cache of whichever thread calls it.
    return [qfont, key = qfont.key(), metrics = QFontMetrics(qfont)](QStringView text) {
        return QSize(ThreadTextCache().Lookup(qfont, key, metrics, text).width, metrics.height());
    };
}
