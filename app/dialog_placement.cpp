/*
 * Tries four sides of the rectangle in turn and returns the first position where the dialog lies
 * wholly on screen and does not overlap the rectangle.
 */
#include "dialog_placement.h"

#include <algorithm>

namespace {

constexpr int kGap = 16;

// start moved into [low, high - length] when that range is not empty.
int Within(int start, int length, int low, int high) {
    // When length exceeds high minus low, min gives less than low and max returns low, so the
    // start is pinned to the low edge.
    return std::max(low, std::min(start, high - length));
}

} // namespace

std::optional<QPoint> PlaceBeside(const QRect& clear, QSize dialog, const QRect& screen) {
    // bottom() is top plus height minus 1, so adding 1 gives the exclusive end. On a screen from 0
    // to 1080, a 200-high dialog starts at most at 880.
    const int y = Within(clear.center().y() - dialog.height() / 2, dialog.height(), screen.top(),
                         screen.bottom() + 1);
    const int x = Within(clear.center().x() - dialog.width() / 2, dialog.width(), screen.left(),
                         screen.right() + 1);
    const QPoint candidates[] = {
        {clear.right() + 1 + kGap, y},
        {clear.left() - kGap - dialog.width(), y},
        {x, clear.bottom() + 1 + kGap},
        {x, clear.top() - kGap - dialog.height()},
    };
    for (const QPoint& at : candidates) {
        const QRect placed(at, dialog);
        if (screen.contains(placed) && !placed.intersects(clear))
            return at;
    }
    return std::nullopt;
}
