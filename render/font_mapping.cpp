#include "font_mapping.h"

#include <QFontMetricsF>

#include <cmath>

namespace {

// Size of a font whose height the device chooses (height 0).
constexpr int kDefaultPixelSize = 13;

} // namespace

QFont ToQFont(const CanvasFont& font) {
    QFont q(font.face);
    q.setStyleHint(QFont::SansSerif);
    q.setBold(font.bold);
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeout);
    q.setHintingPreference(QFont::PreferNoHinting);
    if (font.height < 0) {
        q.setPixelSize(-font.height);
    } else if (font.height == 0) {
        q.setPixelSize(kDefaultPixelSize);
    } else {
        // Cell height: scale the em so that ascent + descent fills it.
        QFont probe(q);
        probe.setPixelSize(100);
        const QFontMetricsF metrics(probe);
        const double cell = metrics.ascent() + metrics.descent();
        const int em =
            cell > 0 ? static_cast<int>(std::lround(font.height * 100.0 / cell)) : font.height;
        q.setPixelSize(em > 0 ? em : 1);
    }
    return q;
}
