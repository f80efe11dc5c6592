#pragma once

#include <QPointF>
#include <QTransform>

#include <cmath>
#include <numbers>

// A photograph of a plane taken at an angle: a pinhole camera at distance
// `distance` (plane units) looks at the plane's origin, the plane tilted
// away by `tilt` degrees about its horizontal axis and turned by `pan`
// degrees about its vertical one. The transform takes plane points (units,
// y downwards) to picture pixels; the picture's centre is at (cx, cy).
struct TiltedCamera {
    double tilt = 30;
    double pan = 0;
    double distance = 12;
    double focal = 1000; // pixels
    double cx = 800, cy = 600;

    QTransform PlaneToPicture() const {
        const double t = tilt * std::numbers::pi / 180, p = pan * std::numbers::pi / 180;
        // Rotation Rx(tilt) · Ry(pan): its first two columns carry the plane's axes.
        const double r00 = std::cos(p), r01 = 0;
        const double r10 = std::sin(t) * std::sin(p), r11 = std::cos(t);
        const double r20 = -std::cos(t) * std::sin(p), r21 = std::sin(t);
        // K · [r1 r2 (0, 0, distance)], written the way QTransform maps
        // (x' = m11 u + m21 v + m31, likewise y', w).
        return QTransform(focal * r00 + cx * r20, focal * r10 + cy * r20, r20,
                          focal * r01 + cx * r21, focal * r11 + cy * r21, r21, cx * distance,
                          cy * distance, distance);
    }

    QPointF Picture(double u, double v) const { return PlaneToPicture().map(QPointF(u, v)); }
};
