/*
 * Finds the elements redrawn while dragging and draws each drag frame over a cached layer.
 * RedrawnWhileMoving collects the moving elements plus the closed elements tied to a moving chain
 * head. Render rebuilds the layer through RenderBackBufferExcept only when its key changes, then
 * copies it into bit and paints the redrawn elements over it.
 */
#include "drag_layer.h"

#include "back_buffer.h"
#include "paint_pass.h"
#include "qpainter_canvas.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

std::vector<std::uint32_t> RedrawnWhileMoving(const TDocument& document,
                                              std::span<const std::uint32_t> moving) {
    // The sorted copy is what binary_search needs; duplicates are removed only at the end.
    std::vector<std::uint32_t> sorted(moving.begin(), moving.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::uint32_t> redrawn = sorted;
    const auto moves = [&](std::uint32_t i) {
        return std::binary_search(sorted.begin(), sorted.end(), i);
    };
    std::int64_t head = -1; // the chain head the closing lines of later elements end at
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        // An element with nr 0 opens a chain, and later closed elements belong to the latest head.
        // With heads 0 and 5 and moving {5}, closed element 7 is added but closed element 3 is
        // not.
        if (document[i].nr == 0)
            head = i;
        if (document[i].closed && head >= 0 && moves(std::uint32_t(head)))
            redrawn.push_back(i);
    }
    std::sort(redrawn.begin(), redrawn.end());
    redrawn.erase(std::unique(redrawn.begin(), redrawn.end()), redrawn.end());
    return redrawn;
}

void DragLayer::Render(QImage& bit, QSize size, PaintContext& ctx, const dib& picture,
                       std::span<const std::uint32_t> moving) {
    const std::vector<std::uint32_t> redrawn = RedrawnWhileMoving(ctx.document, moving);
    // The size is at least 1×1.
    size = size.expandedTo(QSize(1, 1));
    Key key{size,         ctx.view.zoom, ctx.view.offx,        ctx.view.offy,
            ctx.settings, picture.poi,   ctx.document.count(), redrawn};
    if (layer_.isNull() || !(key == key_)) {
        RenderBackBufferExcept(layer_, size, ctx, picture, redrawn);
        key_ = std::move(key);
        ++builds_;
    }
    if (bit.size() != layer_.size() || bit.format() != layer_.format())
        bit = QImage(layer_.size(), layer_.format());
    // bit now has the layer's size and format, so the byte counts match.
    std::memcpy(bit.bits(), layer_.constBits(), std::size_t(layer_.sizeInBytes()));

    QPainter painter(&bit);
    QPainterCanvas canvas(painter, bit.width(), bit.height());
    canvas.SetPen(clWhite, 1);
    canvas.SetBrush(clWhite, BrushStyle::Solid);
    ctx.cullArea = bit.rect();
    PaintElementsOnly(canvas, ctx, redrawn);
}
