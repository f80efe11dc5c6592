#pragma once

#include "color.h"

#include <QSize>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

struct CanvasPoint {
    std::int32_t x;
    std::int32_t y;
    friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

enum class BrushStyle { Solid, Clear };

// A font as the drawing selects it: a negative height is the character height
// in pixels, a positive one the cell height, 0 the device's default size.
// escapement turns the text counter-clockwise, in tenths of a degree.
struct CanvasFont {
    QString face = QStringLiteral("Tahoma");
    std::int32_t height = -15;
    std::int32_t escapement = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

// Every drawing of the program goes through this small GDI-like interface: the
// screen back buffer, printers, SVG and picture export draw through a QPainter
// implementation, tests through a recording one that logs each call with its
// integer coordinates. The base keeps the drawing state (pen, brush, font, text
// colour, current position); implementations read it when they draw.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;

    void SetPen(TColor color, std::int32_t width) {
        penColor_ = color;
        penWidth_ = width;
    }
    void SetPenColor(TColor color) { penColor_ = color; }
    void SetPenWidth(std::int32_t width) { penWidth_ = width; }
    TColor PenColor() const { return penColor_; }
    std::int32_t PenWidth() const { return penWidth_; }

    void SetBrush(TColor color, BrushStyle style) {
        brushColor_ = color;
        brushStyle_ = style;
    }
    void SetBrushColor(TColor color) { brushColor_ = color; }
    void SetBrushStyle(BrushStyle style) { brushStyle_ = style; }
    TColor BrushColor() const { return brushColor_; }
    BrushStyle Brush() const { return brushStyle_; }

    virtual void SetFont(const CanvasFont& font) { font_ = font; }
    const CanvasFont& Font() const { return font_; }
    void SetTextColor(TColor color) { textColor_ = color; }
    TColor TextColor() const { return textColor_; }

    // Moves the current position; a metafile records the move itself.
    virtual void MoveTo(std::int32_t x, std::int32_t y) { position_ = {x, y}; }
    CanvasPoint Position() const { return position_; }

    // Takes over the drawing state of another canvas (pen, brush, font, text
    // colour, position), so drawing that moves on to a new canvas goes on as
    // on the same one.
    void TakeStateOf(const Canvas& other) {
        SetPen(other.penColor_, other.penWidth_);
        SetBrush(other.brushColor_, other.brushStyle_);
        SetFont(other.font_);
        textColor_ = other.textColor_;
        position_ = other.position_;
    }

    // Line from the current position; the end becomes the current position.
    virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
    // Cubic Bézier from the current position through three points.
    virtual void PolyBezierTo(std::span<const CanvasPoint, 3> points) = 0;
    // Outline with the pen, inside filled with the brush unless it is clear.
    virtual void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    virtual void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // Fills the rectangle with the brush colour, no outline.
    virtual void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // Closed path filled with the brush, not stroked.
    virtual void FillPath(std::span<const CanvasPoint> points) = 0;
    // Text with its top-left corner (rotated with the font) at (x, y), on a
    // transparent background, in the text colour.
    virtual void TextOut(std::int32_t x, std::int32_t y, QStringView text) = 0;
    // Width and height of text in the current font (unrotated).
    virtual QSize TextExtent(QStringView text) = 0;

protected:
    CanvasPoint position_{0, 0};

private:
    TColor penColor_ = clBlack;
    std::int32_t penWidth_ = 1;
    TColor brushColor_ = clWhite;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    CanvasFont font_;
    TColor textColor_ = clBlack;
};
