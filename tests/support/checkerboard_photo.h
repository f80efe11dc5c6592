#pragma once

#include "tilted_camera.h"

#include "core/image_library.h"

#include <QImage>
#include <QPainter>
#include <QPointF>

// A checkerboard of `columns` × `rows` square cells of `side` units lying in
// a plane, its top-left corner at `origin`, photographed through a camera:
// white around it, dark and light cells (both far from white, so that every
// cell edge shows, the outer ones too).
struct Checkerboard {
    int columns = 8;
    int rows = 6;
    double side = 0.5;
    QPointF origin{-2, -1.5};

    static constexpr QRgb kDark = 0xff282850;
    static constexpr QRgb kLight = 0xffdcc878;

    QPointF Corner(double column, double row) const {
        return origin + QPointF(column * side, row * side);
    }

    QImage Photograph(const TiltedCamera& camera, QSize size) const {
        QImage photo(size, QImage::Format_RGB32);
        photo.fill(Qt::white);
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setTransform(camera.PlaneToPicture());
        // Dark cells over a light board: no seams of white between cells.
        painter.fillRect(QRectF(Corner(0, 0), Corner(columns, rows)), QColor::fromRgb(kLight));
        for (int r = 0; r < rows; ++r)
            for (int c = (r + 1) % 2; c < columns; c += 2)
                painter.fillRect(QRectF(Corner(c, r), QSizeF(side, side)), QColor::fromRgb(kDark));
        return photo;
    }
};

// A 24-bit picture record with the pixels of image (the caller frees it).
inline dib DibOf(const QImage& image) {
    dib picture = newdib(image.width(), image.height(), 24, {}, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            setpixel(picture, x, image.height() - 1 - y,
                     static_cast<std::int32_t>(image.pixel(x, y) & 0xffffff));
    return picture;
}
