#pragma once

#include "canvas.h"
#include "paint_context.h"

// Draws every element in list order, recomputing its derived values on the
// way. The canvas state (pen, brush, font) carries over from one element to the
// next; each kind sets what it uses.
void PaintElements(Canvas& canvas, PaintContext& ctx);

// One element: its text label when it is one, then its drawing by kind, then
// its closing line when its `closed` flag is set.
void DrawElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i);
