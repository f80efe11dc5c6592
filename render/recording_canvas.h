#pragma once

#include "canvas.h"

#include <QStringList>

// Canvas that records every drawing call as one line of text with its integer
// coordinates ("LineTo 100 60", "Text 185 67 \"200.00 Pixel\""), so tests and
// golden files can check exactly what a drawing produced. Text extents are
// deterministic: each code unit is half the font height wide (at least 1), the
// height is the font's pixel height (13 for the default height 0).
class RecordingCanvas final : public Canvas {
public:
    RecordingCanvas(std::int32_t width = 1920, std::int32_t height = 1080)
        : width_(width), height_(height) {}

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }

    void LineTo(std::int32_t x, std::int32_t y) override;
    void PolyBezierTo(std::span<const CanvasPoint, 3> points) override;
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void FillPath(std::span<const CanvasPoint> points) override;
    void TextOut(std::int32_t x, std::int32_t y, QStringView text) override;
    QSize TextExtent(QStringView text) override;

    // Calls recorded so far; each line starts with the call's name.
    const QStringList& Calls() const { return calls_; }
    // Only the calls whose name is one of names.
    QStringList Calls(const QStringList& names) const;
    QString Dump() const { return calls_.join(QLatin1Char('\n')) + QLatin1Char('\n'); }
    void Reset() { calls_.clear(); }

private:
    QString Style() const;

    std::int32_t width_;
    std::int32_t height_;
    QStringList calls_;
};
