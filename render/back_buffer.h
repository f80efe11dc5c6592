#pragma once

#include "paint_context.h"

#include "core/dib.h"

#include <QImage>

#include <cstdint>
#include <span>

class DibDevice;
class QPainter;

// Renders one paint pass into the back buffer: resizes it to size, clears it to
// white, draws the picture with its top-left corner on the picture origin
// (unless the picture is switched off) and then every element.
void RenderBackBuffer(QImage& bit, QSize size, PaintContext& ctx, const dib& picture);

// The same pass with the listed elements (ascending) left out.
void RenderBackBufferExcept(QImage& bit, QSize size, PaintContext& ctx, const dib& picture,
                            std::span<const std::uint32_t> left);

// The same pass onto a painter already active on its device, which it leaves
// as it is (no clearing): the canvas of surface's size starts from a white pen
// and brush, the picture follows (unless switched off), then every element,
// leaving out those wholly outside ctx.cullArea when that is set. The
// painter's transform takes surface pixels to the device.
void PaintSurface(QPainter& painter, DibDevice& device, QSize surface, PaintContext& ctx,
                  const dib& picture);
