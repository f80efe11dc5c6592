#include "loupe.h"

#include "render/dib_device.h"
#include "render/draw_dib.h"

#include <QPainter>

TLoupe::TLoupe(QWidget* surface) : QWidget(surface), image_(kSize, kSize, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("Loupe"));
    setFixedSize(kSize, kSize);
    // The pointer's events go to the surface underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

ViewTransform TLoupe::LoupeView(const ViewTransform& view, QPoint pointer) {
    // The middle of the surface pixel under the pointer goes on the middle
    // pixel of the loupe.
    const long double px = (pointer.x() + 0.5L - view.offx) / view.zoom * 100;
    const long double py = (pointer.y() + 0.5L - view.offy) / view.zoom * 100;
    ViewTransform inside{view.zoom * kFactor, 0, 0};
    inside.offx = kSize / 2 - inside.Scaled(px);
    inside.offy = kSize / 2 - inside.Scaled(py);
    return inside;
}

QPoint TLoupe::Placement(QPoint pointer, QSize surface) {
    int x = pointer.x() + kGap;
    int y = pointer.y() + kGap;
    if (x + kSize > surface.width())
        x = pointer.x() - kGap - kSize;
    if (y + kSize > surface.height())
        y = pointer.y() - kGap - kSize;
    return {x, y};
}

void TLoupe::ShowAt(const dib& picture, const ViewTransform& view, QPoint pointer) {
    image_.fill(QColor(128, 128, 128));
    if (picture.poi) {
        const ViewTransform inside = LoupeView(view, pointer);
        DibDevice device(image_);
        DrawDib(device, inside.offx, inside.offy, inside.Scaled(DibWidth(picture)),
                inside.Scaled(DibHeight(picture)), picture, 0, 0, DibWidth(picture),
                DibHeight(picture), false);
    }
    move(Placement(pointer, parentWidget()->size()));
    if (isHidden())
        show();
    raise();
    update();
}

void TLoupe::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
    // A crosshair with an open middle, black under white, so it shows on
    // any picture; the middle pixel stays visible.
    const int c = kSize / 2;
    for (const auto& [colour, width] : {std::pair{QColor(Qt::black), 3}, {QColor(Qt::white), 1}}) {
        painter.setPen(QPen(colour, width));
        painter.drawLine(c, 0, c, c - 5);
        painter.drawLine(c, c + 5, c, kSize - 1);
        painter.drawLine(0, c, c - 5, c);
        painter.drawLine(c + 5, c, kSize - 1, c);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, kSize - 1, kSize - 1);
}
