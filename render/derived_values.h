#pragma once

#include "paint_context.h"

// The derived values of every element (lengths, areas, angles, the working
// segments of vertex lists, the boxes of text labels) as the paint pass
// leaves them, without drawing anything anyone sees: the pass runs onto a
// raster of one pixel, where all drawing is skipped but texts are measured
// as on the screen. For programs without a window.
void RecomputeDerivedValues(PaintContext& ctx);
