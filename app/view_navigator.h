#pragma once

#include "editor/view_navigation.h"

#include <QPoint>

#include <optional>

class QWheelEvent;
class TMainForm;

// Moves the main window's view: keeps the scroll bars' reach fitted to the
// zoomed picture, keeps the point the user looks at in place when the zoom
// changes, and turns wheel events into scrolling or, with Ctrl over the
// surface, into zooming.
class TViewNavigator {
public:
    explicit TViewNavigator(TMainForm& form);

    // The zoom field changed: the point at the pending anchor (Ctrl+wheel),
    // else at the centre of the surface, stays where it was.
    void ZoomChanged();
    // Scroll ranges for the picture and zoom of the moment, set without a
    // repaint; positions beyond a shrunken range are pulled in.
    void FitScrollRanges();
    // The picture's top-left corner at the surface's top-left corner.
    void ShowTopLeft();
    // The zoom that shows the whole picture, from its top-left corner.
    void FitToWindow();
    // A wheel turn delivered to the main window. Over a spin field the field
    // takes it alone; Ctrl over the surface zooms in the zoom field's steps
    // around the pointer; otherwise the view scrolls, 20 per notch.
    void Wheel(const QWheelEvent& event);

private:
    void ZoomAround(std::int32_t zoom, QPoint anchor);

    TMainForm& form_;
    std::int32_t lastZoom_;
    std::optional<QPoint> anchor_;
    WheelAccumulator vertical_{20};
    WheelAccumulator horizontal_{20};
    WheelAccumulator zoomNotches_{1};
};
