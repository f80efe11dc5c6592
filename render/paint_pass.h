#pragma once

#include "canvas.h"
#include "paint_context.h"

#include <cstdint>
#include <span>

// The state a pass starts from: the white pen and brush of the cleared
// surface, which the first element takes over like every later one takes its
// predecessor's.
void StartPass(Canvas& canvas);

// Draws every element in list order, recomputing its derived values on the
// way. The canvas state (pen, brush, font) carries over from one element to the
// next; each kind sets what it uses. Elements that cannot reach the context's
// cull area are left out. The calibration of a plane scale is drawn
// over them.
void PaintElements(Canvas& canvas, PaintContext& ctx);

// The same for all elements but those listed (ascending), or for those only
// (without the calibration: it stays with the elements that do not move).
void PaintElementsExcept(Canvas& canvas, PaintContext& ctx, std::span<const std::uint32_t> left);
void PaintElementsOnly(Canvas& canvas, PaintContext& ctx, std::span<const std::uint32_t> only);

// One element: its text label when it is one, then its drawing by kind, then
// its closing line when its `closed` flag is set.
void DrawElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i);
