#pragma once

#include "canvas.h"
#include "document/view_transform.h"
#include "drawing_settings.h"

#include <QStringView>

#include <cstdint>

// Pieces shared by the technical dimensions (distances, the scale line) and by
// total paths and angles: arrowheads and the value text written along a line.

// Arrow half-width for an arrow length w: w × 7 ÷ 30.
double ArrowHalfWidth(double w);

// Arrowhead vectors of a segment (dx, dy) of length v (1 when it is 0), in
// picture units: (D, B) the half-width across the segment, (E, C) the length
// along it from its start towards its end. Arrows that would not fit twice on
// the segment are shortened to a third of it and narrowed in proportion.
// grow scales the arrow size in percent before it is fitted: 100 for
// distances, the zoom for paths, whose arrows therefore grow with the square
// of the zoom on the surface.
struct ArrowVectors {
    double D, B; // half-width vector
    double E, C; // length vector
};
ArrowVectors ArrowheadVectors(double dx, double dy, double v, double w, std::int32_t grow);

// A filled arrowhead with its tip at the picture point (tipX, tipY); along = +1
// points it back towards the segment's start, −1 towards its end (the end
// arrow). Filled with the brush, not stroked.
void FillArrowhead(Canvas& canvas, const ViewTransform& view, long double tipX, long double tipY,
                   const ArrowVectors& arrow, int along);

// Straight line between two surface points.
void DrawSegment(Canvas& canvas, CanvasPoint from, CanvasPoint to);

// Direction of text along a segment in degrees (clockwise positive on the
// surface), turned by half a turn where it would stand on its head; flip is 1
// or 2 when it was turned, 0 otherwise. The angle lies in −75 … 105.
struct TextDirection {
    double angle; // F
    int flip;     // G
};
TextDirection TextDirectionOf(double dx, double dy);

// The label font turned to a text angle: height zoom × label height ÷ 100
// rounded (0 stays 0), escapement −angle in tenths of a degree, the label
// font's face, weight and slant, never underlined or struck out.
CanvasFont RotatedLabelFont(const DrawingSettings& settings, const ViewTransform& view,
                            double angle);

// A line that carries a value text and a label, in picture units.
struct TextLine {
    long double midX, midY; // centre of the text: midpoint of the line (plus offset)
    double dx, dy;          // direction of the segment
    double v;               // its length, 1 when it is 0
    double a;               // arrow half-width: the gap between line and text
};

// Writes value and label in the rotated label font, centred on the line's
// midpoint: the value's top edge K = zoom × a ÷ 100 away from the line on the
// side of the text's own downward direction, the label one value height
// further out. The canvas font is put back afterwards; the brush is left clear.
void WriteAlongLine(Canvas& canvas, const DrawingSettings& settings, const ViewTransform& view,
                    const TextLine& line, QStringView value, QStringView label);
