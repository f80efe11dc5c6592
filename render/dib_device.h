#pragma once

#include <QRect>

#include <cstdint>

class QImage;
class QPainter;

// The device DrawDib draws a picture onto. Two kinds:
// - a raster back buffer (a QImage of 32 bits per pixel, Format_RGB32 for the
//   screen): picture rows are written straight into its memory, which is also
//   right while a raster QPainter is active on it, since that paints at once;
// - a painted device (printer, preview widget, SVG generator): the picture goes
//   through QPainter::drawImage.
// The device also carries the colour depth of the screen, which decides on
// halftoning.
class DibDevice {
public:
    // backBuffer must be Format_RGB32, ARGB32 or ARGB32_Premultiplied. painter,
    // when given, is the painter active on backBuffer; the rare fallback that
    // draws through a painter uses it instead of opening its own.
    explicit DibDevice(QImage& backBuffer, QPainter* painter = nullptr);
    // A device painted by painter; it must stay active while drawing.
    explicit DibDevice(QPainter& painter);

    // The memory rows go to, or null for a painted device.
    QImage* RasterBuffer() const { return raster_; }
    QPainter* Painter() const { return painter_; }

    // Colour depth of the screen; ScreenBitsPerPixel() unless set. Asked only
    // when a picture could be halftoned, not on every paint pass.
    std::int32_t ScreenBits() const;
    void SetScreenBits(std::int32_t bits) { screenBits_ = bits; }

    // The part of the device that can show anything, in the coordinates
    // DrawDib is given; what lies outside is not drawn. Unbounded when the
    // device cannot tell (a painter that is not active, a recording).
    QRect DrawingArea() const;

private:
    QImage* raster_ = nullptr;
    QPainter* painter_ = nullptr;
    std::int32_t screenBits_ = 0; // 0: not asked yet
};
