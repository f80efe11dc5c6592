/*
 * Does the arithmetic for printing at scale. It finds the paper millimetres one picture pixel
 * covers, how a drawing splits over overlapping pages, and the length of a scale bar with a round
 * number of units. The functions share only kFitSlack, which lets a value that misses a limit by
 * floating-point error count as fitting. Input without a sensible answer gives nullopt or a
 * zero-valued struct.
 */
#include "true_scale.h"

#include "document/length_units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Parts of a page that are this close to fitting fit: millimetres computed
// from pixels are not exact.
constexpr double kFitSlack = 1e-6;

int PagesAlong(double drawing, double content, double overlap) {
    if (drawing <= content + kFitSlack)
        return 1;
    // The first page covers content and each further page adds content minus overlap. For example,
    // a drawing of 500 with content 200 and overlap 20 gives ceil(480 / 180) = 3.
    const double pages = std::ceil((drawing - overlap - kFitSlack) / (content - overlap));
    // A tiny content can ask for more pages than an int holds, so the count is clamped to the
    // largest int.
    return pages < std::numeric_limits<int>::max() ? static_cast<int>(pages)
                                                   : std::numeric_limits<int>::max();
}

} // namespace

std::optional<double> PaperMillimetresPerPixel(const Scale& scale, int ratio) {
    const std::optional<double> perUnit = MillimetresPerUnit(scale.einh);
    if (!perUnit || ratio < 1 || scale.mas1 == 0)
        return std::nullopt;
    // For example, 200 pixels for 5 m (1000 mm per unit) at 1:100 gives 5 / 200 × 1000 / 100 =
    // 0.25 mm per pixel.
    const double mm = scale.mas2 / scale.mas1 * *perUnit / ratio;
    if (!std::isfinite(mm) || mm <= 0)
        return std::nullopt;
    return mm;
}

PageTiling TilePages(QSizeF drawing, QSizeF content, double overlap) {
    PageTiling tiling;
    if (!(drawing.width() > 0 && drawing.height() > 0 && content.width() > 0 &&
          content.height() > 0))
        return tiling;
    // Capped at a quarter of the smaller content side, so the step between pages stays positive.
    tiling.overlap = std::clamp(overlap, 0.0, std::min(content.width(), content.height()) / 4);
    tiling.columns = PagesAlong(drawing.width(), content.width(), tiling.overlap);
    tiling.rows = PagesAlong(drawing.height(), content.height(), tiling.overlap);
    tiling.step = QSizeF(content.width() - tiling.overlap, content.height() - tiling.overlap);
    return tiling;
}

ScaleBar ChooseScaleBar(double paperMillimetresPerUnit, double maxMillimetres) {
    ScaleBar bar;
    if (!(paperMillimetresPerUnit > 0) || !(maxMillimetres > 0))
        return bar;
    const double most = maxMillimetres / paperMillimetresPerUnit; // units that fit
    // For example, 100 mm at 0.3 mm per unit allows 333.3 units, so the exponent is 2. A bar of
    // 500 is too long and 200 fits, giving 60 mm with no decimals. With 0.42 units allowed, the
    // exponent is -1 and the bar is 0.2 units with one decimal.
    const int exponent = static_cast<int>(std::floor(std::log10(most)));
    const double power = std::pow(10.0, exponent);
    double units = power; // 1 × 10^k always fits
    for (const double step : {5.0, 2.0})
        if (step * power <= most * (1 + kFitSlack)) {
            units = step * power;
            break;
        }
    bar.units = units;
    bar.millimetres = units * paperMillimetresPerUnit;
    bar.decimals = std::max(0, -exponent);
    return bar;
}
