/*
 * Reads a scan straight from a device, frame by frame, and turns its bytes into 0xRRGGBB colours
 * so tests can compare a picture record with it pixel by pixel. ReadRaw collects each frame's
 * parameters and bytes into a RawScan. RawColor combines the samples of all frames for one pixel,
 * and DibColor reads the same pixel from the picture's bottom-up rows. Differences and
 * DistinctColors walk every pixel through these two.
 */
#include "sane_reference.h"

#include "core/image_library.h"

#include <cstring>
#include <set>

// Only the first option whose name matches is set. An unknown name, or any status other than Good,
// gives false.
bool SetOption(ScannerHandle& device, const char* name, const OptionValue& value) {
    for (const ScanOption& option : device.Options())
        if (option.name == QLatin1String(name))
            return device.SetValue(option, value) == ScanStatus::Good;
    return false;
}

bool MakeSlow(ScannerHandle& device) {
    // The && chain stops at the first option that cannot be set, and the options set before it
    // stay set.
    return SetOption(device, "read-limit", true) && SetOption(device, "read-limit-size", 64.0) &&
           SetOption(device, "read-delay", true) &&
           SetOption(device, "read-delay-duration", 200000.0);
}

std::int64_t RawScan::Lines() const {
    // Only the first frame's block counts, and integer division drops a partial line: 1000 bytes
    // at 40 bytes per line give 25 lines.
    if (frames.empty() || frames.front().bytesPerLine <= 0)
        return 0;
    return std::int64_t(bytes.front().size()) / frames.front().bytesPerLine;
}

RawScan ReadRaw(ScannerHandle& device) {
    RawScan scan;
    std::vector<std::uint8_t> buffer(4096);
    // There is one pass per frame: Start, read the frame's parameters, then read 4096-byte
    // portions until the status is no longer Good.
    for (;;) {
        scan.status = device.Start();
        if (scan.status != ScanStatus::Good)
            break;
        ScanFrame frame;
        device.Parameters(frame);
        scan.frames.push_back(frame);
        scan.bytes.emplace_back();
        std::int32_t length = 0;
        while ((scan.status = device.Read(buffer.data(), 4096, length)) == ScanStatus::Good)
            scan.bytes.back().insert(scan.bytes.back().end(), buffer.begin(),
                                     buffer.begin() + length);
        // EndOfFile ends a frame normally and is turned back into Good. Any other status stays in
        // scan.status and ends the loop.
        if (scan.status != ScanStatus::EndOfFile)
            break;
        scan.status = ScanStatus::Good;
        if (frame.lastFrame)
            break;
    }
    // Reached on every path, after a failure as well as after the last frame.
    device.Cancel();
    return scan;
}

namespace {

std::uint32_t Sample(const std::uint8_t* line, std::int64_t i, std::int32_t depth) {
    // Lineart bits are taken from the top bit down: pixel 9 is bit 6 of byte 1. A set bit gives
    // 255.
    if (depth == 1)
        return (line[i / 8] >> (7 - i % 8)) & 1 ? 255 : 0;
    if (depth == 16) {
        // The 16-bit sample is copied in machine byte order and only its upper byte is kept, so
        // 0xABCD gives 0xAB.
        std::uint16_t value;
        std::memcpy(&value, line + 2 * i, 2);
        return value >> 8;
    }
    return line[i];
}

} // namespace

std::uint32_t RawColor(const RawScan& scan, std::int64_t x, std::int64_t y) {
    std::uint32_t color = 0;
    for (std::size_t f = 0; f < scan.frames.size(); ++f) {
        const ScanFrame& frame = scan.frames[f];
        const std::uint8_t* line = scan.bytes[f].data() + y * frame.bytesPerLine;
        switch (frame.format) {
        case ScanFrame::Format::Gray: {
            const std::uint32_t level = Sample(line, x, frame.depth);
            // A set lineart bit is black, so its 255 becomes 0. Multiplying by 0x010101 puts the
            // level on all three channels: 0x40 gives 0x404040.
            color = (frame.depth == 1 ? 255 - level : level) * 0x010101u;
            break;
        }
        case ScanFrame::Format::Rgb:
            color = Sample(line, 3 * x, frame.depth) << 16 |
                    Sample(line, 3 * x + 1, frame.depth) << 8 |
                    Sample(line, 3 * x + 2, frame.depth);
            break;
        // Single-channel frames OR their sample into its place, so the three passes of a
        // three-pass scan build one colour.
        case ScanFrame::Format::Red:
            color |= Sample(line, x, frame.depth) << 16;
            break;
        case ScanFrame::Format::Green:
            color |= Sample(line, x, frame.depth) << 8;
            break;
        case ScanFrame::Format::Blue:
            color |= Sample(line, x, frame.depth);
            break;
        case ScanFrame::Format::Other:
            break;
        }
    }
    return color;
}

std::uint32_t DibColor(const dib& picture, std::int64_t x, std::int64_t y) {
    const std::int32_t row = DibHeight(picture) - 1 - std::int32_t(y);
    const std::int32_t value = getpixel(picture, std::int32_t(x), row);
    if (DibBitCount(picture) <= 8)
        return DibTableColor(picture, value);
    return std::uint32_t(value);
}

std::int64_t Differences(const RawScan& scan, const dib& picture) {
    const std::int64_t width = scan.Width();
    const std::int64_t lines = scan.Lines();
    // A size mismatch counts every pixel, and at least 1, so an empty scan never matches.
    if (DibWidth(picture) != width || DibHeight(picture) != lines)
        return std::max<std::int64_t>(1, width * lines);
    std::int64_t differences = 0;
    for (std::int64_t y = 0; y < lines; ++y)
        for (std::int64_t x = 0; x < width; ++x)
            differences += RawColor(scan, x, y) != DibColor(picture, x, y);
    return differences;
}

int DistinctColors(const dib& picture, int limit) {
    std::set<std::uint32_t> colors;
    // Both loops stop as soon as limit colours have been found.
    for (std::int32_t y = 0; y < DibHeight(picture) && int(colors.size()) < limit; ++y)
        for (std::int32_t x = 0; x < DibWidth(picture) && int(colors.size()) < limit; ++x)
            colors.insert(DibColor(picture, x, y));
    return int(colors.size());
}
