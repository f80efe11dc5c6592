/*
 * Draws the back buffer and forwards input to optional callbacks. An unset callback drops its
 * event, except keys, which fall back to QWidget.
 */
#include "paint_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted below, either from the image or in white, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Keys reach onKey only after the surface has been clicked.
    setFocusPolicy(Qt::ClickFocus);
}

void TPaintBox::paintEvent(QPaintEvent*) {
    // The owner can re-render at the new size here; buffer_ is read again afterwards.
    if (onStaleBuffer && (!buffer_ || buffer_->size() != size()))
        onStaleBuffer();
    QPainter painter(this);
    if (buffer_ && !buffer_->isNull())
        painter.drawImage(0, 0, *buffer_);
    // Whatever the buffer does not cover (during a resize) stays white.
    const int w = buffer_ ? buffer_->width() : 0;
    const int h = buffer_ ? buffer_->height() : 0;
    if (w < width())
        painter.fillRect(w, 0, width() - w, height(), Qt::white);
    // The bottom strip stops at the buffer's width, since the right strip already covers the rest.
    // For example, an 800×600 buffer in a 1000×700 surface: the right strip is x 800–1000 over the
    // full height, and the bottom strip is x 0–800, y 600–700.
    if (h < height())
        painter.fillRect(0, h, std::min(w, width()), height() - h, Qt::white);
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown)
        onMouseDown(event->button(), event->position().toPoint().x(),
                    event->position().toPoint().y(), event->modifiers());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove)
        onMouseMove(event->position().toPoint().x(), event->position().toPoint().y(),
                    event->modifiers());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    if (onMouseUp)
        onMouseUp(event->button(), event->position().toPoint().x(), event->position().toPoint().y(),
                  event->modifiers());
}

void TPaintBox::keyPressEvent(QKeyEvent* event) {
    if (onKey && onKey(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TPaintBox::leaveEvent(QEvent* event) {
    if (onLeave)
        onLeave();
    QWidget::leaveEvent(event);
}
