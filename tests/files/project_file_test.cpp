/*
 * Checks the project format: a piece of work (elements, picture, settings, scale) is written with
 * WriteProject into memory, read back with ReadProject, and compared field by field, or checked at
 * byte offsets the layout fixes. DamagedProjectTest builds one small valid file in SetUp and
 * records where its label, second element, picture and scale start. The damage tests cut or
 * overwrite bytes at those offsets and expect a given status. ReadWithinTheFile also records the
 * largest list block the reader asks for. ProjectFileTest points the program path at a temporary
 * folder before starting translation, and checks on tear-down that picture blocks in use are back
 * to their starting count. PlaneProjectTest appends the plane calibration block behind the unit
 * name.
 */
#include "files/project_file.h"

#include "core/byte_stream.h"
#include "core/dyna_memory.h"
#include "core/image_library.h"
#include "core/owned_text.h"
#include "document/element_codec.h"
#include "document/plane_measure.h"
#include "i18n/program_folder.h"
#include "i18n/translateunit.h"
#include "tests/document/element_builders.h"
#include "tests/support/damaged_bytes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_conditions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

namespace {

using Status = ProjectResult::Status;

// One piece of work: what the writer takes and the reader gives back.
struct Work {
    Work() = default;
    // Copying is deleted because the destructor frees the picture; two copies would free the same
    // picture twice.
    ~Work() { FreeDib(picture); }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

    TDocument document;
    dib picture{};
    ProjectSettings settings;
    // The tests later expect exactly 2.5, 0.75 and this unit, whose "²" is not plain ASCII.
    Scale scale{2.5, 0.75, QStringLiteral("m²")};
};

// A picture whose every byte, padding and colour table included, differs
// from its neighbours.
dib PatternPicture(std::int32_t width, std::int32_t height, std::int32_t bits) {
    // The table pattern covers entries * 4 bytes behind the header, four bytes per colour entry.
    // Consecutive bytes differ by 7, e.g. 3, 10, 17, so no byte equals its neighbour.
    dib picture = newdib(width, height, bits, {}, 0);
    const std::int32_t entries = DibTableEntries(picture);
    for (std::int32_t i = 0; i < entries * 4; ++i)
        picture.pmi[kDibHeaderSize + i] = std::uint8_t(i * 7 + 3);
    // Height times bytew counts the padding bytes at the end of each row too, so padding is part
    // of the pattern. The 64-bit product cannot overflow for 32-bit sizes.
    const std::int64_t rows = std::int64_t(height) * picture.bytew;
    for (std::int64_t i = 0; i < rows; ++i)
        picture.poi[i] = std::uint8_t(i * 31 + 11);
    return picture;
}

QString WithNul() {
    // The explicit length of 11 code units (7, the NUL, 3) keeps the NUL and the text after it
    // inside the string.
    return QString::fromUtf16(u"Fenster\0Süd", 11);
}

// Every element kind with every stored field set to a value of its own, with
// labels of every sort: umlauts, empty, none, with NUL, beyond the BMP.
void AddEveryKind(TDocument& doc) {
    // All eleven kinds go through one loop, and k gives each element its own values.
    const std::int32_t kinds[] = {elLine,    elQuadCurve, elCubicCurve, elRect,
                                  elCircle,  elDimension, elMassstab,   elAngle,
                                  elPolygon, elStrecke,   elText};
    // The null QString and the later choice to set no label at all are two different cases for the
    // reader.
    const QString labels[] = {QStringLiteral("Küche"), QString(), WithNul(),
                              QStringLiteral("Maß 😀")};
    int k = 0;
    for (const std::int32_t typ : kinds) {
        // The vertex 1e9 checks that large coordinates are stored as they are; the first x changes
        // with k.
        const std::uint32_t i = AddVertices(doc, typ, {{1.5 + k, -2.25}, {1e9, 3}, {k * 0.1, 7}});
        Telemente& e = doc[i];
        e.dragvertnr = k;
        e.nr = k % 3;
        // For k = 2 these are lang 21, flaeche -6.5 and winkel 15.
        e.lang = 10.5 * k, e.flaeche = -3.25 * k, e.winkel = 45.0 / (k + 1);
        double* fields[] = {&e.x1,  &e.y1,  &e.x2,  &e.y2,  &e.x3,  &e.y3,  &e.x4,  &e.y4,
                            &e.ox1, &e.oy1, &e.ox2, &e.oy2, &e.ox3, &e.oy3, &e.ox4, &e.oy4};
        // Field f of element k gets k * 100 + f + 0.125; for k = 2 and f = 3 that is 203.125. The
        // fraction is exact in binary, so equality holds after a round trip.
        for (int f = 0; f < 16; ++f)
            *fields[f] = k * 100 + f + 0.125;
        bool* flags[] = {&e.closed,  &e.dragvert, &e.selected, &e.dragit1,
                         &e.dragit2, &e.dragit3,  &e.dragit4};
        // Flags alternate, and the pattern is shifted by k, so neighbouring elements differ in
        // every flag.
        for (int f = 0; f < 7; ++f)
            *flags[f] = ((k + f) % 2) == 0;
        // k = 1 and k = 6 keep no label. k = 5 gets labels[1], the empty QString, so "empty" and
        // "none" both occur.
        if (k % 5 != 1) // some elements keep no label at all
            doc.SetLabel(i, labels[k % 4]);
        ++k;
    }
}

QByteArray Bytes(const Work& work) {
    MemorySink sink;
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with a
    // value.
    EXPECT_TRUE(WriteProject(sink, work.document, work.picture, work.settings, work.scale));
    return QByteArray(reinterpret_cast<const char*>(sink.Bytes().data()),
                      qsizetype(sink.Bytes().size()));
}

ProjectResult Read(const QByteArray& bytes, ProjectData& data) {
    // The reader works on memory, so the tests can cut and change single bytes before reading.
    MemorySource source({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size())});
    return ReadProject(source, data);
}

void ExpectSameDocument(const TDocument& a, const TDocument& b) {
    ASSERT_EQ(a.count(), b.count());
    for (std::uint32_t i = 0; i < a.count(); ++i) {
        SCOPED_TRACE(testing::Message() << "element " << i);
        // EncodeElement compares the stored fields. Vertices and label are not part of it and are
        // compared below.
        EXPECT_EQ(EncodeElement(a[i]), EncodeElement(b[i]));
        ASSERT_EQ(VertexCount(a[i]), VertexCount(b[i]));
        for (std::uint32_t k = 0; k < VertexCount(a[i]); ++k) {
            EXPECT_EQ(VertexAt(a[i], k).x, VertexAt(b[i], k).x);
            EXPECT_EQ(VertexAt(a[i], k).y, VertexAt(b[i], k).y);
        }
        EXPECT_EQ(TextView(a[i].name), TextView(b[i].name));
        // Even elements written without a label come back with one, as the message says.
        EXPECT_NE(b[i].name, nullptr) << "a read label is never missing";
    }
}

void ExpectSamePicture(const dib& a, const dib& b) {
    // Stops before memcmp could read through a null row pointer.
    ASSERT_NE(b.poi, nullptr);
    EXPECT_EQ(DibWidth(a), DibWidth(b));
    EXPECT_EQ(DibHeight(a), DibHeight(b));
    EXPECT_EQ(DibBitCount(a), DibBitCount(b));
    EXPECT_EQ(a.bytew, b.bytew);
    const auto infoA = DibInfoBytes(a);
    const auto infoB = DibInfoBytes(b);
    EXPECT_TRUE(std::equal(infoA.begin(), infoA.end(), infoB.begin(), infoB.end()));
    // Whole rows, padding included, are compared, so padding must survive the round trip.
    EXPECT_EQ(std::memcmp(a.poi, b.poi, std::size_t(DibHeight(a)) * a.bytew), 0);
}

std::int32_t Int32At(const QByteArray& bytes, qsizetype offset) {
    // memcpy reads four bytes at any offset, aligned or not.
    std::int32_t v;
    std::memcpy(&v, bytes.constData() + offset, 4);
    return v;
}

void PutInt32(QByteArray& bytes, qsizetype offset, std::int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Messages go through the translation table, which lives in a folder of its
// own here.
class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The translation table is looked up below the program path, so the path must be set
        // before InitTranslation.
        SetProgpath(folder.path());
        InitTranslation();
        // Taken after the translation starts, so only picture blocks of the test itself are
        // counted.
        blocksBefore = DibBlocksInUse();
    }
    void TearDown() override {
        EXPECT_EQ(DibBlocksInUse(), blocksBefore) << "every picture block was released";
        // Done before the program path is cleared, reversing the order of SetUp.
        DoneTranslation();
        SetProgpath(QString());
    }
    QString Path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    std::int64_t blocksBefore = 0;
};

struct DepthCase {
    std::int32_t bits;
    std::int32_t headerSize;
    std::int32_t colours;
};

TEST_F(ProjectFileTest, EveryDepthAndPaddedWidthRoundTripsWithEveryElementKind) {
    // headerSize is 40 plus four bytes per colour: 1 bit gives 40 + 2 * 4 = 48, 4 bits gives 104,
    // 8 bits gives 40 + 256 * 4 = 1064. Depths from 16 bits have no table.
    const DepthCase depths[] = {{1, 48, 2},  {4, 104, 16}, {8, 1064, 256},
                                {16, 40, 0}, {24, 40, 0},  {32, 40, 0}};
    for (const DepthCase& depth : depths) {
        // Odd widths make rows that need padding, e.g. width 3 at 24 bits is 9 bytes of pixels.
        for (const std::int32_t width : {1, 2, 3, 5, 7, 9, 33}) {
            SCOPED_TRACE(testing::Message() << depth.bits << " bits, width " << width);
            Work work;
            AddEveryKind(work.document);
            work.picture = PatternPicture(width, 3, depth.bits);
            const QByteArray bytes = Bytes(work);
            // The picture is found by its 40 header bytes. The two counts H and K sit in the 8
            // bytes before it.
            const qsizetype pictureAt =
                bytes.indexOf(QByteArray::fromRawData(
                    reinterpret_cast<const char*>(work.picture.pmi), kDibHeaderSize)) -
                8;
            EXPECT_EQ(Int32At(bytes, pictureAt), depth.headerSize);
            EXPECT_EQ(Int32At(bytes, pictureAt + 4), depth.colours);

            ProjectData read;
            ASSERT_TRUE(Read(bytes, read).Ok());
            ExpectSameDocument(work.document, read.document);
            ExpectSamePicture(work.picture, read.picture);
            EXPECT_EQ(read.settings, work.settings);
            ASSERT_TRUE(read.scale.has_value());
            EXPECT_EQ(read.scale->mas1, 2.5);
            EXPECT_EQ(read.scale->mas2, 0.75);
            EXPECT_EQ(read.scale->einh, QStringLiteral("m²"));
        }
    }
}

TEST_F(ProjectFileTest, EveryFlagPatternAndFontRoundTrips) {
    // Bit f of the pattern sets flag f, so 64 patterns give every combination of the six flags.
    for (int pattern = 0; pattern < 64; ++pattern) {
        SCOPED_TRACE(pattern);
        Work work;
        work.picture = PatternPicture(4, 4, 24);
        ProjectSettings& s = work.settings;
        for (int f = 0; f < kProjectFlags; ++f)
            s.flags[std::size_t(f)] = (pattern >> f) & 1;
        s.lineColour = 0x00123456 + pattern;
        s.lineWidth = 0.1 + pattern;
        s.arrowLength = 1000.0 / (pattern + 1);
        s.zoom = 10 + 471.5 * pattern;
        // The name is empty on even patterns, and pattern - 30 is negative for the first thirty.
        s.font = {std::uint8_t(pattern),
                  0x00ABCDEF,
                  pattern % 2 ? QStringLiteral("DejaVu Sans") : QString(),
                  std::uint8_t(pattern % 3),
                  72 + pattern,
                  pattern - 30,
                  std::uint8_t(pattern & 15)};
        ProjectData read;
        ASSERT_TRUE(Read(Bytes(work), read).Ok());
        EXPECT_EQ(read.settings, s);
    }
}

TEST_F(ProjectFileTest, TheEmptyPlaceholderWorkWritesItsLayout) {
    Work work;
    // 24 bits at width 320 is 960 bytes per row, already a multiple of four, so there is no
    // padding.
    work.picture = newdib(320, 320, 24, {}, 0);
    work.scale = {1.0, 1.0, QStringLiteral("Pixel")};
    const QByteArray bytes = Bytes(work);
    // Line colour 4, line width and arrow length 8 each, six flag bytes, zoom 8: 34 bytes.
    const qsizetype settingsBytes = 4 + 8 + 8 + 6 + 8;
    // The name takes a length byte and 12 bytes for six code units; the other seven fields give 16
    // more, 28 in all.
    const qsizetype fontBytes = 1 + 4 + 1 + 12 + 1 + 4 + 4 + 1;
    // Two doubles, the count, and "Pixel" as 5 code units of 10 bytes.
    const qsizetype scaleBytes = 8 + 8 + 4 + 10;
    // N, then H and K, header, rows, settings, font and scale, with no padding between fields.
    EXPECT_EQ(bytes.size(), 4 + 8 + 40 + 320 * 960 + settingsBytes + fontBytes + scaleBytes);
    EXPECT_EQ(Int32At(bytes, 0), 0);  // N
    EXPECT_EQ(Int32At(bytes, 4), 40); // H
    EXPECT_EQ(Int32At(bytes, 8), 0);  // K
    // The header starts at 12, behind N, H and K, and the width is its second field.
    EXPECT_EQ(Int32At(bytes, 12 + 4), 320);
    // "Tahoma" is the byte 6 followed by its 12 bytes of code units.
    const qsizetype font = 12 + 40 + 320 * 960 + settingsBytes;
    EXPECT_EQ(bytes.at(font + 5), 6);
    EXPECT_EQ(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + font + 6), 6),
        QStringLiteral("Tahoma"));
}

// A file made from the layout alone, field by field.
TEST_F(ProjectFileTest, AHandMadeFileOpensWithTheValuesOfTheLayout) {
    // An element record is 179 bytes; bytes not set below stay zero.
    QByteArray record(179, '\0');
    const auto put = [&record](int offset, auto value) {
        std::memcpy(record.data() + offset, &value, sizeof value);
    };
    put(8, std::int32_t(elDimension));
    put(12, 12.5);                 // lang, as stored until the next repaint
    put(36, 10.0), put(44, 20.0);  // point 1
    put(52, 110.0), put(60, 20.0); // point 2
    put(68, 60.0), put(76, 5.0);   // the offset point
    put(84, 30.0);                 // the inclination
    record[166] = 1;               // selected
    for (int k = 171; k < 179; ++k)
        record[k] = char(0xAB); // the two slots carry nothing

    QByteArray header(40, '\0');
    // Header size 40 (0x28), width 3, height 2, one plane, 1 bit per pixel.
    std::memcpy(header.data(), "\x28\0\0\0\x03\0\0\0\x02\0\0\0\x01\0\x01\0", 16);
    const std::int32_t dotsPerMetre = 3780;
    std::memcpy(header.data() + 24, &dotsPerMetre, 4);
    FileBytes file;
    // One element (N = 1), the record, M = 2 vertices as four doubles, and the label.
    file.Int32(1).Raw(record).Int32(2).Double(1).Double(2).Double(3).Double(4).Text("Dach");
    // H = 48 is the header plus two colour entries of four bytes; K = 2.
    file.Int32(48).Int32(2).Raw(header);
    file.Raw(QByteArray("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8)); // black, white
    // A row of three 1-bit pixels takes 4 bytes. 0xA0 sets pixels 0 and 2; 0x40 sets pixel 1 of
    // the upper row.
    file.Raw(QByteArray("\xA0\x00\x00\x00\x40\x00\x00\x00", 8)); // bottom row first
    file.Int32(0x00FF0000).Double(12.5).Double(0.05);
    // Six flag bytes 0, 1, 2, 0, 1, 0: the 2 reads as true. Then the zoom.
    file.Byte(0).Byte(1).Byte(2).Byte(0).Byte(1).Byte(0).Double(5);
    // The name length 6 counts code units, not its 12 bytes.
    file.Byte(1).Int32(0x0000FF00).Byte(6).Raw(QByteArray("T\0a\0h\0o\0m\0a\0", 12));
    file.Byte(2).Int32(96).Int32(11).Byte(kStyleBold | kStyleUnderline);

    ProjectData read;
    ASSERT_TRUE(Read(file.bytes, read).Ok());
    ASSERT_EQ(read.document.count(), 1u);
    const Telemente& e = read.document[0];
    EXPECT_EQ(e.typ, elDimension);
    EXPECT_EQ(e.lang, 12.5);
    EXPECT_EQ(e.x1, 10);
    EXPECT_EQ(e.y2, 20);
    EXPECT_EQ(e.x3, 60);
    EXPECT_EQ(e.x4, 30);
    EXPECT_TRUE(e.selected);
    EXPECT_FALSE(e.closed);
    ASSERT_EQ(VertexCount(e), 2u);
    EXPECT_EQ(VertexAt(e, 1).x, 3);
    EXPECT_EQ(TextView(e.name), QStringLiteral("Dach"));

    EXPECT_EQ(DibWidth(read.picture), 3);
    EXPECT_EQ(DibHeight(read.picture), 2);
    EXPECT_EQ(DibBitCount(read.picture), 1);
    EXPECT_EQ(read.picture.bytew, 4);
    EXPECT_EQ(DibTableColor(read.picture, 1), 0xFFFFFFu);
    EXPECT_EQ(getpixel(read.picture, 0, 0), 1); // 0xA0: pixels 0 and 2 of the bottom line
    EXPECT_EQ(getpixel(read.picture, 1, 0), 0);
    EXPECT_EQ(getpixel(read.picture, 1, 1), 1);
    std::int32_t resolution;
    std::memcpy(&resolution, read.picture.pmi + 24, 4);
    EXPECT_EQ(resolution, 3780);

    const ProjectSettings& s = read.settings;
    EXPECT_EQ(s.lineColour, 0x00FF0000);
    EXPECT_EQ(s.lineWidth, 12.5);
    EXPECT_EQ(s.zoom, 5);
    const std::array<bool, kProjectFlags> flags = {false, true, true, false, true, false};
    EXPECT_EQ(s.flags, flags);
    EXPECT_EQ(s.font, (StoredFont{1, 0x0000FF00, QStringLiteral("Tahoma"), 2, 96, 11,
                                  kStyleBold | kStyleUnderline}));
    // The file stops right after the font, which is a valid end with no scale.
    EXPECT_FALSE(read.scale.has_value()) << "the file ends after the font";

    // Opening brings the stored values into range: width 12.5 becomes 10, arrow 0.05 becomes 0.1,
    // zoom 5 becomes 10. The font size 11 stays.
    const ProjectSettings opened = OpenedSettings(s);
    EXPECT_EQ(opened.lineWidth, 10);
    EXPECT_EQ(opened.arrowLength, 0.1);
    EXPECT_EQ(opened.zoom, 10);
    EXPECT_EQ(opened.font.size, 11);
    // 11 points at 96 pixels per inch is 11 * 96 / 72 ≈ 14.67, given as -15.
    EXPECT_EQ(FontPixelHeight(s.font.size, s.font.pixelsPerInch), -15);
}

// A small file whose every byte matters: two elements with vertices and
// labels, an 8-bit picture with padded rows, the scale.
class DamagedProjectTest : public ProjectFileTest {
protected:
    void SetUp() override {
        ProjectFileTest::SetUp();
        AddVertices(work.document, elPolygon, {{1, 2}, {3, 4}, {5, 6}});
        work.document.SetLabel(0, QStringLiteral("Flur"));
        AddBox(work.document, elRect, 1, 1, 9, 9);
        work.picture = PatternPicture(3, 2, 8);
        valid = Bytes(work);
        // 4 for N, 179 for the record, 4 for M, three vertices of 16 bytes: 235.
        label0 = 4 + 179 + 4 + 3 * 16;
        // The label count and "Flur" as four code units of 2 bytes.
        element1 = label0 + 4 + 8;
        // The box record, then its vertex count and label count with nothing behind them.
        pictureAt = element1 + 179 + 4 + 4;
        // Two doubles, the unit count, and "m²" as two code units of 4 bytes.
        scaleAt = valid.size() - (8 + 8 + 4 + 4);
        // Taken again because work.picture stays in use until the fixture is destroyed, after
        // TearDown runs.
        blocksBefore = DibBlocksInUse();
    }

    // Reads bytes, with no list block larger than the file could justify:
    // twice its size (a record takes 192 bytes in memory for its 187 or more
    // in the file), or one allocation step of an array.
    ProjectResult ReadWithinTheFile(const QByteArray& bytes) {
        // Static, so the capture-free lambda can reach it; reset on each call.
        static std::size_t largest = 0;
        largest = 0;
        dyna::SetBlockAllocator([](std::size_t n) -> void* {
            largest = std::max(largest, n);
            return std::calloc(n, 1);
        });
        ProjectResult result;
        {
            // data is destroyed inside this block, before the default allocator is restored.
            ProjectData data;
            result = Read(bytes, data);
            if (result.Ok()) {
                // A picture that opens cannot hold more row bytes than the file itself.
                EXPECT_LE(std::int64_t(DibHeight(data.picture)) * data.picture.bytew, bytes.size());
            }
        }
        dyna::SetBlockAllocator(nullptr);
        // A record takes at least 187 bytes on file and 192 in memory, so twice the file size is
        // enough.
        EXPECT_LE(largest, std::max(2 * std::size_t(bytes.size()), 100 * sizeof(Telemente)));
        return result;
    }

    void ExpectRead(const QByteArray& bytes, ProjectResult expected) {
        const ProjectResult r = ReadWithinTheFile(bytes);
        EXPECT_EQ(r.status, expected.status);
        EXPECT_EQ(r.ioError, expected.ioError);
    }

    Work work;
    QByteArray valid;
    qsizetype label0 = 0, element1 = 0, pictureAt = 0, scaleAt = 0;
};

// A file that ends early gives an I/O error with kReadPastEnd.
const ProjectResult kCut{Status::IoError, kReadPastEnd};
// Values that cannot be true give CannotOpen with no I/O code.
const ProjectResult kNotAProject{Status::CannotOpen, 0};

TEST_F(DamagedProjectTest, ACutAnywhereBeforeTheEndOfTheFontIsAReadPastTheEnd) {
    for (qsizetype size = 0; size < valid.size(); ++size) {
        SCOPED_TRACE(size);
        // Only a cut exactly at the scale is a valid end; cuts inside the scale fail like all the
        // others.
        ExpectRead(valid.first(size), size == scaleAt ? ProjectResult{} : kCut);
    }
    ProjectData data;
    ASSERT_TRUE(Read(valid.first(scaleAt), data).Ok());
    EXPECT_FALSE(data.scale.has_value()) << "a file ending after the font keeps the scale in force";
}

TEST_F(DamagedProjectTest, CountsThatCannotBeTrueAreRefusedBeforeAnythingIsAllocated) {
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* field;
        qsizetype offset;
        std::int32_t value;
        ProjectResult expected;
    } cases[] = {
        {"N", 0, -1, kNotAProject},
        {"N", 0, huge, kCut},
        {"N", 0, std::int32_t(valid.size() / 187 + 1), kCut},
        {"M", 4 + 179, -1, kNotAProject},
        {"M", 4 + 179, huge, kCut},
        {"M", 4 + 179, std::int32_t((valid.size() - 187) / 16 + 1), kCut},
        {"label", label0, -1, kNotAProject},
        {"label", label0, huge, kCut},
        {"label", label0, std::int32_t((valid.size() - label0 - 4) / 2 + 1), kCut},
        {"H", pictureAt, 40, kNotAProject},    // K is 256
        {"K", pictureAt + 4, 0, kNotAProject}, // H is 1064
        {"K", pictureAt + 4, 257, kNotAProject},
        {"K", pictureAt + 4, -1, kNotAProject},
        {"width", pictureAt + 12, 0, kNotAProject},
        {"width", pictureAt + 12, -3, kNotAProject},
        {"width", pictureAt + 12, huge, kCut},
        {"height", pictureAt + 16, 0, kNotAProject},
        {"height", pictureAt + 16, huge, kCut},
        {"height", pictureAt + 16, std::int32_t((valid.size() - pictureAt - 8 - 1064) / 4 + 1),
         kCut}, // one row more than the rest of the file holds
        {"unit", scaleAt + 16, -1, kNotAProject},
        {"unit", scaleAt + 16, huge, kCut},
        {"unit", scaleAt + 16, 3, kCut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " = " << c.value);
        QByteArray bytes = valid;
        PutInt32(bytes, c.offset, c.value);
        ExpectRead(bytes, c.expected);
    }
    // The bit count sits 14 bytes into the header; 0, 2, 7 and 64 are not among the depths tested
    // above.
    for (const std::uint16_t bits : {0, 2, 7, 64}) {
        QByteArray bytes = valid;
        std::memcpy(bytes.data() + pictureAt + 8 + 14, &bits, 2);
        ExpectRead(bytes, kNotAProject);
    }
}

TEST_F(DamagedProjectTest, AZeroOrUnmeasurableStoredScaleIsLeftUnused) {
    // Zero, NaN and infinity cannot measure anything, so the scale in force stays.
    for (const double mas :
         {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        QByteArray bytes = valid;
        std::memcpy(bytes.data() + scaleAt, &mas, 8);
        ProjectData data;
        ASSERT_TRUE(Read(bytes, data).Ok());
        EXPECT_FALSE(data.scale.has_value());
    }
}

TEST_F(DamagedProjectTest, RandomDamageNeverFaultsNorAllocatesBeyondTheFile) {
    std::mt19937 random(12);
    int opened = 0;
    for (int round = 0; round < 3000; ++round) {
        // Counts the damaged files that still open, e.g. those with a changed byte in the pixel
        // rows.
        opened += ReadWithinTheFile(DamagedVariant(valid, round, random)).Ok();
    }
    EXPECT_GT(opened, 0) << "flipped bytes inside the picture still open";
}

TEST_F(ProjectFileTest, MessagesNameTheFailure) {
    EXPECT_EQ((ProjectResult{Status::IoError, 100}).Message(), QStringLiteral("E/A-Fehler 100"));
    EXPECT_EQ((ProjectResult{Status::CannotOpen, 0}).Message(),
              QStringLiteral("Konnte Datei nicht öffnen."));
    EXPECT_EQ((ProjectResult{Status::CannotCreate, 0}).Message(),
              QStringLiteral("Konnte Datei nicht erzeugen."));
    EXPECT_EQ((ProjectResult{Status::PictureTooLarge, 0}).Message(),
              QStringLiteral("Konnte das Bild nicht laden."));
}

TEST_F(ProjectFileTest, FilesThatCannotBeOpenedSaySo) {
    ProjectData missing;
    // A missing file and a folder both count as a file that cannot be opened.
    EXPECT_EQ(openprojekt(Path("missing.ver"), missing).status, Status::CannotOpen);
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.ver"));
    ProjectData folderData;
    EXPECT_EQ(openprojekt(Path("folder.ver"), folderData).status, Status::CannotOpen);
}

TEST_F(ProjectFileTest, SavedFilesOpenAgainFromDisk) {
    Work work;
    AddEveryKind(work.document);
    work.picture = PatternPicture(7, 5, 4);
    ASSERT_TRUE(
        saveprojekt(Path("plan.ver"), work.document, work.picture, work.settings, work.scale).Ok());
    ProjectData read;
    ASSERT_TRUE(openprojekt(Path("plan.ver"), read).Ok());
    ExpectSameDocument(work.document, read.document);
    ExpectSamePicture(work.picture, read.picture);
    // Nothing is left beside the saved file after a save.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plan.ver"})
        << "no temporary file is left behind";
}

QByteArray FileContents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(ProjectFileTest, AFailedSaveLeavesTheOldFileByteForByte) {
    Work old;
    old.picture = PatternPicture(8, 8, 24);
    const QString path = Path("plan.ver");
    ASSERT_TRUE(saveprojekt(path, old.document, old.picture, old.settings, old.scale).Ok());
    const QByteArray before = FileContents(path);

    Work bigger;
    AddEveryKind(bigger.document);
    // 300 * 3 bytes is 900 per row, 270 000 bytes for 300 rows, well over the 64 KiB limit.
    bigger.picture = PatternPicture(300, 300, 24); // 270 000 bytes of rows
    {
        FileSizeLimit full(64 * 1024);
        ASSERT_TRUE(full.Applied());
        const ProjectResult r =
            saveprojekt(path, bigger.document, bigger.picture, bigger.settings, bigger.scale);
        // The write fails midway against the limit, and the old file stays.
        EXPECT_EQ(r.status, Status::CannotCreate);
    }
    EXPECT_EQ(FileContents(path), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plan.ver"});

    // With a read-only folder, no new file can be made beside the old one.
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0555), 0);
    {
        AsOrdinaryUser user;
        // Only run when the user switch is active, so the folder permissions take effect.
        if (user.Active()) {
            EXPECT_EQ(
                saveprojekt(path, bigger.document, bigger.picture, bigger.settings, bigger.scale)
                    .status,
                Status::CannotCreate);
        }
    }
    // Write access is given back so the temporary folder can be removed.
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    EXPECT_EQ(FileContents(path), before);
}

} // namespace

// A project measured in a plane: the calibration follows the unit name
// as a block of its own.
class PlaneProjectTest : public DamagedProjectTest {
protected:
    void SetUp() override {
        DamagedProjectTest::SetUp();
        // Kept before the plane scale is set, so the two files can be compared byte for byte.
        plain = valid;
        SetPlaneScale(work.scale, *MakePlaneScale({QPointF(1.5, 0.25), QPointF(2.75, 0.5),
                                                   QPointF(2.5, 1.75), QPointF(1.25, 1.5)},
                                                  1.2, 0.8));
        valid = Bytes(work);
        blockAt = valid.size() - kBlockSize;
    }
    // An 8-byte signature, a 4-byte length, and 80 bytes of fields: four corners of two doubles
    // each (64 bytes), then width and height (16 bytes).
    static constexpr qsizetype kBlockSize = 8 + 4 + 80;
    QByteArray plain; // the same work under its old plain scale
    qsizetype blockAt = 0;
};

TEST_F(PlaneProjectTest, ThePlaneComesBackAndAReaderStoppingAtTheUnitGetsItsPlainEquivalent) {
    ASSERT_EQ(valid.size(), plain.size() + kBlockSize) << "only the block was added";
    EXPECT_EQ(valid.mid(blockAt, 8), QByteArray("TVPLANE1"));
    EXPECT_EQ(Int32At(valid, blockAt + 8), 80);
    // Everything before the picture is unchanged by the plane.
    EXPECT_EQ(valid.first(pictureAt), plain.first(pictureAt)) << "elements as before";

    ProjectData read;
    ASSERT_TRUE(Read(valid, read).Ok());
    ASSERT_TRUE(read.scale && read.scale->plane);
    EXPECT_EQ(*read.scale->plane, *work.scale.plane);
    EXPECT_EQ(read.scale->plane->toPlane, work.scale.plane->toPlane);
    EXPECT_EQ(read.scale->mas1, work.scale.mas1);
    EXPECT_EQ(read.scale->mas2, work.scale.mas2);
    EXPECT_EQ(read.scale->einh, work.scale.einh);
    ExpectSameDocument(work.document, read.document);

    // A reader that stops after the unit name reads exactly these bytes.
    ProjectData older;
    // Reading up to the block gives the plain values written in mas1 and mas2, which equal
    // EquivalentPlainScale of the plane.
    ASSERT_TRUE(Read(valid.first(blockAt), older).Ok());
    ASSERT_TRUE(older.scale.has_value());
    EXPECT_FALSE(older.scale->plane.has_value());
    const PlainEquivalent equivalent = EquivalentPlainScale(*work.scale.plane);
    EXPECT_EQ(older.scale->mas1, equivalent.pixels);
    EXPECT_EQ(older.scale->mas2, equivalent.units);
    ExpectSameDocument(work.document, older.document);
}

TEST_F(PlaneProjectTest, ADamagedBlockIsRefusedAsADamagedFile) {
    // Every cut inside the block counts as a file that ended early.
    for (qsizetype size = blockAt + 1; size < valid.size(); ++size) {
        SCOPED_TRACE(size);
        ExpectRead(valid.first(size), kCut);
    }
    const auto changed = [this](qsizetype offset, auto value) {
        QByteArray bytes = valid;
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        return bytes;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        QByteArray bytes;
        ProjectResult expected;
    } cases[] = {
        {"signature", changed(blockAt + 7, '2'), kNotAProject},
        {"garbage after the unit", changed(blockAt, std::int64_t(0x1234)), kNotAProject},
        {"length too short", changed(blockAt + 8, std::int32_t(79)), kNotAProject},
        {"length past the end", changed(blockAt + 8, std::int32_t(81)), kCut},
        {"length huge", changed(blockAt + 8, std::int32_t(-1)), kCut},
        {"corner not a number", changed(blockAt + 12, nan), kNotAProject},
        {"corners crossing", changed(blockAt + 12 + 16, 1.25), kNotAProject}, // onto corner 3
        {"width 0", changed(blockAt + 12 + 64, 0.0), kNotAProject},
        {"height negative", changed(blockAt + 12 + 72, -0.8), kNotAProject},
        {"bytes after the block", valid + QByteArray(1, '\0'), kNotAProject},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRead(c.bytes, c.expected);
    }
    // A later version's longer block: its own fields are passed over.
    QByteArray longer = changed(blockAt + 8, std::int32_t(80 + 16)) + QByteArray(16, 'x');
    ProjectData read;
    ASSERT_TRUE(Read(longer, read).Ok());
    EXPECT_EQ(*read.scale->plane, *work.scale.plane);
}
