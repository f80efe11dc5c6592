#pragma once

#include "core/dyna_array.h"

#include <cstdint>

// One vertex of a vertex list, in picture pixels.
struct TVertex {
    double x;
    double y;

    friend bool operator==(const TVertex&, const TVertex&) = default;
};

using TVertexList = TDynaArray<TVertex>;

// Element kinds; the numbers are part of the stored form.
enum : std::int32_t {
    elLine = 0,
    elQuadCurve = 1,
    elCubicCurve = 2,
    elRect = 55,
    elCircle = 66,
    elDimension = 77,
    elMassstab = 88,
    elAngle = 98,
    elPolygon = 99,
    elStrecke = 100,
    elText = 101,
};

// One measurement element. Every kind shares this flat record and reads its
// fields differently (see the drawing and computation code of each kind).
// Points are picture coordinates: pixels, origin top-left, y downwards.
//
// The record is plain so that the element list can move it as raw bytes; the
// vertex list and the label are owned through the two pointers and released by
// the document's procedures, never by the list itself.
struct Telemente {
    std::int32_t dragvertnr; // vertex being dragged (while dragvert is set)
    std::int32_t nr;         // position in a chain of line and curve elements; 0 heads it
    std::int32_t typ;        // element kind
    double lang;             // derived length, perimeter or circumference, scale units
    double flaeche;          // derived area, square scale units
    double winkel;           // derived angle, degrees
    double x1, y1;           // point 1
    double x2, y2;           // point 2
    double x3, y3;           // point 3
    double x4, y4;           // point 4; x4 is the inclination of an inclined distance
    double ox1, oy1;         // positions when the current drag began
    double ox2, oy2;
    double ox3, oy3;
    double ox4, oy4;
    bool closed;   // a line or curve element that closes its chain
    bool dragvert; // a vertex of this element is being dragged
    bool selected;
    bool dragit1, dragit2, dragit3, dragit4; // points following the drag
    TVertexList* vert;                       // owned vertex list, or null before it is created
    char16_t* name;                          // owned label, or null for "no label"
};

static_assert(std::is_trivially_copyable_v<Telemente>);
