#pragma once

#include "canvas.h"
#include "paint_context.h"

// The polyline through an element's vertices with the element pen, then a
// marker on every vertex, in list order, when the element is selected.
// Polygons, total paths and angles are drawn on it.
void DrawVertexChain(Canvas& canvas, const PaintContext& ctx, const Telemente& element);
