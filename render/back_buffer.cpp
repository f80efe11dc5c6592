#include "back_buffer.h"

#include "dib_device.h"
#include "draw_dib.h"
#include "paint_pass.h"
#include "qpainter_canvas.h"

#include <QPainter>

namespace {

template <typename Elements>
void RenderPass(QImage& bit, QSize size, PaintContext& ctx, const dib& picture, Elements elements) {
    size = size.expandedTo(QSize(1, 1));
    if (bit.size() != size || bit.format() != QImage::Format_RGB32)
        bit = QImage(size, QImage::Format_RGB32);
    bit.fill(Qt::white);

    QPainter painter(&bit);
    DibDevice device(bit, &painter);
    QPainterCanvas canvas(painter, bit.width(), bit.height());
    // The pass starts from the white of the cleared buffer; the first element
    // takes over that pen and brush like every later one takes its
    // predecessor's.
    canvas.SetPen(clWhite, 1);
    canvas.SetBrush(clWhite, BrushStyle::Solid);
    if (ctx.settings.showPicture && picture.poi) {
        const ViewTransform& v = ctx.view;
        DrawDib(device, v.offx, v.offy, v.Scaled(DibWidth(picture)), v.Scaled(DibHeight(picture)),
                picture, 0, 0, DibWidth(picture), DibHeight(picture), false);
    }
    ctx.cullArea = bit.rect();
    elements(canvas, ctx);
}

} // namespace

void RenderBackBuffer(QImage& bit, QSize size, PaintContext& ctx, const dib& picture) {
    RenderPass(bit, size, ctx, picture, PaintElements);
}

void RenderBackBufferExcept(QImage& bit, QSize size, PaintContext& ctx, const dib& picture,
                            std::span<const std::uint32_t> left) {
    RenderPass(bit, size, ctx, picture,
               [left](Canvas& canvas, PaintContext& c) { PaintElementsExcept(canvas, c, left); });
}
