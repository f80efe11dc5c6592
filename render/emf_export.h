#pragma once

#include "canvas.h"
#include "drawing_settings.h"

#include "document/document.h"

#include <QString>

#include <cstdint>

// The line work of the document as an enhanced metafile: ellipses (outline
// only), straight lines, quadratic and cubic curves (kinds 0, 1, 2) and the
// closing lines of their chains, at the zoom without scroll offsets. No
// picture, text, markers or arrowheads. Every element gets the element pen
// (line colour, Round(line width × zoom ÷ 100), 1 when that is 0) and a move
// to its point 1.
void DrawToEMFCanvas(Canvas& canvas, const TDocument& document, const DrawingSettings& settings,
                     std::int32_t zoom);

// Writes the metafile of DrawToEMFCanvas to fileName, replacing the file only
// once every byte is written. False when it could not be written; an existing
// file then stays as it was, and the caller tells the user.
bool saveasemf(const QString& fileName, const TDocument& document, const DrawingSettings& settings,
               std::int32_t zoom);
