/*
 * Writes the drawing as one SVG document in which each element is a group of its own. For each
 * element, a QSvgGenerator draws it through a QPainterCanvas. The generated markup is then parsed
 * back and copied into a group that carries an id and a title naming the element; the generator's
 * title, description and definitions are left out. Canvas state carries from one element to the
 * next, so the groups together draw as a single pass would. The picture is not exported.
 */
#include "svg_export.h"

#include "paint_context.h"
#include "paint_pass.h"
#include "qpainter_canvas.h"

#include "core/byte_stream.h"
#include "core/owned_text.h"
#include "document/results_rows.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace {

// Copies the current element of reader with everything inside it.
void CopyElement(QXmlStreamReader& reader, QXmlStreamWriter& writer) {
    // Writes the start tag and its attributes, recurses into child elements, and returns at the
    // matching end tag. Whitespace-only text is dropped, and so are comments and other tokens that
    // fall to the default branch.
    writer.writeStartElement(reader.name().toString());
    writer.writeAttributes(reader.attributes());
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            CopyElement(reader, writer);
            break;
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            return;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace())
                writer.writeCharacters(reader.text().toString());
            break;
        default:
            break;
        }
    }
}

// Control characters other than tab and line breaks have no place in XML; a
// label may hold them all the same. They become replacement characters.
bool OutsideXml(char16_t c) {
    // Tab, line feed and carriage return are kept; a byte such as 0x07 is replaced.
    return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
}

QString XmlText(QString text) {
    for (QChar& c : text)
        if (OutsideXml(c.unicode()))
            c = QChar::ReplacementCharacter;
    return text;
}

// Bytes below 0x20 are always whole characters in UTF-8, so replacing them byte by byte cannot
// split a multibyte character. Each becomes the three-byte UTF-8 form of U+FFFD.
QByteArray XmlBytes(QByteArray utf8) {
    QByteArray clean;
    clean.reserve(utf8.size());
    for (const char c : utf8) {
        if (OutsideXml(static_cast<unsigned char>(c)))
            clean += "\xEF\xBF\xBD";
        else
            clean += c;
    }
    return clean;
}

// The drawing of a generated document: what its root holds besides the
// generator's title, description and definitions.
bool CopyDrawing(const QByteArray& svg, QXmlStreamWriter& writer) {
    // Cleaned first because label control characters in the generator's output would stop the
    // reader as malformed XML.
    QXmlStreamReader reader(XmlBytes(svg));
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("svg"))
        return false;
    // Walks the children of the root; this returns false at the root's end tag.
    while (reader.readNextStartElement()) {
        const QStringView name = reader.name();
        if (name == QLatin1String("title") || name == QLatin1String("desc") ||
            name == QLatin1String("defs"))
            reader.skipCurrentElement();
        else
            CopyElement(reader, writer);
    }
    return !reader.hasError();
}

QString ElementTitle(const Telemente& e, const ResultTypeNames& names) {
    const QString kind = names.For(e.typ);
    const QString label = TextView(e.name).toString();
    // A type without a name gives the label alone. Otherwise the title is "kind: label", or kind
    // alone when the label is empty. When both are empty, no title is written.
    if (kind.isEmpty())
        return label;
    return label.isEmpty() ? kind : kind + QStringLiteral(": ") + label;
}

} // namespace

bool WriteSvg(OutputWork& work, ByteSink& file) {
    const QSize surface = work.Surface();
    DrawingSettings settings = work.settings;
    settings.showPicture = false;
    // The view has the work's zoom and origin 0, 0, so the drawing fills the surface from its
    // top-left.
    PaintContext ctx{work.document, work.scale, ViewTransform{work.zoom, 0, 0}, settings,
                     work.calc};
    const ResultTypeNames names = ResultTypeNames::Current();

    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("svg"));
    writer.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    writer.writeAttribute(QStringLiteral("width"), QString::number(surface.width()));
    writer.writeAttribute(QStringLiteral("height"), QString::number(surface.height()));
    writer.writeAttribute(QStringLiteral("viewBox"),
                          QStringLiteral("0 0 %1 %2").arg(surface.width()).arg(surface.height()));
    writer.writeTextElement(QStringLiteral("title"), QStringLiteral("Tarnivo"));

    // Each element is drawn onto a generator of its own and its drawing set
    // into a group; the drawing state goes on from one to the next as in one
    // pass.
    std::unique_ptr<QPainter> lastPainter;
    // lastPainter is declared before last, so it is destroyed after the canvas that refers to it.
    std::unique_ptr<QPainterCanvas> last;
    for (std::uint32_t i = 0; i < work.document.count(); ++i) {
        QBuffer buffer;
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(surface);
        generator.setViewBox(QRect(QPoint(0, 0), surface));
        auto painter = std::make_unique<QPainter>(&generator);
        auto canvas = std::make_unique<QPainterCanvas>(*painter, surface.width(), surface.height());
        // The first element starts the pass; each later canvas takes over the state the previous
        // one ended with.
        if (last)
            canvas->TakeStateOf(*last);
        else
            StartPass(*canvas);
        DrawElement(*canvas, ctx, i);
        // Ending the painter flushes the generator's markup into buffer before it is read.
        painter->end();
        last = std::move(canvas);
        lastPainter = std::move(painter);

        writer.writeStartElement(QStringLiteral("g"));
        // Ids count from 1: element 0 becomes "element-1".
        writer.writeAttribute(QStringLiteral("id"), QStringLiteral("element-%1").arg(i + 1));
        const QString title = ElementTitle(work.document[i], names);
        if (!title.isEmpty())
            writer.writeTextElement(QStringLiteral("title"), XmlText(title));
        // On malformed markup, nothing has been written to file yet.
        if (!CopyDrawing(buffer.data(), writer))
            return false;
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    // The whole document is built in memory, and file receives it only when the writer reports no
    // error.
    return !writer.hasError() && file.Write(out.constData(), std::size_t(out.size()));
}
