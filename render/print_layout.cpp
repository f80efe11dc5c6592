/*
 * Integer geometry for the print dialog: fits the printer page into the preview box, places the
 * picture on a page rectangle, and derives one size percentage from the other. Each function
 * checks its sizes for zero first, so MulDiv and Coupled never divide by zero.
 */
#include "print_layout.h"

#include "core/rounding.h"

#include <cstdint>

namespace {

// a × b div c in 64 bits; c is never 0 here.
std::int32_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    // Truncates toward zero, like integer division.
    return static_cast<std::int32_t>(a * b / c);
}

bool HasSize(QSize size) {
    return size.width() > 0 && size.height() > 0;
}

// (pictureA × percent) ÷ pictureB × pageA ÷ pageB, from the integer product.
std::optional<int> Coupled(int pictureA, int pictureB, int pageA, int pageB, int percent) {
    if (pictureA <= 0 || pictureB <= 0 || pageA <= 0 || pageB <= 0)
        return std::nullopt;
    const long double product = static_cast<long double>(std::int64_t(pictureA) * percent);
    // The integer product is exact; the divisions run in long double and TruncToInt cuts the
    // fraction, so 16.67 becomes 16.
    return TruncToInt(product / pictureB * pageA / pageB);
}

} // namespace

QRect PreviewPageRect(QSize box, QSize page) {
    if (!HasSize(box) || !HasSize(page))
        return {};
    int w, h;
    if (page.height() < page.width()) {
        w = box.width();
        h = MulDiv(w, page.height(), page.width());
    } else {
        h = box.height();
        w = MulDiv(h, page.width(), page.height());
    }
    // Example: a 190 × 190 box and a portrait 4000 × 6000 page give h 190 and w 190 × 4000 ÷ 6000
    // = 126, placed at x 32, y 0. A square page takes the else branch and fills the height.
    return QRect((box.width() - w) / 2, (box.height() - h) / 2, w, h);
}

QRect PlacePicture(const QRect& page, QSize picture, const PrintChoices& choices) {
    if (!HasSize(picture) || page.isEmpty())
        return {};
    const std::int64_t W = picture.width(), H = picture.height();
    const int w = page.width(), h = page.height();
    int pw, ph;
    if (choices.useFullPage) {
        pw = w;
        ph = h;
        if (choices.keepAspect) {
            // The width is fitted first; if the picture would then be taller than the page, the
            // height is fitted instead. A 400 × 200 picture on a 4000 × 6000 page becomes 4000 ×
            // 2000, centred 2000 pixels down.
            if (MulDiv(H, w, W) > h) {
                ph = h;
                pw = MulDiv(W, h, H);
            } else {
                pw = w;
                ph = MulDiv(H, w, W);
            }
        }
    } else {
        // Custom sizes ignore keepAspect here; the dialog keeps the aspect by coupling its two
        // fields.
        pw = RoundHalfEven(static_cast<long double>(std::int64_t(choices.widthPercent) * w) / 100);
        ph = RoundHalfEven(static_cast<long double>(std::int64_t(choices.heightPercent) * h) / 100);
    }
    if (!choices.centred)
        return QRect(page.left(), page.top(), pw, ph);
    return QRect(page.left() + (w - pw) / 2, page.top() + (h - ph) / 2, pw, ph);
}

std::optional<int> CoupledHeightPercent(QSize picture, QSize page, int widthPercent) {
    return Coupled(picture.height(), picture.width(), page.width(), page.height(), widthPercent);
}

std::optional<int> CoupledWidthPercent(QSize picture, QSize page, int heightPercent) {
    return Coupled(picture.width(), picture.height(), page.height(), page.width(), heightPercent);
}
