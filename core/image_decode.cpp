#include "qt_picture_reader.h"

#include "image_rows.h"
#include "memory_budget.h"
#include "picture_source.h"

#include <QImageReader>

#include <limits>
#include <memory>
#include <optional>

// Reading a picture file into a picture record through Qt's readers.
//
// Memory: the decoder writes straight into a block of ours (Qt's decoders
// reuse a QImage handed to them when its size and format match), the rows are
// converted to picture rows inside that block, turned bottom-up there, and the
// block is shrunk to the rows' size. So a picture is never held twice; the
// peak is the decoded picture itself.

namespace {

// Qt's limit on one decoded picture, raised for the picture at hand after it
// has been checked against the memory there is, and restored afterwards.
class AllocationLimitScope {
public:
    explicit AllocationLimitScope(std::int64_t bytes) : previous_(QImageReader::allocationLimit()) {
        const std::int64_t megabytes = bytes / (1 << 20) + 1;
        if (previous_ > 0 && megabytes > previous_) // 0: no limit at all
            QImageReader::setAllocationLimit(
                int(std::min<std::int64_t>(megabytes, std::numeric_limits<int>::max())));
    }
    ~AllocationLimitScope() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimitScope(const AllocationLimitScope&) = delete;
    AllocationLimitScope& operator=(const AllocationLimitScope&) = delete;

private:
    int previous_;
};

struct BlockRelease {
    void operator()(void* block) const { ReleaseDibBlock(block); }
};
using OwnedBlock = std::unique_ptr<void, BlockRelease>;

// What the header of the file promises, checked before anything is allocated.
struct DecodePlan {
    QSize size;
    QImage::Format format = QImage::Format_Invalid; // Invalid: not known before reading
    std::int64_t decodedRowBytes = 0;
    bool inPlace = false; // picture rows can be made inside the decoded block
};

// A picture Qt cannot describe before reading is taken only within Qt's own
// default limit. A picture that cannot fit memory, or is larger than the file
// can account for, is refused here, before anything is allocated for it.
std::optional<DecodePlan> PlanDecode(QImageReader& reader, std::int64_t fileBytes) {
    DecodePlan plan;
    plan.size = reader.size();
    if (!plan.size.isValid())
        return plan;
    if (plan.size.isEmpty())
        return std::nullopt;
    plan.format = reader.imageFormat();
    const std::int64_t width = plan.size.width();
    const std::int64_t height = plan.size.height();
    const std::int32_t decodedBits =
        plan.format == QImage::Format_Invalid
            ? 64
            : std::max<std::int32_t>(QImage::toPixelFormat(plan.format).bitsPerPixel(), 1);
    plan.decodedRowBytes = DibRowBytes(width, decodedBits);
    const std::int64_t bytew = DibRowBytes(width, DibDepthFor(plan.format));
    if (bytew > std::numeric_limits<std::int32_t>::max() ||
        plan.decodedRowBytes > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    plan.inPlace = plan.format != QImage::Format_Invalid && bytew <= plan.decodedRowBytes;
    const std::int64_t decoded = plan.decodedRowBytes * height;
    const std::int64_t rows = plan.inPlace ? 0 : bytew * height;
    if (!FileCanHoldPicture(decoded, fileBytes) || !FitsAvailableMemory(decoded + rows))
        return std::nullopt;
    return plan;
}

// Header and colour table in a block of their own.
bool AttachHeader(dib& picture, const QImage& image, std::int32_t depth) {
    const std::int32_t entries = DibTableEntriesFor(depth);
    picture.pmih = AllocateDibBlock(kDibHeaderSize + 4 * entries);
    if (!picture.pmih)
        return false;
    picture.pmi = static_cast<std::uint8_t*>(picture.pmih);
    WriteDibHeader(picture.pmi, image.width(), image.height(), depth,
                   std::int64_t(picture.bytew) * image.height(), image.dotsPerMeterX(),
                   image.dotsPerMeterY());
    if (entries > 0)
        WriteDibColorTable(image, picture.pmi + kDibHeaderSize, entries);
    picture.ispal = entries > 0 ? 1 : 0;
    return true;
}

// Picture rows made inside the block the decoder filled.
void RowsInPlace(dib& picture, QImage& image, OwnedBlock& block, std::int32_t depth) {
    const std::int64_t height = image.height();
    auto* base = static_cast<std::uint8_t*>(block.get());
    WriteDibRows(image, depth, picture.bytew, base, false);
    FlipRowsInPlace(base, picture.bytew, height);
    image = QImage(); // the view of the block goes before the block changes
    DibHandle rows = ResizeDibBlock(block.get(), picture.bytew * height);
    if (rows)
        block.release();
    else
        rows = block.release(); // shrinking failed: keep the larger block
    picture.poih = rows;
    picture.poi = static_cast<std::uint8_t*>(rows);
}

// Picture rows copied out of a picture Qt allocated itself.
bool RowsCopied(dib& picture, const QImage& image, std::int32_t depth) {
    const std::int64_t bytes = std::int64_t(picture.bytew) * image.height();
    if (!FitsAvailableMemory(bytes))
        return false;
    picture.poih = AllocateDibBlock(bytes);
    if (!picture.poih)
        return false;
    picture.poi = static_cast<std::uint8_t*>(picture.poih);
    WriteDibRows(image, depth, picture.bytew, picture.poi, true);
    return true;
}

// Opens the file and finds a decoder: the one its suffix names when that one
// accepts the content (a TGA file has no signature, and its header also passes
// for an icon's), else whichever recognises the content, so that a picture
// with a wrong suffix still opens.
bool FindDecoder(PictureSource& file, QImageReader& reader) {
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    reader.setDevice(&file);
    if (reader.canRead())
        return true;
    if (!file.seek(0))
        return false;
    reader.setDecideFormatFromContent(true);
    reader.setDevice(&file);
    return reader.canRead();
}

} // namespace

dib OpenDibWithQt(const QString& fileName, OpenProgress* progress) {
    PictureSource file(fileName, progress);
    QImageReader reader;
    if (!FindDecoder(file, reader))
        return {};
    reader.setAutoTransform(true);
    const std::optional<DecodePlan> plan = PlanDecode(reader, file.size());
    if (!plan)
        return {};

    QImage image;
    OwnedBlock block;
    std::optional<AllocationLimitScope> limit;
    if (plan->size.isValid()) {
        // Qt's decoders check their own picture against the limit, some at a
        // wider format than the one reported; 8 bytes a pixel covers them all.
        limit.emplace(std::int64_t(plan->size.width()) * plan->size.height() * 8);
        if (plan->inPlace) {
            block.reset(AllocateDibBlock(plan->decodedRowBytes * plan->size.height()));
            if (!block)
                return {};
            image = QImage(static_cast<uchar*>(block.get()), plan->size.width(),
                           plan->size.height(), qsizetype(plan->decodedRowBytes), plan->format);
        }
    }

    // Asked before reading: once the data is consumed the reader no longer
    // names its format.
    const QByteArray format = reader.format();
    file.StartWatching();
    if (!reader.read(&image) || image.isNull() || file.LooksTruncated(format))
        return {};
    if (format == "gif")
        RestorePaletteIndices(image, file.GifFrame().palette, file.GifFrame().transparentIndex);

    const std::int32_t depth = DibDepthFor(image.format());
    dib picture;
    picture.bytew = std::int32_t(DibRowBytes(image.width(), depth));
    const bool decodedIntoBlock = block && image.constBits() == block.get() &&
                                  image.format() == plan->format &&
                                  image.bytesPerLine() == plan->decodedRowBytes;
    if (!decodedIntoBlock && image.constBits() != block.get())
        block.reset(); // the decoder made a picture of its own (other format, turned)

    if (!AttachHeader(picture, image, depth))
        return {};
    if (decodedIntoBlock)
        RowsInPlace(picture, image, block, depth);
    else if (!RowsCopied(picture, image, depth)) {
        FreeDib(picture);
        return {};
    }
    return picture;
}
