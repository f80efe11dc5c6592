#pragma once

#include "drawing_settings.h"

#include "core/dib.h"
#include "document/measure.h"

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <functional>

class QPainter;

// The paint pass for every output: the drawing the screen shows, at a zoom of
// the output's choosing and without scroll offsets, onto a raster picture
// (in bands when it is large), a picture record, or any painter (printer,
// PDF, SVG). Nothing here draws an element itself; the pass does.

// The work an output shows, as the window or the export tool holds it.
// Derived values are written back into the document, as by any pass.
struct OutputWork {
    TDocument& document;
    const dib& picture;
    const Scale& scale;
    DrawingSettings settings;
    VertexTotals& calc;
    std::int32_t zoom = 100; // 100: one surface pixel per picture pixel

    // The picture at the zoom: the surface every output shows.
    QSize Surface() const;
};

// What lies under the elements.
enum class Backdrop {
    Picture,     // the picture (on white)
    White,       // the line work on white
    Transparent, // the line work alone
};

// Renders the part of the surface whose top-left corner is at origin into
// target, which must be Format_RGB32, or Format_ARGB32_Premultiplied for a
// transparent backdrop. Elements outside it are not drawn.
void RenderRegion(OutputWork& work, Backdrop backdrop, QImage& target, QPoint origin);

// Rows of the surface that bands of about bandBytes hold (at least 1).
std::int32_t BandRows(QSize surface, std::int64_t bandBytes);

// Renders the whole surface band after band, each bandRows high but the last,
// from the top down or from the bottom up. take gets each band with the
// surface row of its top and returns false to stop. False when stopped or
// when a band could not be allocated.
enum class BandOrder { TopDown, BottomUp };
using BandTaker = std::function<bool(const QImage& band, std::int32_t top)>;
bool RenderInBands(OutputWork& work, Backdrop backdrop, std::int32_t bandRows, BandOrder order,
                   const BandTaker& take);

// The surface as a 24-bit picture record (a picture or white backdrop),
// rendered in bands straight into its rows: at the work's zoom, or at half,
// a quarter … of it when memory does not hold that. Empty (poi null) when
// not even the smallest fits.
dib RenderToDib(OutputWork& work, Backdrop backdrop);

// The surface stretched into target (device coordinates of painter, which
// must be active) and clipped to it; the painter's state is restored after.
// Paper is not painted: the picture, when withPicture, and the elements
// only.
void RenderOnto(QPainter& painter, const QRectF& target, OutputWork& work, bool withPicture);
