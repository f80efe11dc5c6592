#pragma once

#include "work_changes.h"

#include "document/view_transform.h"

#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>

// The corner of the shown plane scale within 3 surface pixels of the
// pointer, as for a handle; -1 when none is or no plane is shown.
int PlaneCornerUnderPointer(const Scale& scale, bool shown, const ViewTransform& view,
                            std::int32_t X, std::int32_t Y);

// Dragging a corner of the plane scale with the pointer tool: the
// calibration and with it every value follow at once. A corner stops where
// moving it on would make the quadrilateral degenerate, concave or
// crossing. The whole drag is one step of the history.
class PlaneCornerDrag {
public:
    // A press: catches the corner under the pointer; true when one was.
    bool Press(const Scale& scale, bool shown, const ViewTransform& view, std::int32_t X,
               std::int32_t Y);
    // The pointer moved: true when the calibration changed.
    bool Move(Scale& scale, const ViewTransform& view, std::int32_t X, std::int32_t Y);
    // Ends the drag; the step from where it began, null when nothing moved.
    std::unique_ptr<ScaleChanged> Release(const Scale& scale);
    bool Active() const { return corner_ >= 0; }

private:
    int corner_ = -1;
    double dragx_ = 0, dragy_ = 0; // picture position of the press
    QPointF origin_;               // the corner when the drag began
    std::optional<ScaleChanged::State> before_;
};
