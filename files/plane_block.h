#pragma once

#include "document/plane_scale.h"

#include <optional>

class ByteSink;
class ByteSource;

// The calibration of a plane scale in a project file: an extension
// block after the unit name, so that a reader that stops there reads the
// rest of the file as it always did, with the plain equivalent as its scale.
//   8 bytes signature "TVPLANE1";
//   UInt32 n, the bytes that follow (80; a longer block carries later fields,
//     which this reader passes over);
//   4 corners in corner order (top-left, top-right, bottom-right,
//     bottom-left of the rectangle), each Double x, Double y in picture pixels;
//   Double width, Double height of the rectangle in the unit of the scale.
bool WritePlaneBlock(ByteSink& file, const PlaneScale& plane);

enum class PlaneBlockRead {
    Ok,
    Cut,     // the file ends inside the block
    Damaged, // no such block, or one whose calibration is none
};
PlaneBlockRead ReadPlaneBlock(ByteSource& file, std::optional<PlaneScale>& plane);
