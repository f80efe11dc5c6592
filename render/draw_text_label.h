#pragma once

#include "canvas.h"
#include "paint_context.h"

// A text label standing on point 1 (its bottom-left corner). Point 2 becomes
// the top-right corner of the text box in picture coordinates, which hit
// testing uses.
void DrawTextLabel(Canvas& canvas, PaintContext& ctx, std::uint32_t i);
