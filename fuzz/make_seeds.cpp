// Writes the seed corpora of the fuzz targets with the program's own writers
// (Qt's for the picture formats): make_seeds FOLDER fills FOLDER/<check>/.
// The corpora under fuzz/corpus/ were made by it; run it again when a layout
// changes.
#include "core/byte_stream.h"
#include "core/image_library.h"
#include "files/options_file.h"
#include "files/project_file.h"
#include "files/settings_store.h"
#include "i18n/translation_file.h"
#include "tests/core/picture_files.h"
#include "tests/document/element_builders.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <functional>

namespace {

// Output folder named on the command line. main sets it before any writer runs, and every seed
// path begins with it.
QString root;

// Writes one seed as root/check/name and creates the check's folder first. The check name must
// match a ReaderCheck name, because that name is also the folder a target's seeds are taken from.
void Put(const char* check, const QString& name, const QByteArray& bytes) {
    const QString folder = root + QLatin1Char('/') + QLatin1String(check);
    QDir().mkpath(folder);
    WriteBytes(folder + QLatin1Char('/') + name, bytes);
}

// Copies a writer's byte vector into a QByteArray for Put. The pointer cast is needed because
// QByteArray holds chars.
QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// A picture whose every byte differs from its neighbours.
dib Pattern(std::int32_t width, std::int32_t height, std::int32_t bits) {
    dib picture = newdib(width, height, bits, {}, 0);
    // Colour table bytes after the header get i * 7 + 3 cut to 8 bits (3, 10, 17, ...), so
    // neighbours always differ by 7.
    for (std::int32_t i = 0; i < DibTableEntries(picture) * 4; ++i)
        picture.pmi[kDibHeaderSize + i] = std::uint8_t(i * 7 + 3);
    // Pixel bytes get i * 31 + 11 (11, 42, 73, ...). The count is taken in 64 bits so that height
    // times row bytes cannot overflow.
    for (std::int64_t i = 0; i < std::int64_t(DibHeight(picture)) * picture.bytew; ++i)
        picture.poi[i] = std::uint8_t(i * 31 + 11);
    return picture;
}

// Five project seeds: an empty document at 24 and 1 bits, the second cut to the older layout, and
// one document holding each listed element kind at 8, 4 and 32 bits.
void Projects() {
    // Saves a 5 by 3 pattern picture of the given depth with default settings and a scale of 2.5,
    // 0.75 and unit m.
    const auto save = [](const QString& name, const TDocument& document, std::int32_t bits,
                         bool withScale) {
        dib picture = Pattern(5, 3, bits);
        MemorySink sink;
        WriteProject(sink, document, picture, ProjectSettings{}, {2.5, 0.75, QStringLiteral("m")});
        // The sink already holds what was written, so freeing the picture here does not touch the
        // bytes taken below.
        FreeDib(picture);
        std::vector<std::uint8_t> bytes = sink.Bytes();
        if (!withScale) // a file of an older version ends after the font
            bytes.resize(bytes.size() - 16 - 4 - 2);
        // Cutting 16 + 4 + 2 = 22 bytes from the end drops what the newer layout writes after the
        // font.
        Put("project", name, Bytes(bytes));
    };
    TDocument empty;
    save(QStringLiteral("empty_24bit.ver"), empty, 24, true);
    save(QStringLiteral("empty_1bit_no_scale.ver"), empty, 1, false);
    TDocument work;
    // Eleven element kinds, each added once with the same three vertices, so one file holds a
    // record of every kind.
    const std::int32_t kinds[] = {elLine,    elQuadCurve, elCubicCurve, elRect,
                                  elCircle,  elDimension, elMassstab,   elAngle,
                                  elPolygon, elStrecke,   elText};
    for (const std::int32_t typ : kinds) {
        const std::uint32_t i = AddVertices(work, typ, {{1.5, 2.25}, {40, 3}, {7, 30}});
        work[i].x1 = 10, work[i].y1 = 20, work[i].x2 = 30, work[i].y2 = 40;
        // Only the polygon is selected, so the seeds hold the flag both set and clear.
        work[i].selected = typ == elPolygon;
        // Only the text element gets a label, one with a non-ASCII letter; every other element
        // gets an empty one.
        work.SetLabel(i, typ == elText ? QStringLiteral("Küche") : QString());
    }
    // The same document at three more depths, so the five seeds together cover pictures of 1, 4,
    // 8, 24 and 32 bits.
    save(QStringLiteral("every_kind_8bit.ver"), work, 8, true);
    save(QStringLiteral("every_kind_4bit.ver"), work, 4, true);
    save(QStringLiteral("every_kind_32bit.ver"), work, 32, true);
}

// Three translation seeds: one row of one text, three rows with empty slots and whitespace, and a
// table with no rows.
void Translations() {
    const auto save = [](const QString& name, const std::vector<std::vector<QString>>& rows) {
        TranslationRow* cursor = nullptr;
        TranslationTable table(&cursor);
        for (const auto& texts : rows) {
            // Each row fills only as many columns as its list has texts.
            TranslationRow* row = table.Add();
            for (std::size_t c = 0; c < texts.size(); ++c)
                row->columns[c] = NewTextCopy(texts[c]);
        }
        const QString path = root + QStringLiteral("/translation/") + name;
        // This file is saved by path rather than through Put, so the folder is made here.
        QDir().mkpath(root + QStringLiteral("/translation"));
        SaveTranslationFile(path, table);
        // Releases the texts NewTextCopy made for the rows.
        ReleaseTable(table);
    };
    save(QStringLiteral("abstand.dat"), {{QStringLiteral("Abstand")}});
    // The third row keeps leading and trailing spaces, a tab and an empty middle slot, which the
    // translation check compares after a save and load.
    save(QStringLiteral("three_languages.dat"),
         {{QStringLiteral("Abstand"), QStringLiteral("Distance"), QStringLiteral("Distanza")},
          {QStringLiteral("Übersetzen"), QStringLiteral("Translate")},
          {QStringLiteral("  Fläche "), QString(), QStringLiteral("Area\t")}});
    save(QStringLiteral("empty.dat"), {});
}

// Two options seeds: language 1 with two named scales, one of them with a non-ASCII name, and
// language 0 with none.
void Options() {
    Put("options", QStringLiteral("english_two_scales.dat"),
        Bytes(OptionsBytes({1,
                            {{QStringLiteral("Plan 1:100"), QStringLiteral("100.0"),
                              QStringLiteral("1.00"), QStringLiteral("m")},
                             {QStringLiteral("Fuß"), QStringLiteral("12"), QStringLiteral("1"),
                              QStringLiteral("ft")}}})));
    Put("options", QStringLiteral("german_none.dat"), Bytes(OptionsBytes({0, {}})));
}

// Writes a settings seed through the store the windows use: placements in three window states, one
// of them without a rectangle, and values of each kind the store sets.
void Settings() {
    const QString folder = root + QStringLiteral("/settings");
    QDir().mkpath(folder);
    SettingsStore store(folder + QStringLiteral("/windows.ini"));
    store.SetPlacement(kMainFormGroup, {WindowState::Maximized, QRect(10, 20, 904, 580)});
    store.SetFlag(kMainFormGroup, PropertyValueName(u"Anzeigen1", u"Checked"), true);
    store.SetNumber(kMainFormGroup, PropertyValueName(u"WidthEd", u"Value"), 2.5);
    store.SetRgb(kMainFormGroup, SubPropertyValueName(u"Shape1", u"Brush", u"Color"), 0xFF0000);
    // The font name holds a comma, quotes, a semicolon and brackets, so the seed carries
    // punctuation inside a value.
    store.SetText(kMainFormGroup, SubPropertyValueName(u"FontDialog1", u"Font", u"Name"),
                  QStringLiteral("DejaVu Sans, \"Fett\"; [x]"));
    store.SetText(kMainFormGroup, SubPropertyValueName(u"FontDialog1", u"Font", u"Style"),
                  QStringLiteral("[fsBold,fsItalic]"));
    store.SetPlacement(kNachkommaFormGroup, {WindowState::Normal, QRect(0, 0, 300, 200)});
    store.SetInteger(kNachkommaFormGroup, PropertyValueName(u"NachEd", u"Value"), 4);
    store.SetPlacement(kPrintFormGroup, {WindowState::Minimized, std::nullopt});
    // Writes everything set above to windows.ini.
    store.Commit();
}

// One seed holds five stored strings back to back: a null text, plain ASCII, a non-ASCII letter,
// an emoji made of two UTF-16 units, and a text with a NUL inside. The stored-string check reads
// them one after another.
void StoredStrings() {
    MemorySink sink;
    for (const QString& text : {QString(), QStringLiteral("abc"), QStringLiteral("Küche"),
                                QStringLiteral("Maß 😀"), QString::fromUtf16(u"a\0b", 3)})
        WriteFileString(sink, text);
    Put("stored_string", QStringLiteral("five.bin"), Bytes(sink.Bytes()));
}

// A 12 by 8 picture whose every pixel comes from its place. At x = 11, y = 7 it is red 220, green
// 210, blue 180 and alpha 238, all within 255. The picture is then converted to the wanted format.
QImage Quadrants(QImage::Format format) {
    QImage image(12, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            image.setPixel(x, y, qRgba(x * 20, y * 30, (x + y) * 10, 128 + x * 10));
    return image.convertToFormat(format);
}

// Writes picture seeds in memory through Qt's writer of each format, then writes GIF and 4-bit BMP
// through the test helpers.
void Pictures() {
    const auto save = [](const QString& name, const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.write(image);
        Put("picture", name, bytes);
    };
    save(QStringLiteral("rgb.png"), Quadrants(QImage::Format_RGB32), "png");
    save(QStringLiteral("alpha.png"), Quadrants(QImage::Format_ARGB32), "png");
    save(QStringLiteral("grey.png"), Quadrants(QImage::Format_Grayscale8), "png");
    save(QStringLiteral("indexed.png"), Quadrants(QImage::Format_Indexed8), "png");
    save(QStringLiteral("rgb.jpg"), Quadrants(QImage::Format_RGB32), "jpeg");
    save(QStringLiteral("grey.jpg"), Quadrants(QImage::Format_Grayscale8), "jpeg");
    save(QStringLiteral("rgb.bmp"), Quadrants(QImage::Format_RGB32), "bmp");
    save(QStringLiteral("mono.bmp"), Quadrants(QImage::Format_Mono), "bmp");
    save(QStringLiteral("indexed.bmp"), Quadrants(QImage::Format_Indexed8), "bmp");
    save(QStringLiteral("rgb.tif"), Quadrants(QImage::Format_RGB32), "tiff");
    save(QStringLiteral("mono.tif"), Quadrants(QImage::Format_Mono), "tiff");
    save(QStringLiteral("rgb.webp"), Quadrants(QImage::Format_RGB32), "webp");
    // 256 palette entries of i * 0x010203; entry 2, for example, is 0x020406.
    const std::vector<std::uint32_t> palette = [] {
        std::vector<std::uint32_t> p(256);
        for (std::uint32_t i = 0; i < 256; ++i)
            p[i] = i * 0x010203u;
        return p;
    }();
    Put("picture", QStringLiteral("indexed.gif"),
        GifFile(12, 8, palette, [](int x, int y) { return (x * 3 + y) % 256; }));
    // The 4-bit BMP takes the palette's first 16 entries and indexes them by (x + y) % 16, so
    // every index stays within those 16.
    Put("picture", QStringLiteral("four_bit.bmp"),
        Bmp4File(12, 8, std::vector<std::uint32_t>(palette.begin(), palette.begin() + 16),
                 [](int x, int y) { return (x + y) % 16; }));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Exactly one argument, the output folder. Anything else prints the usage and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    root = QString::fromLocal8Bit(argv[1]);
    // Each writer fills its own subfolder of root and none reads another's output.
    Projects();
    Translations();
    Options();
    Settings();
    StoredStrings();
    Pictures();
    return 0;
}
