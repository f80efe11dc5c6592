/*
 * Reads and writes the project file section by section (elements, picture, display settings with
 * font, then an optional scale), in the order the header lays out. ReadProject and WriteProject
 * chain the section functions and stop at the first one that fails. On reading, a field cut short
 * gives IoError with kReadPastEnd, and a negative count or an impossible picture header gives
 * CannotOpen. Element, vertex and row counts are compared with the bytes left before anything is
 * allocated for them. saveprojekt commits its AtomicFileSink only after every write succeeded;
 * openprojekt fills a ProjectData that TakeDocumentAndPicture later swaps in.
 */
#include "project_file.h"

#include "plane_block.h"

#include "core/byte_stream.h"
#include "core/image_library.h"
#include "core/owned_text.h"
#include "core/safe_file.h"
#include "document/element_codec.h"
#include "document/plane_measure.h"
#include "i18n/message_catalogue.h"
#include "i18n/translateunit.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Status = ProjectResult::Status;

// The fewest bytes an element block takes: the record, M and an empty label.
constexpr std::int64_t kMinElementBlock = kStoredElementSize + 4 + 4;
// Two Doubles, x and y, per stored vertex; used only to check a vertex count against the bytes
// left.
constexpr std::int64_t kVertexBytes = 16;
// The largest colour table, the one for 8 bits per pixel.
constexpr std::int32_t kMaxTableEntries = 256;
// Bytes 24 … 31 of a picture header: the resolution in dots per metre.
constexpr std::size_t kResolutionOffset = 24;
constexpr std::size_t kResolutionBytes = 8;
// The face name's length is stored in one byte, so no more code units than this are written.
constexpr std::size_t kMaxFaceName = 255;

// ioError stays 0; only IoError carries a number.
ProjectResult Failed(Status status) {
    return {status, 0};
}

// Every read that runs out of bytes ends here, so all of them share one message.
ProjectResult Cut() {
    return {Status::IoError, kReadPastEnd};
}

// Reading in steps of the whole count: a list of n records is allocated once,
// not reallocated every 100 records. The usual step applies again afterwards.
template <typename T> class WholeStep {
public:
    // Raises the step to n only when n is larger: with a saved step of 100 and n = 5000 the list
    // grows by 5000, with n = 10 it keeps 100. The destructor restores the step on every return,
    // the early failures included.
    WholeStep(TDynaArray<T>& array, std::uint32_t n) : array_(array), saved_(array.buffersize) {
        array.buffersize = std::max(saved_, n);
    }
    ~WholeStep() { array_.buffersize = saved_; }
    WholeStep(const WholeStep&) = delete;
    WholeStep& operator=(const WholeStep&) = delete;

private:
    TDynaArray<T>& array_;
    std::uint32_t saved_;
};

// memcpy avoids an alignment requirement on the header bytes; the bytes are taken in the machine's
// order.
std::int32_t HeaderInt32(const std::uint8_t* header, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, header + offset, sizeof value);
    return value;
}

// A stored string whose count the rest of the file must hold.
ProjectResult ReadText(ByteSource& file, QString& text) {
    // A negative count means the bytes are not a project; short data means the file was cut.
    switch (ReadStoredString(file, text)) {
    case StringRead::Ok:
        return {};
    case StringRead::NegativeCount:
        return Failed(Status::CannotOpen);
    case StringRead::ShortData:
        break;
    }
    return Cut();
}

ProjectResult ReadElements(ByteSource& file, TDocument& document) {
    std::int32_t n = 0;
    if (!file.ReadInt32(n))
        return Cut();
    if (n < 0)
        return Failed(Status::CannotOpen);
    // The product is computed in 64 bits, so no int32 count can overflow it; e.g. n = 1000 needs
    // at least 1000 × kMinElementBlock bytes left.
    if (n * kMinElementBlock > file.Remaining())
        return Cut();
    WholeStep elementStep(document.elemente, static_cast<std::uint32_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        StoredElement record;
        if (!file.Read(record.data(), record.size()))
            return Cut();
        // Running out of memory here has been reported by the list.
        Telemente* e = document.AppendElement();
        // A null element means the list could not grow.
        if (!e)
            return Failed(Status::CannotOpen);
        DecodeElement(record, *e);
        std::int32_t m = 0;
        if (!file.ReadInt32(m))
            return Cut();
        if (m < 0)
            return Failed(Status::CannotOpen);
        // As for elements: m × 16 in 64 bits must fit into what is left.
        if (m * kVertexBytes > file.Remaining())
            return Cut();
        TVertexList& vertices = *e->vert;
        // Lives for one element only, so each element's vertex list gets its own step.
        WholeStep vertexStep(vertices, static_cast<std::uint32_t>(m));
        for (std::int32_t k = 0; k < m; ++k) {
            TVertex* v = vertices.Add();
            if (!v)
                return Failed(Status::CannotOpen);
            if (!file.ReadDouble(v->x) || !file.ReadDouble(v->y))
                return Cut();
        }
        QString label;
        if (const ProjectResult r = ReadText(file, label); !r.Ok())
            return r;
        // The element just appended has index i because data must be fresh when reading starts.
        document.SetLabel(static_cast<std::uint32_t>(i), label);
    }
    return {};
}

ProjectResult ReadPicture(ByteSource& file, dib& picture) {
    std::int32_t h = 0;
    std::int32_t k = 0;
    if (!file.ReadInt32(h) || !file.ReadInt32(k))
        return Cut();
    // H must be the header plus four bytes per table entry, e.g. K = 16 gives kDibHeaderSize + 64.
    // Bounding K also bounds the header buffer allocated next.
    if (k < 0 || k > kMaxTableEntries || h != kDibHeaderSize + 4 * k)
        return Failed(Status::CannotOpen);
    std::vector<std::uint8_t> header(static_cast<std::size_t>(h));
    if (!file.Read(header.data(), header.size()))
        return Cut();
    const std::int32_t width = HeaderInt32(header.data(), 4);
    const std::int32_t height = HeaderInt32(header.data(), 8);
    // The bit count is the little-endian 16-bit field at bytes 14 and 15.
    const std::int32_t bits = header[14] | header[15] << 8;
    if (width <= 0 || height <= 0 || !DibDepthSupported(bits))
        return Failed(Status::CannotOpen);
    const std::int64_t rowBytes = DibRowBytes(width, bits);
    // Dividing instead of multiplying keeps rows × height from overflowing; e.g. with 1000 bytes
    // left and 12-byte rows, at most 83 rows pass.
    if (rowBytes > file.Remaining() || height > file.Remaining() / rowBytes)
        return Cut();

    picture = newdib(width, height, bits, header, k);
    // The picture buffer could not be had, which the user sees as message 5 rather than as a
    // damaged file.
    if (!picture.poi)
        return Failed(Status::PictureTooLarge);
    // The resolution is taken from the stored header into the new picture's header.
    std::memcpy(picture.pmi + kResolutionOffset, header.data() + kResolutionOffset,
                kResolutionBytes);
    // The rows go straight into the new picture: it is held once.
    if (!file.Read(picture.poi, static_cast<std::size_t>(rowBytes * height)))
        return Cut();
    return {};
}

ProjectResult ReadFont(ByteSource& file, StoredFont& font) {
    std::uint8_t length = 0;
    if (!file.ReadByte(font.charset) || !file.ReadInt32(font.colour) || !file.ReadByte(length))
        return Cut();
    // The name is read as raw UTF-16, two bytes per code unit, at most 255 of them.
    QString name(length, Qt::Uninitialized);
    if (!file.Read(name.data(), std::size_t(length) * 2))
        return Cut();
    font.name = std::move(name);
    if (!file.ReadByte(font.pitch) || !file.ReadInt32(font.pixelsPerInch) ||
        !file.ReadInt32(font.size) || !file.ReadByte(font.style))
        return Cut();
    return {};
}

ProjectResult ReadSettings(ByteSource& file, ProjectSettings& settings) {
    if (!file.ReadInt32(settings.lineColour) || !file.ReadDouble(settings.lineWidth) ||
        !file.ReadDouble(settings.arrowLength))
        return Cut();
    // Any non-zero byte reads as true; the writer stores only 1 or 0.
    for (bool& flag : settings.flags) {
        std::uint8_t byte = 0;
        if (!file.ReadByte(byte))
            return Cut();
        flag = byte != 0;
    }
    if (!file.ReadDouble(settings.zoom))
        return Cut();
    return ReadFont(file, settings.font);
}

// The scale at the end, when the file goes on after the font. A scale the
// program could not measure with (0, or not a number) is left unused, as if
// the file had none; the program itself never writes one.
ProjectResult ReadScale(ByteSource& file, std::optional<Scale>& scale) {
    // A file ending after the font is complete; scale stays empty.
    if (file.AtEnd())
        return {};
    Scale stored;
    if (!file.ReadDouble(stored.mas1) || !file.ReadDouble(stored.mas2))
        return Cut();
    if (const ProjectResult r = ReadText(file, stored.einh); !r.Ok())
        return r;
    // What follows the unit name can only be the calibration of a plane.
    if (!file.AtEnd()) {
        std::optional<PlaneScale> plane;
        switch (ReadPlaneBlock(file, plane)) {
        case PlaneBlockRead::Ok:
            break;
        case PlaneBlockRead::Cut:
            return Cut();
        case PlaneBlockRead::Damaged:
            return Failed(Status::CannotOpen);
        }
        // Nothing may follow the plane block.
        if (!file.AtEnd())
            return Failed(Status::CannotOpen);
        // With a plane block the scale is kept without the usable check below.
        SetPlaneScale(stored, *plane);
        scale = std::move(stored);
        return {};
    }
    // Rejects 0, infinities and NaN; e.g. mas2 = 0 leaves scale empty even though the read
    // succeeded.
    const auto usable = [](double v) { return std::isfinite(v) && v != 0; };
    if (usable(stored.mas1) && usable(stored.mas2))
        scale = std::move(stored);
    return {};
}

bool WriteElements(ByteSink& file, const TDocument& document) {
    if (!file.WriteInt32(static_cast<std::int32_t>(document.count())))
        return false;
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        const Telemente& e = document[i];
        const StoredElement record = EncodeElement(e);
        const std::uint32_t m = VertexCount(e);
        if (!file.Write(record.data(), record.size()) ||
            !file.WriteInt32(static_cast<std::int32_t>(m)) ||
            (m > 0 && !file.Write(e.vert->data(), std::size_t(m) * sizeof(TVertex))) ||
            !WriteFileString(file, TextView(e.name)))
            return false;
    }
    return true;
}

bool WritePicture(ByteSink& file, const dib& picture) {
    const std::span<const std::uint8_t> info = DibInfoBytes(picture);
    // The table size follows from the info bytes: (size − kDibHeaderSize) / 4, e.g. 0 when only
    // the header is present.
    const auto k = static_cast<std::int32_t>((info.size() - kDibHeaderSize) / 4);
    // Computed in 64 bits so height × row width does not overflow.
    const std::int64_t rows = std::int64_t(DibHeight(picture)) * picture.bytew;
    return file.WriteInt32(static_cast<std::int32_t>(info.size())) && file.WriteInt32(k) &&
           file.Write(info.data(), info.size()) &&
           file.Write(picture.poi, static_cast<std::size_t>(rows));
}

bool WriteFont(ByteSink& file, const StoredFont& font) {
    // A longer name is cut so that its length fits the one-byte count; e.g. 300 code units are
    // stored as 255.
    const QStringView name = QStringView(font.name).first(
        std::min<qsizetype>(font.name.size(), qsizetype(kMaxFaceName)));
    return file.WriteByte(font.charset) && file.WriteInt32(font.colour) &&
           file.WriteByte(static_cast<std::uint8_t>(name.size())) &&
           file.Write(name.utf16(), std::size_t(name.size()) * 2) && file.WriteByte(font.pitch) &&
           file.WriteInt32(font.pixelsPerInch) && file.WriteInt32(font.size) &&
           file.WriteByte(font.style);
}

bool WriteSettings(ByteSink& file, const ProjectSettings& settings) {
    if (!file.WriteInt32(settings.lineColour) || !file.WriteDouble(settings.lineWidth) ||
        !file.WriteDouble(settings.arrowLength))
        return false;
    for (bool flag : settings.flags)
        if (!file.WriteByte(flag ? 1 : 0))
            return false;
    return file.WriteDouble(settings.zoom) && WriteFont(file, settings.font);
}

} // namespace

// Maps each status to its catalogue message; IoError puts its number in place of "%d".
QString ProjectResult::Message() const {
    switch (status) {
    case Status::Ok:
        return QString();
    case Status::CannotCreate:
        return GetMessageText(14);
    case Status::CannotOpen:
        return GetMessageText(15);
    case Status::PictureTooLarge:
        return GetMessageText(5);
    case Status::IoError:
        return TranslateText(QStringLiteral("E/A-Fehler %d"))
            .replace(QStringLiteral("%d"), QString::number(ioError));
    }
    return QString();
}

bool WriteProject(ByteSink& file, const TDocument& document, const dib& picture,
                  const ProjectSettings& settings, const Scale& scale) {
    // Without picture rows nothing is written at all.
    if (!picture.poi)
        return false;
    // The scale is always written here, so a saved file always carries one; the plane block only
    // when the scale has a plane.
    return WriteElements(file, document) && WritePicture(file, picture) &&
           WriteSettings(file, settings) && file.WriteDouble(scale.mas1) &&
           file.WriteDouble(scale.mas2) && WriteFileString(file, scale.einh) &&
           (!scale.plane || WritePlaneBlock(file, *scale.plane));
}

ProjectResult ReadProject(ByteSource& file, ProjectData& data) {
    // Each later section is read only when the sections before it succeeded; the first failure is
    // returned.
    ProjectResult result = ReadElements(file, data.document);
    if (result.Ok())
        result = ReadPicture(file, data.picture);
    if (result.Ok())
        result = ReadSettings(file, data.settings);
    if (result.Ok())
        result = ReadScale(file, data.scale);
    return result;
}

void TakeDocumentAndPicture(ProjectData& data, TDocument& document, dib& picture) {
    document.Swap(data.document);
    // The old picture moves into data, whose destructor frees it.
    std::swap(picture, data.picture);
}

ProjectResult saveprojekt(const QString& fileName, const TDocument& document, const dib& picture,
                          const ProjectSettings& settings, const Scale& scale) {
    AtomicFileSink file(fileName);
    // Commit runs only after every write succeeded; any failure gives CannotCreate.
    if (!file.IsOpen() || !WriteProject(file, document, picture, settings, scale) || !file.Commit())
        return Failed(Status::CannotCreate);
    return {};
}

ProjectResult openprojekt(const QString& fileName, ProjectData& data) {
    QFile file(fileName);
    // A directory is refused as CannotOpen before QFile tries it.
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly))
        return Failed(Status::CannotOpen);
    DeviceSource source(file);
    return ReadProject(source, data);
}

bool IsProjectFileName(const QString& fileName) {
    // Only the last suffix counts: "plan.VER" matches, "plan.ver.bak" does not.
    return QFileInfo(fileName).suffix().compare(QStringLiteral("ver"), Qt::CaseInsensitive) == 0;
}
