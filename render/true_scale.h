#pragma once

#include "document/measure.h"

#include <QSizeF>

#include <array>
#include <optional>

// Printing at the set scale: lengths on paper are the real lengths of the
// scale, reduced 1:ratio. Pure arithmetic in millimetres.

// The reductions offered, 1:1 … 1:1000.
inline constexpr std::array<int, 10> kPrintRatios = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};

// Paper millimetres of one picture pixel: mas2 ÷ mas1 × (millimetres of one
// unit of einh) ÷ ratio. Nothing when einh names no length ("Pixel" among
// others) or the ratio is below 1.
std::optional<double> PaperMillimetresPerPixel(const Scale& scale, int ratio);

// How a drawing spreads over pages that each show content of it, all in
// millimetres: as many columns and rows as it takes, each page after the
// first repeating the last overlap millimetres of its neighbour.
struct PageTiling {
    int columns = 0;
    int rows = 0;
    double overlap = 0;
    QSizeF step; // from the start of one page's part to the next one's
    long long Pages() const { return static_cast<long long>(columns) * rows; }
};

// overlap is made smaller for pages too small to repeat that much; a
// drawing or content without size gives no pages.
PageTiling TilePages(QSizeF drawing, QSizeF content, double overlap);

// A scale bar of 1, 2 or 5 × 10^k units: the longest that is at most
// maxMillimetres on paper, given the paper millimetres of one unit.
struct ScaleBar {
    double units = 0;
    double millimetres = 0;
    int decimals = 0; // to write units without trailing digits
};
ScaleBar ChooseScaleBar(double paperMillimetresPerUnit, double maxMillimetres);
