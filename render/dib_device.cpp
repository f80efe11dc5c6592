#include "dib_device.h"

#include "core/dib.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace {

bool WritableRaster(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

} // namespace

DibDevice::DibDevice(QImage& backBuffer, QPainter* painter)
    : raster_(WritableRaster(backBuffer) ? &backBuffer : nullptr), painter_(painter) {}

DibDevice::DibDevice(QPainter& painter) : painter_(&painter) {}

std::int32_t DibDevice::ScreenBits() const {
    return screenBits_ > 0 ? screenBits_ : ScreenBitsPerPixel();
}

QRect DibDevice::DrawingArea() const {
    if (raster_)
        return raster_->rect();
    // A painter that is not active cannot tell; nothing is left out then.
    constexpr int kUnbounded = 1 << 30;
    const QRect everything(QPoint(-kUnbounded, -kUnbounded), QPoint(kUnbounded, kUnbounded));
    if (!painter_ || !painter_->isActive() || !painter_->device())
        return everything;
    // A recording (QPicture) grows with what is drawn, and a generator without
    // a set size reports none: neither has an edge to cut at.
    const QPaintDevice* device = painter_->device();
    if (device->devType() == QInternal::Picture || device->width() <= 0 || device->height() <= 0)
        return everything;
    bool invertible = false;
    const QTransform toLogical = painter_->combinedTransform().inverted(&invertible);
    if (!invertible)
        return everything;
    QRectF area = toLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter_->hasClipping())
        area &= painter_->clipBoundingRect();
    return area.toAlignedRect();
}
