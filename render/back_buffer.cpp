/*
 * Runs one paint pass either into the back-buffer image or onto a painter already active.
 * RenderPass prepares the image, wraps it in a painter and DibDevice, sets the cull area to the
 * whole image and hands over to PaintWith. PaintWith builds the canvas, starts the pass, draws the
 * picture at the view offset scaled by the view, and then calls the element painter it was given.
 */
#include "back_buffer.h"

#include "dib_device.h"
#include "draw_dib.h"
#include "paint_pass.h"
#include "qpainter_canvas.h"

#include <QPainter>

namespace {

template <typename Elements>
void PaintWith(QPainter& painter, DibDevice& device, QSize surface, PaintContext& ctx,
               const dib& picture, Elements elements) {
    QPainterCanvas canvas(painter, surface.width(), surface.height());
    StartPass(canvas);
    if (ctx.settings.showPicture && picture.poi) {
        const ViewTransform& v = ctx.view;
        DrawDib(device, v.offx, v.offy, v.Scaled(DibWidth(picture)), v.Scaled(DibHeight(picture)),
                picture, 0, 0, DibWidth(picture), DibHeight(picture), false);
    }
    elements(canvas, ctx);
}

template <typename Elements>
void RenderPass(QImage& bit, QSize size, PaintContext& ctx, const dib& picture, Elements elements) {
    // A zero or negative size would give a null image, so 0×300 becomes 1×300.
    size = size.expandedTo(QSize(1, 1));
    if (bit.size() != size || bit.format() != QImage::Format_RGB32)
        bit = QImage(size, QImage::Format_RGB32);
    bit.fill(Qt::white);

    QPainter painter(&bit);
    DibDevice device(bit, &painter);
    ctx.cullArea = bit.rect();
    PaintWith(painter, device, bit.size(), ctx, picture, elements);
}

} // namespace

void PaintSurface(QPainter& painter, DibDevice& device, QSize surface, PaintContext& ctx,
                  const dib& picture) {
    PaintWith(painter, device, surface, ctx, picture, PaintElements);
}

void RenderBackBuffer(QImage& bit, QSize size, PaintContext& ctx, const dib& picture) {
    RenderPass(bit, size, ctx, picture, PaintElements);
}

void RenderBackBufferExcept(QImage& bit, QSize size, PaintContext& ctx, const dib& picture,
                            std::span<const std::uint32_t> left) {
    RenderPass(bit, size, ctx, picture,
               [left](Canvas& canvas, PaintContext& c) { PaintElementsExcept(canvas, c, left); });
}
