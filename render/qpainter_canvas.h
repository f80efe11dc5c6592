#pragma once

#include "canvas.h"

#include <QFont>
#include <QFontMetrics>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPen;

// Canvas over a QPainter: the screen back buffer, printers, SVG and picture
// export. Lines and fills are drawn without antialiasing, as pixel-exact as the
// coordinates they are given; text is antialiased.
class QPainterCanvas final : public Canvas {
public:
    // painter must stay active while the canvas is used.
    QPainterCanvas(QPainter& painter, std::int32_t width, std::int32_t height);
    ~QPainterCanvas() override;

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }

    void SetFont(const CanvasFont& font) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void PolyBezierTo(std::span<const CanvasPoint, 3> points) override;
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void FillPath(std::span<const CanvasPoint> points) override;
    void TextOut(std::int32_t x, std::int32_t y, QStringView text) override;
    QSize TextExtent(QStringView text) override;

private:
    // Whether drawing inside the box, grown by margin on every side, can show
    // on the device. Only raster targets drawn without a transform are culled;
    // printers and vector files receive everything.
    bool MayShow(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 std::int64_t margin) const;
    // The screen back buffer and picture export: a raster device without a
    // transform, where pixels can be skipped or reused.
    bool IsUnturnedRaster() const;
    void ApplyPen();
    // Every pen but the line pen goes to the painter through here.
    void SetPainterPen(const QPen& pen);
    void ApplyBrush();
    void ApplyFont();

    QPainter& painter_;
    std::int32_t width_;
    std::int32_t height_;
    QFont qfont_;
    QString fontKey_;
    std::optional<QFontMetrics> metrics_;
    bool fontDirty_ = true;
    // The line pen the painter holds, if it holds one: markers and dimensions
    // draw many short lines in one pen, and building a QPen for each costs
    // more than the line.
    struct LinePen {
        TColor color;
        std::int32_t width;
        bool operator==(const LinePen&) const = default;
    };
    std::optional<LinePen> linePen_;
};

// Measures texts in font exactly as a QPainterCanvas measures them, so hit
// testing sees the text boxes as drawn.
std::function<QSize(QStringView)> CanvasTextMeasure(const CanvasFont& font);
