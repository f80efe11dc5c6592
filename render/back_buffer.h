#pragma once

#include "paint_context.h"

#include "core/dib.h"

#include <QImage>

#include <cstdint>
#include <span>

// Renders one paint pass into the back buffer: resizes it to size, clears it to
// white, draws the picture with its top-left corner on the picture origin
// (unless the picture is switched off) and then every element.
void RenderBackBuffer(QImage& bit, QSize size, PaintContext& ctx, const dib& picture);

// The same pass with the listed elements (ascending) left out.
void RenderBackBufferExcept(QImage& bit, QSize size, PaintContext& ctx, const dib& picture,
                            std::span<const std::uint32_t> left);
