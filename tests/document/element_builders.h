#pragma once

#include "document/document.h"

#include <vector>

// Elements for tests: a box kind from two corners (point 3 on the second), or
// a vertex-list kind from its vertices. Both give the new element's index.
inline std::uint32_t AddBox(TDocument& doc, std::int32_t typ, double x1, double y1, double x2,
                            double y2) {
    Telemente* e = doc.AppendElement();
    e->typ = typ;
    e->x1 = x1, e->y1 = y1, e->x2 = x2, e->y2 = y2, e->x3 = x2, e->y3 = y2;
    return doc.count() - 1;
}

// A line or curve element (kinds 0, 1, 2) from its four points: p1 to p2, with
// the control point p3 of a quadratic curve or p3 and p4 of a cubic one.
struct PicturePoint {
    double x, y;
};
inline std::uint32_t AddCurve(TDocument& doc, std::int32_t typ, PicturePoint p1, PicturePoint p2,
                              PicturePoint p3 = {}, PicturePoint p4 = {}) {
    Telemente* e = doc.AppendElement();
    e->typ = typ;
    e->x1 = p1.x, e->y1 = p1.y, e->x2 = p2.x, e->y2 = p2.y;
    e->x3 = p3.x, e->y3 = p3.y, e->x4 = p4.x, e->y4 = p4.y;
    return doc.count() - 1;
}

inline std::uint32_t AddVertices(TDocument& doc, std::int32_t typ,
                                 const std::vector<TVertex>& vertices) {
    Telemente* e = doc.AppendElement();
    e->typ = typ;
    const std::uint32_t i = doc.count() - 1;
    for (const TVertex& v : vertices)
        doc.AppendVertex(i, v.x, v.y);
    return i;
}
