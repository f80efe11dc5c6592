#pragma once

#include "core/dib.h"
#include "sane_device.h"

#include <cstdint>
#include <functional>
#include <vector>

// Scanned lines written straight into a picture record, as they arrive:
// grey lines become 8-bit rows with a grey colour table, lineart 1-bit rows
// (white, black), colour 24-bit rows in blue, green, red; 16-bit samples are
// reduced to their upper 8 bits. Rows go to their bottom-up place when the
// frame says how many lines it has; otherwise the rows are written top first
// into a block that grows by half its size at a time and are turned over in
// place at the end. The only copy besides the picture is one scan line.
class ScanPicture {
public:
    // availableMemory tells how many bytes may still be taken now.
    explicit ScanPicture(std::function<std::int64_t()> availableMemory);
    ~ScanPicture();
    ScanPicture(const ScanPicture&) = delete;
    ScanPicture& operator=(const ScanPicture&) = delete;

    // Bytes of the picture a frame becomes, with its lines or, when they are
    // not known, none; -1 when no picture can be made of it.
    static std::int64_t BytesFor(const ScanFrame& frame);

    // Whether a frame can become a picture in the memory there is: Good,
    // Unsupported (a format or depth that has no picture) or NoMemory.
    ScanStatus Check(const ScanFrame& frame) const;

    // Begins a frame with its exact parameters; the first frame sets up the
    // picture, with the resolution in dots per inch (0: not known). Later
    // frames (the other colours of a three-pass scan) must match it.
    ScanStatus BeginFrame(const ScanFrame& frame, double dpiX = 0, double dpiY = 0);
    // Takes bytes as the device delivers them, in any portions.
    ScanStatus Feed(const std::uint8_t* data, std::int32_t length);
    void EndFrame();

    // Whole lines of the current frame so far.
    std::int64_t LinesRead() const { return lineInFrame_; }

    // The finished picture, which the caller then owns; an empty record when
    // no line arrived.
    dib Take();

private:
    std::int64_t RowBytes() const { return std::int64_t(picture_.bytew); }
    std::uint8_t* RowFor(std::int64_t line);
    bool Grow(std::int64_t rows);
    void WriteLine(std::uint8_t* row) const;
    void Release();

    std::function<std::int64_t()> availableMemory_;
    dib picture_{};
    std::int64_t infoBytes_ = 0;
    std::int64_t capacityRows_ = 0; // rows the block has room for
    std::int64_t rows_ = 0;         // lines of the picture (set by the first frame)
    bool topFirst_ = false;         // rows in scan order, turned over at the end
    bool firstFrame_ = true;
    ScanFrame frame_{};
    std::int32_t outBits_ = 0;
    std::int32_t dotsPerMetreX_ = 0;
    std::int32_t dotsPerMetreY_ = 0;
    std::vector<std::uint8_t> line_;
    std::size_t lineFill_ = 0;
    std::int64_t lineInFrame_ = 0;
};

// Dots per metre of a resolution in dots per inch, rounded.
std::int32_t DotsPerMetre(double dpi);
