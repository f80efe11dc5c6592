#pragma once

#include "canvas.h"
#include "document/view_transform.h"
#include "drawing_settings.h"

#include <QStringView>

// Drawing styles and small primitives shared by every element kind.

// The element pen: line colour, width zoom × line width ÷ 100 rounded, at least 1.
std::int32_t ElementPenWidth(const DrawingSettings& settings, const ViewTransform& view);
void SelectElementPen(Canvas& canvas, const DrawingSettings& settings, const ViewTransform& view);

// The label font as a canvas font of that height, unturned.
CanvasFont LabelCanvasFont(const LabelFont& label, std::int32_t height);

// The label font scaled by zoom ÷ 100 (a height that rounds to 0 becomes 1),
// with the label font's colour as text colour.
CanvasFont ScaledLabelFont(const DrawingSettings& settings, const ViewTransform& view);
void SelectScaledLabelFont(Canvas& canvas, const DrawingSettings& settings,
                           const ViewTransform& view);

// Text with its top-left corner at (x, y); with the outline option it is first
// drawn 49 times around that point in white or black, whichever contrasts with
// the text colour, so it stays readable on any picture.
void mytextout(Canvas& canvas, const DrawingSettings& settings, std::int32_t x, std::int32_t y,
               QStringView text);

// Point marker: a white 7 × 7 frame inside a black 9 × 9 frame, the same size
// at every zoom; nothing while the hand tool is down.
void endpunkt(Canvas& canvas, const DrawingSettings& settings, std::int32_t x, std::int32_t y);

// Surface position of a picture point.
inline CanvasPoint ToSurface(const ViewTransform& view, long double x, long double y) {
    return {view.ToSurfaceX(x), view.ToSurfaceY(y)};
}
