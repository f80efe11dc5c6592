#include "reader_checks.h"

#include "core/byte_stream.h"
#include "core/image_library.h"
#include "core/memory_budget.h"
#include "core/picture_readers.h"
#include "files/project_file.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace {

// Pictures are opened within 4 MB, so that a few bytes claiming a large
// picture cost little (fuzzing tries many), and Qt's decoders keep to the
// same.
constexpr std::int64_t kBudget = std::int64_t(4) << 20;

class QtDecoderLimit {
public:
    QtDecoderLimit() : previous_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(int(kBudget >> 20));
    }
    ~QtDecoderLimit() { QImageReader::setAllocationLimit(previous_); }
    QtDecoderLimit(const QtDecoderLimit&) = delete;
    QtDecoderLimit& operator=(const QtDecoderLimit&) = delete;

private:
    int previous_;
};

bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

std::span<const std::uint8_t> Rows(const dib& picture) {
    return {picture.poi, std::size_t(DibHeight(picture)) * std::size_t(picture.bytew)};
}

// A picture the open gave: a record as every caller expects it, that a
// project holds and gives back unchanged.
std::string CheckPicture(const dib& picture) {
    const std::int32_t bits = DibBitCount(picture);
    if (DibWidth(picture) <= 0 || DibHeight(picture) <= 0 || (bits != 1 && bits != 8 && bits != 24))
        return "a picture of a size or depth no open gives";
    if (picture.bytew != DibRowBytes(DibWidth(picture), bits) ||
        DibInfoBytes(picture).size() != std::size_t(kDibHeaderSize + 4 * DibTableEntries(picture)))
        return "a picture whose rows or colour table do not fit its header";

    TDocument none;
    MemorySink sink;
    if (!WriteProject(sink, none, picture, ProjectSettings{}, Scale{}))
        return "the picture cannot be saved in a project";
    MemorySource saved(sink.Bytes());
    ProjectData data;
    if (!ReadProject(saved, data).Ok())
        return "a project with the picture does not open";
    if (!SameBytes(DibInfoBytes(data.picture), DibInfoBytes(picture)) ||
        !SameBytes(Rows(data.picture), Rows(picture)))
        return "the picture comes back from a project different";
    return {};
}

// The formats pictures come in: what ours read, and GIF and WebP through Qt.
// Qt's other plugins (MNG, ICNS, TGA and more) are decoders of others, left
// out of fuzzing.
bool FormatChecked(const QByteArray& bytes, bool ours) {
    if (ours)
        return true;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    return format == "gif" || format == "webp";
}

} // namespace

// Opens the bytes as a picture file through every reader: ours first with
// Qt's behind them, and Qt's alone where ours would take the file.
Verdict CheckPictureFile(std::span<const std::uint8_t> input) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(input.data()),
                                                     qsizetype(input.size()));
    const bool ours = SniffNativeFormat(bytes.left(16)) != NativeFormat::None;
    if (!FormatChecked(bytes, ours))
        return {};
    bool opened = true;
    const MemoryBudgetOverride budget(kBudget);
    const QtDecoderLimit limit;
    const QString path = ScratchFile(QStringLiteral("picture"), input);
    for (const PictureReaders readers : {PictureReaders::All, PictureReaders::QtOnly}) {
        if (readers == PictureReaders::QtOnly && !ours)
            break;
        dib picture = OpenDib(path, nullptr, readers);
        opened = opened && picture.poi;
        std::string fault = picture.poi   ? CheckPicture(picture)
                            : picture.pmi ? "a refused picture holds a header"
                                          : std::string();
        FreeDib(picture);
        if (!fault.empty())
            return fault;
    }
    return opened ? Verdict::Taken() : Verdict();
}
