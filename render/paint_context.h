#pragma once

#include "document/view_transform.h"
#include "drawing_settings.h"

#include "document/measure.h"

#include <QRect>

// What one paint pass reads and writes: the document (derived values, working
// points and text boxes are written back), the scale, the view and the look.
struct PaintContext {
    TDocument& document;
    const Scale& scale;
    ViewTransform view;
    const DrawingSettings& settings;
    VertexTotals& calc; // totals of the last vertex-list element computed
    // The visible surface: elements wholly outside it are not drawn (their
    // values still are computed). Empty: every element is drawn.
    QRect cullArea = {};
};
