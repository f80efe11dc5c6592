#pragma once

#include "output_render.h"
#include "true_scale.h"

#include <QRectF>
#include <QSize>

#include <functional>

class QPagedPaintDevice;
class QPainter;

// Printed pages (printer and PDF alike): the drawing placed on one page, or
// at the set scale over as many pages as it takes.

// Draws pages first … last (counted from 1) onto device one after the other,
// each by draw(painter, page); the painter works in device pixels of the
// printable area. False when the device could not be painted on.
using PageDrawer = std::function<void(QPainter& painter, int page)>;
bool DrawPages(QPagedPaintDevice& device, int first, int last, const PageDrawer& draw);

// Pages at the set scale on a device whose printable area is page device
// pixels at dotsPerInch: each shows its part of the drawing above a footer
// with a scale bar, the ratio and, on a plan of several pages, its row,
// column and number.
struct TrueScalePages {
    int ratio = 1;
    double paperMmPerSurfacePixel = 0; // paper millimetres of a surface pixel
    double devicePerMm = 0;            // device pixels per paper millimetre
    QRectF content;                    // device pixels: the drawing's part
    QRectF footer;                     // device pixels
    QSizeF drawing;                    // millimetres: the whole drawing on paper
    PageTiling tiling;                 // millimetres

    long long Pages() const { return tiling.Pages(); }
};

// More pages than this are not printed: a stronger reduction is asked for.
inline constexpr long long kMaxPrintPages = 500;

// "Seiten: 4 (2 breit, 2 hoch)", or that there would be too many, in
// the active language.
QString PagesText(const TrueScalePages& pages);

// Overlap of neighbouring pages and height of the footer, in millimetres.
inline constexpr double kPageOverlapMm = 10;
inline constexpr double kFooterMm = 9;

// The layout of work's surface at paperMmPerPixel paper millimetres per
// picture pixel (PaperMillimetresPerPixel) on such pages.
TrueScalePages LayOutTrueScale(const OutputWork& work, double paperMmPerPixel, int ratio,
                               QSize page, double dotsPerInch);

// Draws page (counted from 1) of the layout: its part of the drawing with
// the picture (when withPicture), guides where the neighbouring pages begin,
// and the footer.
void DrawTrueScalePage(QPainter& painter, const TrueScalePages& pages, int page, OutputWork& work,
                       bool withPicture);
