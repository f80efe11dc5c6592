/*
 * Finds and drags the four corners of the shown plane scale. Press records which corner was
 * caught, the press point in picture coordinates, that corner's starting position and the scale
 * state before the drag. Move recomputes the corner from these on each pointer move. Release
 * clears the drag and returns one ScaleChanged from the saved state to the current one.
 */
#include "plane_corner_drag.h"

#include "document/hit_testing.h"
#include "document/plane_measure.h"

int PlaneCornerUnderPointer(const Scale& scale, bool shown, const ViewTransform& view,
                            std::int32_t X, std::int32_t Y) {
    if (!shown || !scale.plane)
        return -1;
    for (int k = 0; k < 4; ++k) {
        const QPointF c = scale.plane->corners[static_cast<std::size_t>(k)];
        // The pointer is shifted by the view offsets before the hit test; when two corners are
        // both close, the lower index wins.
        if (clickonpunkt(static_cast<double>(X) - view.offx, static_cast<double>(Y) - view.offy,
                         c.x(), c.y(), view.zoom))
            return k;
    }
    return -1;
}

bool PlaneCornerDrag::Press(const Scale& scale, bool shown, const ViewTransform& view,
                            std::int32_t X, std::int32_t Y) {
    corner_ = PlaneCornerUnderPointer(scale, shown, view, X, Y);
    if (corner_ < 0)
        return false;
    dragx_ = view.ToPictureX(X);
    dragy_ = view.ToPictureY(Y);
    origin_ = scale.plane->corners[static_cast<std::size_t>(corner_)];
    before_ = ScaleChanged::State{scale, shown};
    return true;
}

bool PlaneCornerDrag::Move(Scale& scale, const ViewTransform& view, std::int32_t X,
                           std::int32_t Y) {
    if (!Active() || !scale.plane)
        return false;
    // Set from the start position, never accumulated, like handles.
    const QPointF at(origin_.x() + (view.ToPictureX(X) - dragx_),
                     origin_.y() + (view.ToPictureY(Y) - dragy_));
    const std::optional<PlaneScale> moved = WithCorner(*scale.plane, corner_, at);
    // A position WithCorner refuses, or one equal to the current plane, changes nothing and asks
    // for no repaint.
    if (!moved || *moved == *scale.plane)
        return false;
    SetPlaneScale(scale, *moved);
    return true;
}

std::unique_ptr<ScaleChanged> PlaneCornerDrag::Release(const Scale& scale) {
    corner_ = -1;
    const std::optional<ScaleChanged::State> before = std::exchange(before_, std::nullopt);
    // No step when there was no press or the plane ended where it began, for example a press and
    // release without moving.
    if (!before || before->scale.plane == scale.plane)
        return nullptr;
    return std::make_unique<ScaleChanged>(*before, ScaleChanged::State{scale, before->lineShown});
}
