#pragma once

#include "paint_context.h"

#include "core/dib.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <optional>

// A top-down view of the plane of a plane scale: the picture warped
// onto the plane at a chosen number of pixels per unit, with the line work,
// drawn through QPainter with the projective transform, band by band so that
// outputs far larger than memory allows at once can be made.

// The largest output: each side, and all its pixels.
inline constexpr std::int32_t kMostRectifiedSide = 32000;
inline constexpr std::int64_t kMostRectifiedPixels = 500'000'000;

struct RectifiedLayout {
    QRectF region;        // the part of the plane shown, in units (y downwards)
    double pixelsPerUnit; // output pixels per unit
    QSize size;           // output pixels
    QTransform pictureToOutput;
};

// The part of the plane the picture shows: the picture mapped onto it, where
// the plane is shown at most 4 × more foreshortened than at the calibration
// (towards the vanishing line a plane picture stretches without end).
QRectF RectifiedRegion(const PlaneScale& plane, QSize picture);

// The pixels per unit that keep the calibration rectangle about as many
// pixels as the picture gives it: the plain equivalent, rounded to 3
// significant digits.
double DefaultRectifiedResolution(const PlaneScale& plane);

// The layout at pixelsPerUnit; nothing when the output would exceed the
// limits above, the resolution is no positive number or the picture shows no
// part of the plane.
std::optional<RectifiedLayout> LayoutRectified(const PlaneScale& plane, QSize picture,
                                               double pixelsPerUnit);

// Receives the bands top to bottom: the first rows of band (RGB32), and the
// share done; false stops the rendering (cancelled, or a write failed).
using RectifiedBands = std::function<bool(const QImage& band, std::int32_t rows, double done)>;

// Renders the layout: the picture (white where it shows nothing), then, with
// lineWork, every element and the calibration as the paint pass draws them,
// warped alike. ctx's view is not used; its document gets the values of
// this pass like any other. False when bands stopped it.
bool RenderRectified(PaintContext& ctx, const dib& picture, const RectifiedLayout& layout,
                     bool lineWork, const RectifiedBands& bands);

class ByteSink;

// Picture pixels per metre of an output at pixelsPerUnit, for the file's
// resolution, when unit is a length the program knows; 0 otherwise.
double RectifiedDotsPerMetre(double pixelsPerUnit, const QString& unit);

// The format a rectified picture is written in: JPEG for the suffixes ".jpg"
// and ".jpeg" (any case), PNG otherwise.
QByteArray RectifiedFormatFor(const QString& fileName);

// Renders the layout into file in format ("png" or "jpg"), band by band;
// progress hears the share done and may stop it by returning false. False
// when stopped or when a write failed.
bool WriteRectified(PaintContext& ctx, const dib& picture, const RectifiedLayout& layout,
                    bool lineWork, ByteSink& file, const QByteArray& format,
                    const std::function<bool(double done)>& progress);
