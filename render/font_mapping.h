#pragma once

#include "canvas.h"

#include <QFont>

// The Qt font that shows a canvas font: a negative height is the character
// (em) height in pixels, a positive one the cell height (ascent + descent).
QFont ToQFont(const CanvasFont& font);
