#pragma once

#include "app/scanner/sane_device.h"
#include "core/dib.h"

#include <cstdint>
#include <vector>

// What the test backend delivers, read straight from the device, and how a
// picture record compares with it.

bool SetOption(ScannerHandle& device, const char* name, const OptionValue& value);
// Makes the device take seconds for a page: a pause before every 64 bytes.
bool MakeSlow(ScannerHandle& device);

struct RawScan {
    ScanStatus status = ScanStatus::Good;
    std::vector<ScanFrame> frames;
    std::vector<std::vector<std::uint8_t>> bytes; // one block per frame
    std::int64_t Lines() const;
    std::int32_t Width() const { return frames.empty() ? 0 : frames.front().pixelsPerLine; }
};

// Reads every frame of one scan.
RawScan ReadRaw(ScannerHandle& device);

// Pixel x of line y (counted from the top) as 0xRRGGBB: a grey level on all
// three, a set lineart bit black, 16-bit samples by their upper byte.
std::uint32_t RawColor(const RawScan& scan, std::int64_t x, std::int64_t y);
// The same pixel of a picture record, through its colour table if it has one.
std::uint32_t DibColor(const dib& picture, std::int64_t x, std::int64_t y);

// Pixels in which the picture differs from the scan (all of them when the
// sizes differ).
std::int64_t Differences(const RawScan& scan, const dib& picture);
// Distinct colours of the picture, up to limit.
int DistinctColors(const dib& picture, int limit = 4);
