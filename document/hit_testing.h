#pragma once

#include "document.h"
#include "view_transform.h"

#include <QSize>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

// What lies under the pointer: handles, snapping points and outlines, all
// tested in surface pixels. Points and handles catch within 3 pixels,
// outlines within 5, at every zoom.

// Width and height of a label in the label font at the current zoom, exactly
// as the paint pass draws it.
using LabelMeasure = std::function<QSize(QStringView)>;

// Result of a press of the pointer tool, read by the drag that follows.
struct PointerPick {
    bool dragpoint = false; // at least one handle was caught
    bool inmove = false;    // an outline was caught; that element is moved
    std::int32_t movex = 0; // pointer position of the press
    std::int32_t movey = 0;
    std::int32_t moveobj = 0; // index of the element being moved
    double dragx = 0;         // picture position of the press
    double dragy = 0;
};

// Whether the pointer, given relative to the picture origin (X − offx,
// Y − offy), lies within 3 pixels of picture point (x, y) in both directions.
bool clickonpunkt(double dx, double dy, double x, double y, std::int32_t zoom);

// Signed distance of P from the line through A and B in 32-bit floating point;
// 1000 when A and B coincide or the arithmetic faults.
float linienabstand(float ax, float ay, float bx, float by, float px, float py);

// Whether P lies on segment AB within tol: inside the band around the line and
// no farther than |AB| + tol from either end. False on any arithmetic fault.
bool ClickOnline(float tol, float ax, float ay, float bx, float by, float px, float py);

// Whether (x, y) lies in the box spanned by the two corners, edges included.
bool InBox(double x, double y, double x1, double y1, double x2, double y2);

void unselectall(TDocument& document);

// The snapping search: the first stored point (1, 2, 3, 4 of each element in
// list order) within reach of the pointer.
std::optional<TVertex> fangpunkt(const TDocument& document, const ViewTransform& view,
                                 std::int32_t X, std::int32_t Y);

// Whether the outline of element index is within 5 pixels of the pointer.
// Vertex-list kinds leave the ends of the last segment tested in points 1
// and 2.
bool OutlineHit(TDocument& document, std::uint32_t index, const ViewTransform& view, std::int32_t X,
                std::int32_t Y, const LabelMeasure& measure);

// Whether a press of the pointer tool at (X, Y) would catch a handle.
bool HandleUnderPointer(const TDocument& document, const ViewTransform& view, std::int32_t X,
                        std::int32_t Y);

// A press of the pointer tool: catches the handles of selected elements, or
// else selects at most one element by its outline. Returns whether the caller
// has to repaint (always, unless a handle was caught).
bool PickAtPress(TDocument& document, const ViewTransform& view, std::int32_t X, std::int32_t Y,
                 const LabelMeasure& measure, PointerPick& pick);

// Offset (O, P) of a distance's dimension line from its measured segment, in
// picture units: the signed distance of point 3 from the line through points 1
// and 2 (32-bit, as linienabstand), along the segment's unit normal
// (y1 − y2, x2 − x1). Zero when points 1 and 2 coincide.
TVertex DimensionOffset(const Telemente& element);
