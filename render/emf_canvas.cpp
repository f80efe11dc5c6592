/*
 * Records drawing calls as enhanced-metafile records built by libuemf. Each call is kept in order
 * in a list of heap records. Before a record that draws, the pen, brush or font object it needs is
 * created and selected, and an object is only made again when its key has changed. Every drawing
 * call grows a running bounding box. Finish writes the header from that box, then every record and
 * the end record, and copies out the bytes. A record that cannot be built sets failed_, and from
 * then on object selection stops and Finish returns empty bytes.
 */
#include "emf_canvas.h"

#include "qpainter_canvas.h"

#include <uemf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

// There are 25.4 mm to the inch and 96 pixels to the inch, so one pixel is about 26.46 hundredths
// of a millimetre.
constexpr double kHundredthsOfMmPerPixel = 2540.0 / 96;

// TColor holds red in its lowest byte, green in the next and blue in the third. The top byte is
// dropped.
U_COLORREF ColorOf(TColor c) {
    return colorref3_set(static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                         static_cast<uint8_t>((c >> 16) & 0xFF));
}

U_POINTL PointOf(std::int32_t x, std::int32_t y) {
    return U_POINTL{x, y};
}

U_RECTL RectOf(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    return U_RECTL{x1, y1, x2, y2};
}

// Boxes are kept in 64 bits, so a margin cannot overflow them. The header's 32-bit fields take
// them clamped.
std::int32_t Clamped(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The bounding box of points, inclusive.
template <typename Points> U_RECTL BoundsOf(const Points& points) {
    // The box starts from the first point, so points must not be empty. Both callers pass at least
    // one point.
    std::int32_t left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const auto& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return RectOf(left, top, right, bottom);
}

// Whether a coordinate fits the 16-bit point records.
bool Fits16(std::int32_t v) {
    return v >= std::numeric_limits<std::int16_t>::min() &&
           v <= std::numeric_limits<std::int16_t>::max();
}

} // namespace

struct EmfCanvas::HandleTable {
    EMFHANDLES* table = nullptr;
    ~HandleTable() {
        if (table)
            emf_htable_free(&table);
    }
};

EmfCanvas::EmfCanvas() : handles_(std::make_unique<HandleTable>()) {
    // When the table cannot be made, the canvas is failed from the start: no object is ever
    // selected, and Finish returns empty bytes.
    if (emf_htable_create(128, 128, &handles_->table) != 0) {
        handles_->table = nullptr;
        failed_ = true;
    }
}

// Frees records that were never handed to libuemf. Finish sets each record it handles to null, and
// freeing null does nothing.
EmfCanvas::~EmfCanvas() {
    for (char* record : records_)
        std::free(record);
}

// A null record from a libuemf builder marks the whole recording as failed rather than leaving a
// gap in it.
void EmfCanvas::Append(char* record) {
    if (!record) {
        failed_ = true;
        return;
    }
    records_.push_back(record);
}

// The width is at least one pixel: width 1 gives 0 and width 5 gives 2.
std::int64_t EmfCanvas::HalfPen() const {
    return std::max(PenWidth(), 1) / 2;
}

// Orders the corners, grows the box by the margin on every side and merges it into the box of
// everything drawn so far.
void EmfCanvas::Include(Box box, std::int64_t margin) {
    const Box grown{std::min(box.left, box.right) - margin, std::min(box.top, box.bottom) - margin,
                    std::max(box.left, box.right) + margin, std::max(box.top, box.bottom) + margin};
    if (!bounds_) {
        bounds_ = grown;
        return;
    }
    bounds_->left = std::min(bounds_->left, grown.left);
    bounds_->top = std::min(bounds_->top, grown.top);
    bounds_->right = std::max(bounds_->right, grown.right);
    bounds_->bottom = std::max(bounds_->bottom, grown.bottom);
}

// The new object is created and selected before the old one is deleted, so a selected object is
// never deleted.
void EmfCanvas::Replace(std::optional<std::uint32_t>& slot, std::uint32_t handle, char* creation) {
    Append(creation);
    Append(selectobject_set(handle, handles_->table));
    if (slot) {
        std::uint32_t old = *slot;
        Append(deleteobject_set(&old, handles_->table));
    }
    slot = handle;
}

// A pen wider than one pixel is geometric, as the platform makes it: other
// programs draw pens without that flag one pixel wide.
void EmfCanvas::SelectPen() {
    // Widths below 1 count as 1, the same as in HalfPen.
    const PenKey wanted{PenColor(), std::max(PenWidth(), 1)};
    // pen_ holds what the metafile has selected. When it already matches, no record is written.
    if (failed_ || pen_ == wanted)
        return;
    // Width 3 gives a solid geometric pen. Width 1 gives a plain solid pen.
    const std::uint32_t style = U_PS_SOLID | (wanted.width > 1 ? U_PS_GEOMETRIC : 0);
    const U_LOGPEN logpen = logpen_set(style, U_POINT{wanted.width, 0}, ColorOf(wanted.color));
    std::uint32_t handle = 0;
    char* creation = createpen_set(&handle, handles_->table, logpen);
    Replace(penHandle_, handle, creation);
    pen_ = wanted;
}

void EmfCanvas::SelectBrush(TColor color, BrushStyle style) {
    const BrushKey wanted{color, style};
    if (failed_ || brush_ == wanted)
        return;
    // Clear becomes a null brush, and any other style becomes solid.
    const U_LOGBRUSH logbrush = style == BrushStyle::Clear
                                    ? logbrush_set(U_BS_NULL, ColorOf(color), 0)
                                    : logbrush_set(U_BS_SOLID, ColorOf(color), 0);
    std::uint32_t handle = 0;
    char* creation = createbrushindirect_set(&handle, handles_->table, logbrush);
    Replace(brushHandle_, handle, creation);
    brush_ = wanted;
}

void EmfCanvas::SelectFont() {
    if (failed_)
        return;
    // The font and the text colour are compared on their own, so only the part that changed is
    // recorded.
    if (font_ != Font()) {
        const CanvasFont& f = Font();
        std::uint16_t face[U_LF_FACESIZE] = {};
        // The face is cut one unit short, which leaves the zeroed array's last unit as the
        // terminator. Each UTF-16 unit takes two bytes.
        const qsizetype length = std::min<qsizetype>(f.face.size(), U_LF_FACESIZE - 1);
        std::memcpy(face, f.face.utf16(), static_cast<std::size_t>(length) * 2);
        const U_LOGFONT logfont =
            logfont_set(f.height, 0, f.escapement, f.escapement, f.bold ? U_FW_BOLD : U_FW_NORMAL,
                        f.italic, f.underline, f.strikeout, U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS,
                        U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH, face);
        std::uint32_t handle = 0;
        char* creation = extcreatefontindirectw_set(
            &handle, handles_->table, reinterpret_cast<const char*>(&logfont), nullptr);
        Replace(fontHandle_, handle, creation);
        font_ = f;
    }
    if (textColor_ != TextColor()) {
        Append(U_EMRSETTEXTCOLOR_set(ColorOf(TextColor())));
        textColor_ = TextColor();
    }
    // The transparent background mode is written once, before the first text, and is never changed
    // back.
    if (!transparentText_) {
        Append(U_EMRSETBKMODE_set(U_TRANSPARENT));
        transparentText_ = true;
    }
}

void EmfCanvas::MoveTo(std::int32_t x, std::int32_t y) {
    // A move draws nothing, so the bounds do not grow. The base keeps the position that lines and
    // curves start from.
    Canvas::MoveTo(x, y);
    Append(U_EMRMOVETOEX_set(PointOf(x, y)));
}

void EmfCanvas::LineTo(std::int32_t x, std::int32_t y) {
    SelectPen();
    Append(U_EMRLINETO_set(PointOf(x, y)));
    // The segment from the current position, widened by half the pen.
    Include({position_.x, position_.y, x, y}, HalfPen());
    position_ = {x, y};
}

void EmfCanvas::PolyBezierTo(std::span<const CanvasPoint, 3> p) {
    SelectPen();
    // The bounds include the current position, because the curve starts there.
    const CanvasPoint hull[] = {position_, p[0], p[1], p[2]};
    const U_RECTL bounds = BoundsOf(hull);
    // The 16-bit record is used only when every point fits, the start point included. A single
    // coordinate of 40000 moves the whole curve to 32-bit points.
    if (std::all_of(std::begin(hull), std::end(hull),
                    [](const CanvasPoint& q) { return Fits16(q.x) && Fits16(q.y); })) {
        U_POINT16 points[3];
        for (int k = 0; k < 3; ++k)
            points[k] = U_POINT16{static_cast<int16_t>(p[k].x), static_cast<int16_t>(p[k].y)};
        Append(U_EMRPOLYBEZIERTO16_set(bounds, 3, points));
    } else {
        U_POINTL points[3];
        for (int k = 0; k < 3; ++k)
            points[k] = PointOf(p[k].x, p[k].y);
        Append(U_EMRPOLYBEZIERTO_set(bounds, 3, points));
    }
    Include({bounds.left, bounds.top, bounds.right, bounds.bottom}, HalfPen());
    position_ = p[2];
}

void EmfCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    SelectPen();
    // Both shapes are outlined with the pen and filled with the canvas's current brush.
    SelectBrush(BrushColor(), Brush());
    Append(U_EMRRECTANGLE_set(RectOf(x1, y1, x2, y2)));
    Include({x1, y1, x2, y2}, HalfPen());
}

void EmfCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    SelectPen();
    SelectBrush(BrushColor(), Brush());
    Append(U_EMRELLIPSE_set(RectOf(x1, y1, x2, y2)));
    Include({x1, y1, x2, y2}, HalfPen());
}

// The box left … right − 1, top … bottom − 1 filled as a path.
void EmfCanvas::FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    // FillRect(10, 10, 20, 15) fills columns 10 to 19 and rows 10 to 14, and a box of zero width
    // or height fills nothing.
    const std::int32_t left = std::min(x1, x2), right = std::max(x1, x2) - 1;
    const std::int32_t top = std::min(y1, y2), bottom = std::max(y1, y2) - 1;
    if (right < left || bottom < top)
        return;
    const CanvasPoint corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    FillPath(corners);
}

// A closed path filled with the brush, outlined by nothing: the path's
// figure is a move and lines, as the platform records a path's drawing.
void EmfCanvas::FillPath(std::span<const CanvasPoint> points) {
    if (points.empty())
        return;
    // The fill is always solid, whatever style the canvas brush has.
    SelectBrush(BrushColor(), BrushStyle::Solid);
    // The path's own move would replace the recorded position, so the canvas position is saved
    // here and restored at the end.
    const CanvasPoint saved = position_;
    Append(U_EMRBEGINPATH_set());
    Append(U_EMRMOVETOEX_set(PointOf(points[0].x, points[0].y)));
    for (const CanvasPoint& p : points.subspan(1))
        Append(U_EMRLINETO_set(PointOf(p.x, p.y)));
    Append(U_EMRCLOSEFIGURE_set());
    Append(U_EMRENDPATH_set());
    const U_RECTL bounds = BoundsOf(points);
    Append(U_EMRFILLPATH_set(bounds));
    // The margin is 0 because the fill has no outline.
    Include({bounds.left, bounds.top, bounds.right, bounds.bottom}, 0);
    // The path's moves are not the canvas's: its position stays.
    Append(U_EMRMOVETOEX_set(PointOf(saved.x, saved.y)));
}

void EmfCanvas::TextOut(std::int32_t x, std::int32_t y, QStringView text) {
    // Empty text writes no record and selects no font.
    if (text.isEmpty())
        return;
    SelectFont();
    // Building the font record may just have failed.
    if (failed_)
        return;
    // Advances from the same measure the screen uses, as the platform stores
    // them with the text.
    const std::function<QSize(QStringView)> measure = CanvasTextMeasure(Font());
    std::vector<std::uint32_t> advances(static_cast<std::size_t>(text.size()));
    std::int32_t before = 0;
    // Each advance is the growth of the prefix width: if "ab" measures 7 and "abc" 12, then c
    // advances 5. A width that shrinks gives 0.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::int32_t upTo = measure(text.first(i + 1)).width();
        advances[static_cast<std::size_t>(i)] =
            static_cast<std::uint32_t>(std::max(upTo - before, 0));
        before = upTo;
    }
    std::vector<std::uint16_t> units(text.utf16(), text.utf16() + text.size());
    char* body = emrtext_set(PointOf(x, y), static_cast<U_NUM_STR>(text.size()), 2, units.data(),
                             U_ETO_NONE, U_RCL_DEF, advances.data());
    if (!body) {
        failed_ = true;
        return;
    }
    Append(U_EMREXTTEXTOUTW_set(U_RCL_DEF, U_GM_COMPATIBLE, 1.0f, 1.0f,
                                reinterpret_cast<PU_EMRTEXT>(body)));
    std::free(body);
    // The text's box, turned with the font about its top-left corner.
    const QSize extent = measure(text);
    // Escapement is in tenths of a degree, so 900 turns the box by 90°.
    const double turn = Font().escapement / 10.0 * std::numbers::pi / 180;
    const double c = std::cos(turn), s = std::sin(turn);
    // The four corners of the box turned by the escapement. The sine is negated for y because the
    // y axis points down.
    const double xs[] = {0, extent.width() * c, extent.width() * c + extent.height() * s,
                         extent.height() * s};
    const double ys[] = {0, -extent.width() * s, -extent.width() * s + extent.height() * c,
                         extent.height() * c};
    Include({x + static_cast<std::int64_t>(std::floor(*std::min_element(xs, xs + 4))),
             y + static_cast<std::int64_t>(std::floor(*std::min_element(ys, ys + 4))),
             x + static_cast<std::int64_t>(std::ceil(*std::max_element(xs, xs + 4))),
             y + static_cast<std::int64_t>(std::ceil(*std::max_element(ys, ys + 4)))},
            0);
}

QSize EmfCanvas::TextExtent(QStringView text) {
    return CanvasTextMeasure(Font())(text);
}

QByteArray EmfCanvas::Finish() {
    // A second call returns empty bytes and writes nothing.
    if (finished_)
        return {};
    finished_ = true;
    // The objects are given back before the end: the stock ones selected, ours
    // deleted.
    for (auto [slot, stock] :
         {std::pair{&penHandle_, U_BLACK_PEN}, std::pair{&brushHandle_, U_WHITE_BRUSH},
          std::pair{&fontHandle_, U_SYSTEM_FONT}}) {
        // A slot that was never used is skipped. After a failure nothing more is written.
        if (!*slot || failed_)
            continue;
        Append(selectobject_set(stock, handles_->table));
        std::uint32_t handle = **slot;
        Append(deleteobject_set(&handle, handles_->table));
        slot->reset();
    }
    if (failed_)
        return {};
    // Nothing drawn: the empty box the platform writes.
    U_RECTL bounds = RectOf(0, 0, -1, -1);
    U_RECTL frame = bounds;
    if (bounds_) {
        bounds = RectOf(Clamped(bounds_->left), Clamped(bounds_->top), Clamped(bounds_->right),
                        Clamped(bounds_->bottom));
        const auto mm = [](std::int32_t v) {
            // 100 pixels become llround(100 × 26.458…) = 2646 hundredths of a millimetre.
            return Clamped(std::llround(v * kHundredthsOfMmPerPixel));
        };
        frame = RectOf(mm(bounds.left), mm(bounds.top), mm(bounds.right), mm(bounds.bottom));
    }
    const U_SIZEL device{kDeviceWidth, kDeviceHeight};
    // Whole millimetres, as the platform reports the screen's size.
    const U_SIZEL millimetres{static_cast<std::int32_t>(std::lround(kDeviceWidth * 25.4 / 96)),
                              static_cast<std::int32_t>(std::lround(kDeviceHeight * 25.4 / 96))};
    char* header = U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, device, millimetres, 0);

    // libuemf writes through a file of its own when it finishes; the bytes are
    // taken from its buffer instead, so that the caller decides where and how
    // they are stored.
    EMFTRACK* track = nullptr;
    // If the header could not be built or the tracker could not be started, the header is freed
    // and nothing is returned.
    if (!header || emf_start("/dev/null", 1 << 16, 1 << 16, &track) != 0) {
        std::free(header);
        return {};
    }
    // Once an append fails, complete stays false. Records libuemf accepted are its to free, and
    // the rest are freed here.
    bool complete = emf_append(reinterpret_cast<U_ENHMETARECORD*>(header), track, 1) == 0;
    if (!complete)
        std::free(header);
    for (char*& record : records_) {
        complete =
            complete && emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), track, 1) == 0;
        if (!complete)
            std::free(record);
        // Every pointer is set to null, so the destructor does not free it a second time.
        record = nullptr;
    }
    records_.clear();
    // The end record is built from the tracker's state. If it cannot be built, the bytes are
    // dropped.
    char* end = U_EMREOF_set(0, nullptr, track);
    complete =
        complete && end && emf_append(reinterpret_cast<U_ENHMETARECORD*>(end), track, 1) == 0;
    if (!complete && end)
        std::free(end);
    complete = complete && emf_finish(track, handles_->table) == 0;
    QByteArray bytes;
    // The bytes are copied out of libuemf's buffer before emf_free releases it.
    if (complete)
        bytes = QByteArray(track->buf, static_cast<qsizetype>(track->used));
    emf_free(&track);
    return bytes;
}
