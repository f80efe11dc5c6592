/*
 * Assembles a device-independent bitmap from scan frames as their bytes arrive. BeginFrame for the
 * first frame checks memory, allocates the block, and writes the header and colour table. Feed
 * collects bytes into one scan line at a time, and RowFor and WriteLine convert each complete line
 * into its row. After EndFrame, any further BeginFrame accepts only single-colour frames of the
 * same width and depth, each filling one byte of every existing pixel. Take fixes the row order,
 * trims unused rows, rewrites the header with the final height and hands the block to the caller.
 */
#include "scan_picture.h"

#include "core/image_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Format = ScanFrame::Format;

// Rows a picture of unknown height starts with.
constexpr std::int64_t kFirstRows = 256;

std::int32_t SamplesPerPixel(Format format) {
    return format == Format::Rgb ? 3 : 1;
}

bool IsChannel(Format format) {
    return format == Format::Red || format == Format::Green || format == Format::Blue;
}

// Bits per pixel of the picture a frame becomes; 0 when none.
std::int32_t PictureBits(const ScanFrame& frame) {
    // Only depths 1, 8 and 16 are converted. Grey at 8 or 16 bits becomes 8-bit, and every colour
    // format, single channels included, becomes 24-bit.
    if (frame.depth != 1 && frame.depth != 8 && frame.depth != 16)
        return 0;
    switch (frame.format) {
    case Format::Gray:
        return frame.depth == 1 ? 1 : 8;
    case Format::Rgb:
    case Format::Red:
    case Format::Green:
    case Format::Blue:
        return 24;
    case Format::Other:
        break;
    }
    return 0;
}

// Bytes one line of the frame needs for its pixels.
std::int64_t NeededLineBytes(const ScanFrame& frame) {
    // The result is rounded up to whole bytes. For example, 1000 one-bit grey pixels need (1000 +
    // 7) / 8 = 125 bytes, and 100 RGB pixels at 16 bits need (4800 + 7) / 8 = 600.
    return (std::int64_t(frame.pixelsPerLine) * SamplesPerPixel(frame.format) * frame.depth + 7) /
           8;
}

bool Plausible(const ScanFrame& frame) {
    // bytesPerLine may exceed the pixel bytes, and the extra bytes are never read. A lines value
    // of -1 marks an unknown height.
    return PictureBits(frame) != 0 && frame.pixelsPerLine > 0 &&
           frame.bytesPerLine >= NeededLineBytes(frame) && (frame.lines > 0 || frame.lines == -1);
}

// Sample i of a line of that depth, as 8 bits; a set bit of a 1-bit sample is
// full intensity.
std::uint8_t Sample(const std::uint8_t* line, std::int64_t i, std::int32_t depth) {
    switch (depth) {
    case 1:
        // Bits run from the most significant one first: sample 10 is byte 1 shifted right by 7 - 2
        // = 5.
        return (line[i / 8] >> (7 - i % 8)) & 1 ? 255 : 0;
    case 16: {
        std::uint16_t sample;
        std::memcpy(&sample, line + 2 * i, 2); // the machine's byte order
        // Only the upper byte is kept: 0x1234 becomes 0x12.
        return std::uint8_t(sample >> 8);
    }
    default:
        return line[i];
    }
}

// Gives the byte position of a channel within a 24-bit pixel, whose bytes are stored as blue,
// green, red.
std::int32_t ChannelOffset(Format format) {
    switch (format) {
    case Format::Red:
        return 2;
    case Format::Green:
        return 1;
    default:
        return 0;
    }
}

bool Fits(std::int64_t bytes, const std::function<std::int64_t()>& available) {
    // A negative size, which BytesFor uses for failure, never fits. The callback is asked anew at
    // each check, so the limit reflects memory at that moment.
    return bytes >= 0 && bytes <= available();
}

} // namespace

std::int32_t DotsPerMetre(double dpi) {
    // The negated comparison also rejects NaN. Capping at 1e6 keeps the result well inside int32.
    // Worked example: 300 dpi gives lround(300 * 10000 / 254) = 11811.
    if (!(dpi > 0) || dpi > 1e6)
        return 0;
    return std::int32_t(std::lround(dpi * 10000.0 / 254.0));
}

ScanPicture::ScanPicture(std::function<std::int64_t()> availableMemory)
    : availableMemory_(std::move(availableMemory)) {}

ScanPicture::~ScanPicture() {
    Release();
}

void ScanPicture::Release() {
    FreeDib(picture_);
    capacityRows_ = rows_ = 0;
}

// The total is the header, 4 bytes per colour table entry, and the padded stride times the rows.
// An unknown height counts as zero rows, so the figure then covers only the header and table.
std::int64_t ScanPicture::BytesFor(const ScanFrame& frame) {
    if (!Plausible(frame))
        return -1;
    const std::int32_t bits = PictureBits(frame);
    const std::int64_t stride = DibRowBytes(frame.pixelsPerLine, bits);
    // The stride must fit the int32 bytew field of the picture record.
    if (stride > std::numeric_limits<std::int32_t>::max())
        return -1;
    const std::int64_t info = kDibHeaderSize + 4 * DibTableEntriesFor(bits);
    const std::int64_t rows = std::max<std::int64_t>(frame.lines, 0);
    // The row count is capped so that info + stride * rows cannot overflow int64.
    if (rows > (std::numeric_limits<std::int64_t>::max() - info) / stride)
        return -1;
    return info + stride * rows;
}

ScanStatus ScanPicture::Check(const ScanFrame& frame) const {
    const std::int64_t bytes = BytesFor(frame);
    if (bytes < 0)
        return ScanStatus::Unsupported;
    return Fits(bytes, availableMemory_) ? ScanStatus::Good : ScanStatus::NoMemory;
}

ScanStatus ScanPicture::BeginFrame(const ScanFrame& frame, double dpiX, double dpiY) {
    lineFill_ = 0;
    lineInFrame_ = 0;
    // firstFrame_ is cleared by EndFrame. A later frame only refills line_ and reuses the block
    // the first frame set up.
    if (!firstFrame_) {
        // Another colour of the same picture.
        if (!IsChannel(frame.format) || frame.pixelsPerLine != frame_.pixelsPerLine ||
            frame.depth != frame_.depth || frame.bytesPerLine < NeededLineBytes(frame))
            return ScanStatus::Unsupported;
        frame_ = frame;
        line_.assign(std::size_t(frame.bytesPerLine), 0);
        return ScanStatus::Good;
    }
    if (const ScanStatus fits = Check(frame); fits != ScanStatus::Good)
        return fits;
    frame_ = frame;
    outBits_ = PictureBits(frame);
    const std::int32_t entries = DibTableEntriesFor(outBits_);
    infoBytes_ = kDibHeaderSize + 4 * entries;
    const std::int64_t stride = DibRowBytes(frame.pixelsPerLine, outBits_);
    // A negative line count means an unknown height. Rows are then stored top first in a block
    // that starts with kFirstRows rows.
    topFirst_ = frame.lines < 0;
    capacityRows_ = topFirst_ ? kFirstRows : frame.lines;
    const std::int64_t bytes = infoBytes_ + stride * capacityRows_;
    // With a known height, Check has already measured the whole block. With an unknown height it
    // counted no rows, so the first kFirstRows rows are checked here.
    if (topFirst_ && !Fits(bytes, availableMemory_))
        return ScanStatus::NoMemory;
    DibHandle block = AllocateDibBlock(bytes);
    if (!block)
        return ScanStatus::NoMemory;
    picture_.pmih = picture_.poih = block;
    picture_.pmi = static_cast<std::uint8_t*>(block);
    picture_.poi = picture_.pmi + infoBytes_;
    picture_.bytew = std::int32_t(stride);
    picture_.ispal = entries > 0 ? 1 : 0;
    dotsPerMetreX_ = DotsPerMetre(dpiX);
    // A missing vertical resolution takes the horizontal one.
    dotsPerMetreY_ = DotsPerMetre(dpiY > 0 ? dpiY : dpiX);
    WriteDibHeader(picture_.pmi, frame.pixelsPerLine, std::int32_t(capacityRows_), outBits_,
                   stride * capacityRows_, dotsPerMetreX_, dotsPerMetreY_);
    std::uint8_t* table = picture_.pmi + kDibHeaderSize;
    for (std::int32_t i = 0; i < entries; ++i) {
        // Lineart: a set bit is black. Grey: index i is grey level i.
        const std::uint8_t level = entries == 2 ? std::uint8_t(i ? 0 : 255) : std::uint8_t(i);
        table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = level;
    }
    line_.assign(std::size_t(frame.bytesPerLine), 0);
    return ScanStatus::Good;
}

bool ScanPicture::Grow(std::int64_t rows) {
    // Only the added bytes are checked against available memory. The new rows are zeroed below, so
    // a line that never arrives stays all zero bytes.
    const std::int64_t added = rows - capacityRows_;
    if (added <= 0)
        return true;
    // The height must fit the header's int32 field.
    if (rows > std::numeric_limits<std::int32_t>::max())
        return false;
    if (!Fits(added * RowBytes(), availableMemory_))
        return false;
    DibHandle block = ResizeDibBlock(picture_.pmih, infoBytes_ + rows * RowBytes());
    if (!block)
        return false;
    picture_.pmih = picture_.poih = block;
    picture_.pmi = static_cast<std::uint8_t*>(block);
    picture_.poi = picture_.pmi + infoBytes_;
    std::memset(picture_.poi + capacityRows_ * RowBytes(), 0, std::size_t(added * RowBytes()));
    capacityRows_ = rows;
    return true;
}

std::uint8_t* ScanPicture::RowFor(std::int64_t line) {
    if (!firstFrame_) {
        // Later colours cannot add lines beyond those the first frame delivered.
        if (line >= rows_)
            return nullptr; // beyond the first colour's lines
        return picture_.poi + (topFirst_ ? line : capacityRows_ - 1 - line) * RowBytes();
    }
    // Capacity grows by the larger of kFirstRows and half its size: 256 rows become 512, then 768,
    // then 1152.
    if (line >= capacityRows_) {
        if (!topFirst_) {
            // More lines than announced: go on in scan order.
            FlipRowsInPlace(picture_.poi, RowBytes(), capacityRows_);
            topFirst_ = true;
        }
        if (!Grow(std::max(capacityRows_ + kFirstRows, capacityRows_ + capacityRows_ / 2)))
            return nullptr;
    }
    // rows_ is advanced only while the first frame is read.
    rows_ = line + 1;
    return picture_.poi + (topFirst_ ? line : capacityRows_ - 1 - line) * RowBytes();
}

// Reads only the pixel bytes of line_. One-bit grey is copied as it is, and its colour table maps
// set bits to black. RGB is reordered to blue, green, red. A channel frame writes one byte per
// pixel and leaves the other bytes as earlier frames set them.
void ScanPicture::WriteLine(std::uint8_t* row) const {
    const std::uint8_t* in = line_.data();
    const std::int64_t width = frame_.pixelsPerLine;
    const std::int32_t depth = frame_.depth;
    switch (frame_.format) {
    case Format::Gray:
        if (depth == 1)
            std::memcpy(row, in, std::size_t((width + 7) / 8));
        else
            for (std::int64_t x = 0; x < width; ++x)
                row[x] = Sample(in, x, depth);
        break;
    case Format::Rgb:
        for (std::int64_t x = 0; x < width; ++x) {
            row[3 * x] = Sample(in, 3 * x + 2, depth);
            row[3 * x + 1] = Sample(in, 3 * x + 1, depth);
            row[3 * x + 2] = Sample(in, 3 * x, depth);
        }
        break;
    default: {
        const std::int32_t offset = ChannelOffset(frame_.format);
        for (std::int64_t x = 0; x < width; ++x)
            row[3 * x + offset] = Sample(in, x, depth);
        break;
    }
    }
}

// Bytes accumulate in line_ across calls. A line is converted only once bytesPerLine bytes have
// arrived, and a partial line waits in line_ for the next call.
ScanStatus ScanPicture::Feed(const std::uint8_t* data, std::int32_t length) {
    if (!picture_.pmi)
        return ScanStatus::Invalid;
    while (length > 0) {
        const std::size_t take = std::min(line_.size() - lineFill_, std::size_t(length));
        std::memcpy(line_.data() + lineFill_, data, take);
        lineFill_ += take;
        data += take;
        length -= std::int32_t(take);
        if (lineFill_ < line_.size())
            break;
        lineFill_ = 0;
        const bool first = firstFrame_;
        std::uint8_t* row = RowFor(lineInFrame_);
        // Running out of room fails only the first frame. A later colour's lines beyond the first
        // frame's height are dropped but still counted.
        if (!row && first)
            return ScanStatus::NoMemory;
        if (row)
            WriteLine(row);
        ++lineInFrame_;
    }
    return ScanStatus::Good;
}

void ScanPicture::EndFrame() {
    firstFrame_ = false;
}

dib ScanPicture::Take() {
    // With no picture or no lines, the block is freed and an empty record is returned.
    if (!picture_.pmi || rows_ == 0) {
        Release();
        return {};
    }
    const std::int64_t stride = RowBytes();
    // Top-first rows are reversed into bottom-up order. Only rows_ rows are flipped, and they sit
    // at the start of the block.
    if (topFirst_) {
        FlipRowsInPlace(picture_.poi, stride, rows_);
    } else if (rows_ < capacityRows_) {
        // Fewer lines than announced: they sit at the end of the block.
        std::memmove(picture_.poi, picture_.poi + (capacityRows_ - rows_) * stride,
                     std::size_t(rows_ * stride));
    }
    // Unused rows are trimmed. If the resize fails the larger block is kept, while the header
    // still reports only rows_ lines.
    if (rows_ < capacityRows_) {
        if (DibHandle block = ResizeDibBlock(picture_.pmih, infoBytes_ + rows_ * stride)) {
            picture_.pmih = picture_.poih = block;
            picture_.pmi = static_cast<std::uint8_t*>(block);
            picture_.poi = picture_.pmi + infoBytes_;
        }
    }
    WriteDibHeader(picture_.pmi, frame_.pixelsPerLine, std::int32_t(rows_), outBits_,
                   rows_ * stride, dotsPerMetreX_, dotsPerMetreY_);
    dib finished = picture_;
    // picture_ is cleared so that Release in the destructor does not free the block the caller now
    // owns.
    picture_ = {};
    capacityRows_ = rows_ = 0;
    return finished;
}
