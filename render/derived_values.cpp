#include "derived_values.h"

#include "paint_pass.h"
#include "qpainter_canvas.h"

#include <QImage>
#include <QPainter>

void RecomputeDerivedValues(PaintContext& ctx) {
    // The format and resolution of the screen's back buffer, so texts measure
    // the same.
    QImage pixel(1, 1, QImage::Format_RGB32);
    QPainter painter(&pixel);
    QPainterCanvas canvas(painter, pixel.width(), pixel.height());
    PaintElements(canvas, ctx);
}
