/*
 * Walks an EMF byte stream record by record through libuemf and stops at the first record that
 * fails the size or safe check, has an unexpected type, or refers to an object handle never
 * created, storing the reason in problem. While walking it keeps a map of created objects by
 * handle, the current pen and brush styles and the current point, so that each drawing record can
 * be logged into drawn with its start point and the styles selected before it. The header must be
 * the first record and must count the buffer's bytes. After the loop an EOF record must have been
 * seen and the header's record count must match, and only then is safe set.
 */
#pragma once

#include <uemf.h>
#include <uemf_endian.h>
#include <uemf_safe.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <map>

// Reads an EMF file back through libuemf. Every record must pass the library's
// size check and its safe check, and the header must count the file's bytes and
// records; the records are then decoded into text:
//   records: one line each ("MoveTo 20 40", "CreatePen 1 geometric 4 0000ff",
//            "Select 1", "Ellipse 20 40 220 140", "EOF", …), with colours as
//            0x00BBGGRR in hex like the program's colours;
//   drawn:   the drawing as the recording canvas logs it, from the pen and
//            brush selected at each drawing record ("LineTo 0 0 10 10 pen
//            0000ff/4 brush ffffff/clear"), for comparison with a recording.
struct EmfReading {
    // Stays false unless every check passes; a failed reading still holds the records decoded up
    // to and including the failing one.
    bool safe = false;
    QString problem; // why it is not safe
    QStringList records;
    QStringList drawn;
    QStringList moves; // "x y" of every MOVETOEX
    // Copied from the header record as it stands.
    U_RECTL bounds{}, frame{};
    U_SIZEL device{}, millimetres{};
    std::uint32_t handles = 0;
};

namespace emf_reading {

// Red goes into the low byte and blue into the high byte, so pure red prints as "0000ff" and pure
// blue as "ff0000".
inline QString Hex(U_COLORREF c) {
    const unsigned value = c.Red | (c.Green << 8) | (c.Blue << 16);
    return QStringLiteral("%1").arg(value, 6, 16, QLatin1Char('0'));
}

inline QString Box(const U_RECTL& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

// One entry per created handle; pen tells whether selecting it replaces the current pen or the
// current brush.
struct Object {
    bool pen = false;
    QString style; // the canvas's "color/width" of a pen, "color/solid|clear" of a brush
};

} // namespace emf_reading

inline EmfReading ReadEmf(const QByteArray& bytes) {
    using namespace emf_reading;
    EmfReading r;
    const char* at = bytes.constData();
    const char* end = at + bytes.size();
    // Keyed by handle; creating again with a handle already present overwrites the entry.
    std::map<std::uint32_t, Object> objects;
    // The device context starts with the black pen and the white brush.
    QString pen = QStringLiteral("000000/1"), brush = QStringLiteral("ffffff/solid");
    // The current point is 0,0 until a MoveTo, and the line and Bézier records start from it.
    std::int32_t x = 0, y = 0;
    std::uint32_t count = 0;
    bool ended = false;
    // Stores the reason and returns a copy of the reading as it stands at that record.
    const auto fail = [&r](const QString& why) {
        r.problem = why;
        return r;
    };
    while (at < end) {
        std::uint32_t size = 0, type = 0;
        // Any record after the EOF record fails the reading, even a well-formed one.
        if (ended)
            return fail(QStringLiteral("records after EOF"));
        // The last argument says the record is in this machine's byte order
        // (little-endian, as EMF files are): its fields are read unswapped.
        if (!U_emf_record_sizeok(at, end, &size, &type, 1))
            return fail(QStringLiteral("record %1: size").arg(count));
        // Only reached once the size check has passed, so the safe check works within a record
        // already known to fit before end.
        if (!U_emf_record_safe(at))
            return fail(QStringLiteral("record %1 (type %2): not safe").arg(count).arg(type));
        // Everything below reads the header layout from the buffer's start, which is valid only
        // because the first record must be the header.
        if (count == 0 && type != U_EMR_HEADER)
            return fail(QStringLiteral("no header"));
        // Built before the switch, so a drawing record is logged with the pen and brush selected
        // before it; a select record does not affect its own line.
        const QString style = QStringLiteral(" pen %1 brush %2").arg(pen, brush);
        switch (type) {
        case U_EMR_HEADER: {
            const auto* h = reinterpret_cast<const U_EMRHEADER*>(at);
            // nBytes must equal the whole buffer, so trailing bytes or a cut file fail here.
            if (h->dSignature != U_ENHMETA_SIGNATURE || h->nBytes != std::uint32_t(bytes.size()))
                return fail(QStringLiteral("header signature or size"));
            r.bounds = h->rclBounds;
            r.frame = h->rclFrame;
            r.device = h->szlDevice;
            r.millimetres = h->szlMillimeters;
            r.handles = h->nHandles;
            r.records << QStringLiteral("Header ") + Box(h->rclBounds);
            break;
        }
        case U_EMR_CREATEPEN: {
            const auto* p = reinterpret_cast<const U_EMRCREATEPEN*>(at);
            // Pens are told apart only by the geometric style flag; the logged width is the x of
            // lopnWidth.
            const bool geometric = p->lopn.lopnStyle & U_PS_GEOMETRIC;
            r.records << QStringLiteral("CreatePen %1 %2 %3 %4")
                             .arg(p->ihPen)
                             .arg(geometric ? QStringLiteral("geometric")
                                            : QStringLiteral("cosmetic"))
                             .arg(p->lopn.lopnWidth.x)
                             .arg(Hex(p->lopn.lopnColor));
            // Pen style is "colour/width", for example "0000ff/4" for a red pen of width 4.
            objects[p->ihPen] = {
                true, QStringLiteral("%1/%2").arg(Hex(p->lopn.lopnColor)).arg(p->lopn.lopnWidth.x)};
            break;
        }
        case U_EMR_CREATEBRUSHINDIRECT: {
            const auto* b = reinterpret_cast<const U_EMRCREATEBRUSHINDIRECT*>(at);
            // A null-style brush is logged as "null" in records and as "clear" in drawn.
            const bool clear = b->lb.lbStyle == U_BS_NULL;
            r.records << QStringLiteral("CreateBrush %1 %2 %3")
                             .arg(b->ihBrush)
                             .arg(clear ? QStringLiteral("null") : QStringLiteral("solid"))
                             .arg(Hex(b->lb.lbColor));
            objects[b->ihBrush] = {false, QStringLiteral("%1/%2").arg(
                                              Hex(b->lb.lbColor), clear ? QStringLiteral("clear")
                                                                        : QStringLiteral("solid"))};
            break;
        }
        case U_EMR_EXTCREATEFONTINDIRECTW: {
            const auto* f = reinterpret_cast<const U_EMREXTCREATEFONTINDIRECTW*>(at);
            r.records << QStringLiteral("CreateFont %1 %2 %3")
                             .arg(f->ihFont)
                             .arg(f->elfw.elfLogFont.lfHeight)
                             .arg(f->elfw.elfLogFont.lfEscapement);
            // Fonts get an empty style, so selecting one later leaves the pen and brush unchanged.
            objects[f->ihFont] = {};
            break;
        }
        case U_EMR_SELECTOBJECT: {
            const std::uint32_t h = reinterpret_cast<const U_EMRSELECTOBJECT*>(at)->ihObject;
            // Printed in hex because stock objects carry the U_STOCK_OBJECT bit; selecting a stock
            // object leaves the tracked pen and brush as they are.
            r.records << QStringLiteral("Select %1").arg(h, 0, 16);
            if (h & U_STOCK_OBJECT)
                break;
            const auto found = objects.find(h);
            if (found == objects.end())
                return fail(QStringLiteral("select of an object not created: %1").arg(h));
            if (!found->second.style.isEmpty())
                (found->second.pen ? pen : brush) = found->second.style;
            break;
        }
        case U_EMR_DELETEOBJECT: {
            const std::uint32_t h = reinterpret_cast<const U_EMRDELETEOBJECT*>(at)->ihObject;
            r.records << QStringLiteral("Delete %1").arg(h);
            // erase returns 0 for a handle not in the map, so deleting a handle twice also fails.
            if (!objects.erase(h))
                return fail(QStringLiteral("delete of an object not created: %1").arg(h));
            break;
        }
        case U_EMR_MOVETOEX: {
            const U_POINTL p = reinterpret_cast<const U_EMRMOVETOEX*>(at)->ptl;
            r.records << QStringLiteral("MoveTo %1 %2").arg(p.x).arg(p.y);
            // Moves are kept apart from records so that tests can check the starting points alone.
            r.moves << QStringLiteral("%1 %2").arg(p.x).arg(p.y);
            x = p.x;
            y = p.y;
            break;
        }
        case U_EMR_LINETO: {
            const U_POINTL p = reinterpret_cast<const U_EMRLINETO*>(at)->ptl;
            r.records << QStringLiteral("LineTo %1 %2").arg(p.x).arg(p.y);
            // The drawn line runs from the current point to the target, for example "LineTo 0 0 10
            // 10" after a MoveTo to 0 0.
            r.drawn << QStringLiteral("LineTo %1 %2 %3 %4").arg(x).arg(y).arg(p.x).arg(p.y) + style;
            x = p.x;
            y = p.y;
            break;
        }
        case U_EMR_POLYBEZIERTO16:
        case U_EMR_POLYBEZIERTO: {
            QString points;
            // Starts at the current point, so the current point would stay put if the record had
            // no points.
            std::int32_t last[2] = {x, y};
            std::uint32_t n = 0;
            if (type == U_EMR_POLYBEZIERTO16) {
                const auto* b = reinterpret_cast<const U_EMRPOLYBEZIERTO16*>(at);
                n = b->cpts;
                for (std::uint32_t k = 0; k < n; ++k) {
                    points += QStringLiteral(" %1 %2").arg(b->apts[k].x).arg(b->apts[k].y);
                    last[0] = b->apts[k].x, last[1] = b->apts[k].y;
                }
            } else {
                const auto* b = reinterpret_cast<const U_EMRPOLYBEZIERTO*>(at);
                n = b->cptl;
                for (std::uint32_t k = 0; k < n; ++k) {
                    points += QStringLiteral(" %1 %2").arg(b->aptl[k].x).arg(b->aptl[k].y);
                    last[0] = b->aptl[k].x, last[1] = b->aptl[k].y;
                }
            }
            r.records << (type == U_EMR_POLYBEZIERTO16 ? QStringLiteral("BezierTo16")
                                                       : QStringLiteral("BezierTo")) +
                             points;
            // Only single cubic segments of three points are accepted; the check comes after the
            // records line so the offending record is still listed.
            if (n != 3)
                return fail(QStringLiteral("a Bézier of %1 points").arg(n));
            r.drawn << QStringLiteral("Bezier %1 %2").arg(x).arg(y) + points + style;
            // The current point moves on to the segment's end point.
            x = last[0];
            y = last[1];
            break;
        }
        case U_EMR_ELLIPSE:
        case U_EMR_RECTANGLE: {
            // Both record types are read through the ellipse layout, whose box follows the common
            // record header.
            const U_RECTL box = reinterpret_cast<const U_EMRELLIPSE*>(at)->rclBox;
            const QString name =
                type == U_EMR_ELLIPSE ? QStringLiteral("Ellipse") : QStringLiteral("Rectangle");
            r.records << name + QLatin1Char(' ') + Box(box);
            r.drawn << name + QLatin1Char(' ') + Box(box) + style;
            break;
        }
        case U_EMR_BEGINPATH:
            r.records << QStringLiteral("BeginPath");
            break;
        case U_EMR_ENDPATH:
            r.records << QStringLiteral("EndPath");
            break;
        case U_EMR_CLOSEFIGURE:
            r.records << QStringLiteral("CloseFigure");
            break;
        case U_EMR_FILLPATH:
            r.records << QStringLiteral("FillPath ") +
                             Box(reinterpret_cast<const U_EMRFILLPATH*>(at)->rclBounds);
            break;
        case U_EMR_SETTEXTCOLOR:
            r.records << QStringLiteral("TextColor ") +
                             Hex(reinterpret_cast<const U_EMRSETTEXTCOLOR*>(at)->crColor);
            break;
        case U_EMR_SETBKMODE:
            r.records << QStringLiteral("BkMode %1")
                             .arg(reinterpret_cast<const U_EMRSETBKMODE*>(at)->iMode);
            break;
        case U_EMR_EXTTEXTOUTW: {
            const auto* t = reinterpret_cast<const U_EMREXTTEXTOUTW*>(at);
            // The text's UTF-16 units lie at offString bytes from the start of the record, and
            // nChars of them are taken.
            const auto* units = reinterpret_cast<const char16_t*>(at + t->emrtext.offString);
            r.records << QStringLiteral("Text %1 %2 \"%3\"")
                             .arg(t->emrtext.ptlReference.x)
                             .arg(t->emrtext.ptlReference.y)
                             .arg(QString::fromUtf16(units, t->emrtext.nChars));
            break;
        }
        case U_EMR_EOF:
            r.records << QStringLiteral("EOF");
            // The EOF record's own size field must agree with the size the size check reported.
            if (reinterpret_cast<const U_EMREOF*>(at)->emr.nSize != size)
                return fail(QStringLiteral("end record size"));
            ended = true;
            break;
        default:
            return fail(QStringLiteral("unexpected record type %1").arg(type));
        }
        // Advances by the size the size check reported, which is never zero here, so the loop
        // always moves on.
        at += size;
        ++count;
    }
    // Also catches an empty buffer, where the loop never runs, so the header read below always has
    // a header behind it.
    if (!ended)
        return fail(QStringLiteral("no EOF"));
    const auto* header = reinterpret_cast<const U_EMRHEADER*>(bytes.constData());
    // For example, a header that counts 5 records while the walk found 6 fails here.
    if (header->nRecords != count)
        return fail(QStringLiteral("header counts %1 records, file has %2")
                        .arg(header->nRecords)
                        .arg(count));
    r.safe = true;
    return r;
}

// A file that cannot be opened gives a default reading: not safe and with no problem text.
inline EmfReading ReadEmfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ReadEmf(file.readAll());
}
