#pragma once

#include "dib_device.h"

#include "core/dib.h"

#include <cstdint>

// Draws the source rectangle of the picture into the destination rectangle of
// the device, stretching as needed (nearest pixel). xsrc counts from the left
// edge, ysrc from the bottom row of the picture. The source is clipped to the
// picture first, the destination shrinking in proportion. halftone allows an
// ordered-dither copy on screens of at most 8 bits per pixel. Raster back
// buffers get the picture rows written straight in; printers and other painted
// devices get it through QPainter, with fallbacks whose failures are shown in
// a message box. Pictures are opaque: the source is always copied.
void DrawDib(DibDevice& device, std::int32_t xdest, std::int32_t ydest, std::int32_t destwidth,
             std::int32_t destheight, const dib& picture, std::int32_t xsrc, std::int32_t ysrc,
             std::int32_t srcwidth, std::int32_t srcheight, bool halftone);
