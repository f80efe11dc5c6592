/*
 * Writes and reads the plane-scale block: signature, byte count n, four corners, then width and
 * height as doubles. Reading reports Cut when the data ends inside the block and Damaged for a
 * wrong signature, an n below 80 or a calibration MakePlaneScale rejects; plane is only assigned
 * at the end.
 */
#include "plane_block.h"

#include "core/byte_stream.h"

#include <cstring>
#include <vector>

namespace {

constexpr char kSignature[8] = {'T', 'V', 'P', 'L', 'A', 'N', 'E', '1'};
// Four corners of two 8-byte doubles (64) plus width and height (16): 80.
constexpr std::uint32_t kFields = 4 * 16 + 2 * 8;

} // namespace

bool WritePlaneBlock(ByteSink& file, const PlaneScale& plane) {
    if (!file.Write(kSignature, sizeof kSignature) || !file.WriteUInt32(kFields))
        return false;
    for (const QPointF& corner : plane.corners)
        if (!file.WriteDouble(corner.x()) || !file.WriteDouble(corner.y()))
            return false;
    return file.WriteDouble(plane.width) && file.WriteDouble(plane.height);
}

PlaneBlockRead ReadPlaneBlock(ByteSource& file, std::optional<PlaneScale>& plane) {
    char signature[sizeof kSignature];
    std::uint32_t n = 0;
    if (!file.Read(signature, sizeof signature))
        return PlaneBlockRead::Cut;
    if (std::memcmp(signature, kSignature, sizeof kSignature) != 0)
        return PlaneBlockRead::Damaged;
    if (!file.ReadUInt32(n))
        return PlaneBlockRead::Cut;
    if (n < kFields)
        return PlaneBlockRead::Damaged;
    // Checked before allocating the skipped bytes, so a huge n reads as Cut.
    if (static_cast<std::int64_t>(n) > file.Remaining())
        return PlaneBlockRead::Cut;
    std::array<QPointF, 4> corners;
    for (QPointF& corner : corners) {
        double x = 0, y = 0;
        if (!file.ReadDouble(x) || !file.ReadDouble(y))
            return PlaneBlockRead::Cut;
        corner = QPointF(x, y);
    }
    double width = 0, height = 0;
    if (!file.ReadDouble(width) || !file.ReadDouble(height))
        return PlaneBlockRead::Cut;
    // Later fields are read and dropped: n = 88 passes over 8 bytes.
    std::vector<char> later(n - kFields);
    if (!later.empty() && !file.Read(later.data(), later.size()))
        return PlaneBlockRead::Cut;
    plane = MakePlaneScale(corners, width, height);
    return plane ? PlaneBlockRead::Ok : PlaneBlockRead::Damaged;
}
