#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// Where a dialog of this size goes on screen so that it leaves `clear` (what
// the user must still see, in screen coordinates) uncovered: beside it on
// the right, else on the left, else below, else above, a gap away and
// centred on it as far as screen allows. Nothing when no side has room.
std::optional<QPoint> PlaceBeside(const QRect& clear, QSize dialog, const QRect& screen);
