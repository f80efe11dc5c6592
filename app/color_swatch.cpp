/*
 * A fixed-size framed swatch that paints its colour in its brush pattern and passes a mouse press
 * to onPressed when a callback is set.
 */
#include "color_swatch.h"

#include <QMouseEvent>
#include <QPainter>

TColorSwatch::TColorSwatch(QWidget* parent) : QFrame(parent) {
    setFixedSize(40, 22);
    setFrameShape(QFrame::Box);
    setCursor(Qt::PointingHandCursor);
}

void TColorSwatch::SetBrushColor(TColor color) {
    color_ = color;
    update();
}

void TColorSwatch::SetBrushStyle(Qt::BrushStyle style) {
    style_ = style;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // White goes down first, so a patterned brush shows its pattern over white rather than over
    // the window background.
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(rect(), QBrush(ToQColor(color_), style_));
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFrame::paintEvent(event);
}

void TColorSwatch::mousePressEvent(QMouseEvent* event) {
    if (onPressed)
        onPressed();
    QFrame::mousePressEvent(event);
}
