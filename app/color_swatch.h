#pragma once

#include "render/color.h"

#include <QFrame>

#include <functional>

// The colour swatch beside the zoom field: shows the line colour; a press on it
// opens the colour dialog like the button "Farbe wählen".
class TColorSwatch : public QFrame {
public:
    explicit TColorSwatch(QWidget* parent = nullptr);

    TColor BrushColor() const { return color_; }
    void SetBrushColor(TColor color);
    Qt::BrushStyle BrushStyle() const { return style_; }
    void SetBrushStyle(Qt::BrushStyle style);

    std::function<void()> onPressed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TColor color_ = clRed;
    Qt::BrushStyle style_ = Qt::SolidPattern;
};
