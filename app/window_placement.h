#pragma once

#include <QRect>

#include <vector>

// Where a window reopens: at its stored rectangle while the middle of its top
// edge lies on one of the screens there are now; otherwise (a screen was
// removed or the resolution shrank) centred on the primary screen, no larger
// than that screen unless the window cannot be smaller than least. Screens are
// given by their available areas.
QRect PlacedOnScreens(const QRect& stored, const std::vector<QRect>& screens, const QRect& primary,
                      QSize least);
