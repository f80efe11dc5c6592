/*
 * Small drawing helpers that element painters call on a shared Canvas: the pen and label font
 * scaled by the view, text with an optional contrasting halo, and fixed-size point markers.
 * Helpers that change canvas state either set it for the caller or put it back afterwards.
 */
#include "primitives.h"

std::int32_t ElementPenWidth(const DrawingSettings& settings, const ViewTransform& view) {
    const std::int32_t width = view.Scaled(settings.lineWidth);
    // A hairline at a small zoom still draws one pixel.
    return width == 0 ? 1 : width;
}

void SelectElementPen(Canvas& canvas, const DrawingSettings& settings, const ViewTransform& view) {
    canvas.SetPen(settings.lineColor, ElementPenWidth(settings, view));
}

CanvasFont LabelCanvasFont(const LabelFont& label, std::int32_t height) {
    CanvasFont font;
    font.face = label.face;
    font.height = height;
    font.bold = label.bold;
    font.italic = label.italic;
    font.underline = label.underline;
    font.strikeout = label.strikeout;
    return font;
}

CanvasFont ScaledLabelFont(const DrawingSettings& settings, const ViewTransform& view) {
    const std::int32_t height = view.Scaled(settings.labelFont.height);
    return LabelCanvasFont(settings.labelFont, height == 0 ? 1 : height);
}

void SelectScaledLabelFont(Canvas& canvas, const DrawingSettings& settings,
                           const ViewTransform& view) {
    canvas.SetFont(ScaledLabelFont(settings, view));
    canvas.SetTextColor(settings.labelFont.color);
}

void mytextout(Canvas& canvas, const DrawingSettings& settings, std::int32_t x, std::int32_t y,
               QStringView text) {
    if (settings.outlineText) {
        const TColor c = canvas.TextColor();
        // Mean of the three low colour bytes: 0x0000FF gives 85, under 128, so the halo is white.
        const unsigned brightness = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
        canvas.SetTextColor(brightness < 128 ? clWhite : clBlack);
        // Offsets −3 … 3 on both axes give a 7 × 7 block of copies around the text.
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                canvas.TextOut(x + dx, y + dy, text);
        canvas.SetTextColor(c);
    }
    canvas.TextOut(x, y, text);
}

namespace {

void Square(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t r) {
    canvas.MoveTo(x - r, y - r);
    canvas.LineTo(x + r, y - r);
    canvas.LineTo(x + r, y + r);
    canvas.LineTo(x - r, y + r);
    canvas.LineTo(x - r, y - r);
}

} // namespace

void endpunkt(Canvas& canvas, const DrawingSettings& settings, std::int32_t x, std::int32_t y) {
    if (settings.markersHidden)
        return;
    // The caller's pen is saved and restored so the marker does not change the next line.
    const TColor color = canvas.PenColor();
    const std::int32_t width = canvas.PenWidth();
    canvas.SetPen(clWhite, 1);
    // Radius 3 spans x−3 … x+3, the 7 × 7 inner frame; radius 4 draws the 9 × 9 outer one.
    Square(canvas, x, y, 3);
    canvas.SetPenColor(clBlack);
    Square(canvas, x, y, 4);
    canvas.SetPen(color, width);
}
