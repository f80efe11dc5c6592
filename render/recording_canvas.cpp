/*
 * Records the drawing calls as text: each call appends one line to calls_ with its name, its
 * integer coordinates and the style in effect. LineTo and PolyBezierTo also move position_, so the
 * next segment starts where the last one ended. Style reads the pen and brush state from the
 * Canvas base, so a recorded line shows what the call would have drawn with. TextExtent depends on
 * the font height alone, so layouts built on it come out the same everywhere. The Calls overload
 * that takes names filters the lines by their first word.
 */
#include "recording_canvas.h"

#include "core/rounding.h"

#include <algorithm>

namespace {

// Six hex digits, padded with zeros on the left: 0xFF gives "0000ff".
QString Hex(TColor c) {
    return QStringLiteral("%1").arg(c, 6, 16, QLatin1Char('0'));
}

// A negative height counts as its magnitude, so -15 and 15 both give 15.
std::int32_t PixelHeight(const CanvasFont& font) {
    if (font.height == 0)
        return 13;
    return font.height < 0 ? -font.height : font.height;
}

} // namespace

QString RecordingCanvas::Style() const {
    return QStringLiteral("pen %1/%2 brush %3/%4")
        .arg(Hex(PenColor()))
        .arg(PenWidth())
        .arg(Hex(BrushColor()))
        .arg(Brush() == BrushStyle::Clear ? QStringLiteral("clear") : QStringLiteral("solid"));
}

void RecordingCanvas::LineTo(std::int32_t x, std::int32_t y) {
    // Both ends of the segment are recorded, so each line can be checked on its own without
    // replaying earlier calls.
    calls_ << QStringLiteral("LineTo %1 %2 %3 %4 %5")
                  .arg(position_.x)
                  .arg(position_.y)
                  .arg(x)
                  .arg(y)
                  .arg(Style());
    position_ = {x, y};
}

void RecordingCanvas::PolyBezierTo(std::span<const CanvasPoint, 3> p) {
    calls_ << QStringLiteral("Bezier %1 %2 %3 %4 %5 %6 %7 %8 %9")
                  .arg(position_.x)
                  .arg(position_.y)
                  .arg(p[0].x)
                  .arg(p[0].y)
                  .arg(p[1].x)
                  .arg(p[1].y)
                  .arg(p[2].x)
                  .arg(p[2].y)
                  .arg(Style());
    // The last control point is where the curve ends, and it becomes the start of the next
    // segment.
    position_ = p[2];
}

void RecordingCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                std::int32_t y2) {
    calls_
        << QStringLiteral("Rectangle %1 %2 %3 %4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(Style());
}

void RecordingCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    calls_ << QStringLiteral("Ellipse %1 %2 %3 %4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(Style());
}

void RecordingCanvas::FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    // Only the brush colour is recorded; the pen and the brush style are not part of the line.
    calls_ << QStringLiteral("FillRect %1 %2 %3 %4 %5")
                  .arg(x1)
                  .arg(y1)
                  .arg(x2)
                  .arg(y2)
                  .arg(Hex(BrushColor()));
}

void RecordingCanvas::FillPath(std::span<const CanvasPoint> points) {
    QString line = QStringLiteral("FillPath");
    for (const CanvasPoint& p : points)
        line += QStringLiteral(" %1 %2").arg(p.x).arg(p.y);
    // An empty point span still records a line: "FillPath fill" followed by the colour.
    calls_ << line + QStringLiteral(" fill %1").arg(Hex(BrushColor()));
}

void RecordingCanvas::TextOut(std::int32_t x, std::int32_t y, QStringView text) {
    const CanvasFont& f = Font();
    // "/bold" and "/italic" are appended only when set, so a plain font ends at its escapement:
    // face Sans, height -13 and escapement 0 give "font Sans/-13/0".
    calls_ << QStringLiteral("Text %1 %2 \"%3\" font %4/%5/%6%7%8 colour %9")
                  .arg(x)
                  .arg(y)
                  .arg(text.toString())
                  .arg(f.face)
                  .arg(f.height)
                  .arg(f.escapement)
                  .arg(f.bold ? QStringLiteral("/bold") : QString())
                  .arg(f.italic ? QStringLiteral("/italic") : QString())
                  .arg(Hex(TextColor()));
}

QSize RecordingCanvas::TextExtent(QStringView text) {
    const std::int32_t h = PixelHeight(Font());
    // Half the pixel height per code unit: height 14 gives 7, so "abc" measures 21 × 14. For
    // height 1 the half is 0.5, and the max lifts the width to at least 1.
    const std::int32_t charWidth = std::max(1, RoundHalfEven(h / 2.0L));
    return QSize(static_cast<int>(text.size()) * charWidth, h);
}

QStringList RecordingCanvas::Calls(const QStringList& names) const {
    QStringList out;
    for (const QString& call : calls_) {
        // The name is the text before the first space; a line with no space is its own name.
        // Matching is exact and case-sensitive, and the recorded order is kept.
        const QString name = call.section(QLatin1Char(' '), 0, 0);
        if (names.contains(name))
            out << call;
    }
    return out;
}
