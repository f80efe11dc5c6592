/*
 * Connects the main form's zoom field, scroll bars and wheel events. ZoomAround sets an anchor
 * only for the duration of setValue, so the anchor takes effect only if ZoomChanged runs within
 * that call. ZoomChanged recomputes the scroll positions from the previous zoom kept in lastZoom_,
 * then refits the ranges and scrolls without repainting in between.
 */
#include "view_navigator.h"

#include "main_form.h"
#include "number_spin.h"
#include "paint_box.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace {

void SetRange(QScrollBar& bar, const ScrollRange& range) {
    if (bar.minimum() != range.minimum || bar.maximum() != range.maximum)
        bar.setRange(range.minimum, range.maximum);
}

// The spin field the pointer is over, if any: it takes wheel turns itself.
bool OverSpinField(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(widget))
            return true;
    return false;
}

} // namespace

TViewNavigator::TViewNavigator(TMainForm& form) : form_(form), lastZoom_(form.zoomed->value()) {}

void TViewNavigator::ZoomChanged() {
    const std::int32_t to = form_.zoomed->value();
    const std::int32_t from = lastZoom_;
    lastZoom_ = to;
    // Without a pending anchor, the surface centre stays put: an 800 by 600 surface anchors at
    // (400, 300).
    const QPoint anchor =
        anchor_.value_or(QPoint(form_.PaintBox1->width() / 2, form_.PaintBox1->height() / 2));
    const std::int32_t horizontal =
        ScrollKeepingAnchor(form_.ScrollBar1->value(), anchor.x(), from, to);
    const std::int32_t vertical =
        ScrollKeepingAnchor(form_.ScrollBar2->value(), anchor.y(), from, to);
    // Ranges are refit before scrolling so the new positions are not clamped to the old zoom's
    // range.
    FitScrollRanges();
    form_.SetScrollQuietly(horizontal, vertical);
}

void TViewNavigator::FitScrollRanges() {
    const QSize zoomed = form_.ZoomedPictureSize();
    const bool quiet = form_.donotpaintnow;
    // Repainting is suppressed while the ranges change, and the previous flag is restored so that
    // nested callers keep their own setting.
    form_.donotpaintnow = true;
    SetRange(*form_.ScrollBar1, ScrollRangeFor(zoomed.width()));
    SetRange(*form_.ScrollBar2, ScrollRangeFor(zoomed.height()));
    form_.donotpaintnow = quiet;
}

void TViewNavigator::ShowTopLeft() {
    FitScrollRanges();
    form_.SetScrollQuietly(0, 0);
}

void TViewNavigator::FitToWindow() {
    const std::int32_t zoom =
        FitZoomBoth(form_.PaintBox1->size(), QSize(DibWidth(form_.di), DibHeight(form_.di)));
    form_.SetScrollQuietly(0, 0);
    const std::int32_t before = form_.zoomed->value();
    // With the view already scrolled to the origin, the anchor (0, 0) keeps the top-left corner in
    // place at whatever zoom the field accepts.
    ZoomAround(zoom, QPoint(0, 0)); // the field clamps; the origin stays at (0, 0)
    // An unchanged value emits no change and triggers no ZoomChanged, so the repaint is done here
    // instead.
    if (form_.zoomed->value() == before)
        form_.PaintBox1Paint();
}

void TViewNavigator::ZoomAround(std::int32_t zoom, QPoint anchor) {
    anchor_ = anchor;
    form_.zoomed->setValue(zoom);
    anchor_.reset();
}

void TViewNavigator::Wheel(const QWheelEvent& event) {
    const QPoint at = event.position().toPoint();
    const QWidget* under = form_.childAt(at);
    if (OverSpinField(under))
        return;
    const QPoint delta = event.angleDelta();
    // Ctrl zooms only over the paint surface; elsewhere, Ctrl plus the wheel scrolls like a plain
    // turn.
    if ((event.modifiers() & Qt::ControlModifier) && under == form_.PaintBox1) {
        if (const std::int32_t notches = zoomNotches_.Add(delta.y())) {
            const TIntSpinEdit& field = *form_.zoomed;
            ZoomAround(SteppedZoom(field.value(), notches, field.singleStep(), field.minimum(),
                                   field.maximum()),
                       form_.PaintBox1->mapFrom(&form_, at));
        }
        return;
    }
    // Wheel deltas are positive when the wheel turns away from the user, so the sign is flipped to
    // get the amount to scroll down.
    if (const std::int32_t down = -vertical_.Add(delta.y()); down > 0)
        form_.FormMouseWheelDown(down);
    else if (down < 0)
        form_.FormMouseWheelUp(-down);
    if (const std::int32_t right = -horizontal_.Add(delta.x()))
        form_.ScrollBar1->setValue(form_.ScrollBar1->value() + right);
}
