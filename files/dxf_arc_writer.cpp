#include "dxf_arc_writer.h"

#include "general_number.h"

#include "core/prompts.h"
#include "core/safe_file.h"
#include "i18n/message_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kHeader =
    " 0\r\nSECTION\r\n  2\r\nTABLES\r\n"
    " 0\r\nTABLE\r\n 2\r\nLTYPE\r\n70\r\n1\r\n"
    "0\r\nLTYPE\r\n2\r\nAUSGEZOGEN\r\n70\r\n0\r\n"
    "3\r\nAusgezogenen Linie\r\n72\r\n65\r\n73\r\n0\r\n40\r\n0.0\r\n"
    "0\r\nENDTAB\r\n"
    " 0\r\nTABLE\r\n 2\r\nLAYER\r\n70\r\n1\r\n"
    "0\r\nLAYER\r\n2\r\n0\r\n70\r\n0\r\n62\r\n7\r\n6\r\nAUSGEZOGEN\r\n"
    " 0\r\nENDTAB\r\n 0\r\nENDSEC\r\n"
    " 0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
constexpr std::string_view kPolyline = "0\r\nPOLYLINE\r\n8\r\n0\r\n66\r\n1\r\n";
constexpr std::string_view kSeqend = "0\r\nSEQEND\r\n";
constexpr std::string_view kTrailer = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

DxfPoint ToDxf(double x, double y) {
    return {x / 72, -(y / 72)};
}

double Distance(DxfPoint p, DxfPoint q) {
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool IsFinite(DxfPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

DxfPoint Plus(DxfPoint a, double f, DxfPoint b, DxfPoint c) { // a + f·(b − c)
    return {a.x + f * (b.x - c.x), a.y + f * (b.y - c.y)};
}

// Sine and cosine of the angles every ellipse is cut at: k × 22.5° for the
// ends of its 16 pieces, 11.25° less for their middles. The same for every
// ellipse, so worked out once.
struct Turn {
    double sin, cos;
};
struct EllipseTurns {
    Turn ends[17];
    Turn middles[17]; // from 1 on
    static const EllipseTurns& Get() {
        static const EllipseTurns turns = [] {
            EllipseTurns t{};
            constexpr double step = std::numbers::pi / 8; // 22.5°
            for (int k = 0; k <= 16; ++k) {
                t.ends[k] = {std::sin(k * step), std::cos(k * step)};
                const double middle = k * step - std::numbers::pi / 16;
                t.middles[k] = {std::sin(middle), std::cos(middle)};
            }
            return t;
        }();
        return turns;
    }
};

// The weights (1 − t)³, 3t(1 − t)², 3t²(1 − t), t³ of the four points of a
// cubic Bézier curve at one t.
struct BezierWeights {
    double w0, w1, w2, w3;
    explicit BezierWeights(double t) {
        const double s = 1 - t;
        w0 = s * s * s;
        w1 = 3 * t * s * s;
        w2 = 3 * t * t * s;
        w3 = t * t * t;
    }
};

// The text being written, in a block kept ahead of the writing so that each
// vertex goes in with moves of fixed size.
class DxfText {
public:
    // Room for bytes more at the end; write there, then call Wrote.
    char* Room(qsizetype bytes) {
        if (bytes_.size() - used_ < bytes)
            bytes_.resize(std::max(2 * bytes_.size(), used_ + bytes)); // not filled
        return bytes_.data() + used_;
    }
    void Wrote(const char* end) { used_ = end - bytes_.constData(); }
    // The start of the text; valid until the next Room.
    char* Begin() { return bytes_.data(); }
    void Add(std::string_view text) {
        char* at = Room(static_cast<qsizetype>(text.size()));
        std::memcpy(at, text.data(), text.size());
        Wrote(at + text.size());
    }
    QByteArray Take() {
        bytes_.truncate(used_);
        return std::move(bytes_);
    }

private:
    QByteArray bytes_;
    qsizetype used_ = 0;
};

// The polyline state of one export and the text written so far.
class DxfArcWriter {
public:
    DxfArcWriter(std::int32_t divide, ArcCandidateSearch search)
        : divide_(divide), search_(search) {
        // The same parameters cut every curve: 0, then the middle and the end
        // of part i, (i − 0.5) ÷ n and i ÷ n, for i = 1 … n.
        weights_.emplace_back(0.0);
        for (std::int32_t i = 1; i <= divide; ++i) {
            weights_.emplace_back((i - 0.5) / divide);
            weights_.emplace_back(double(i) / divide);
        }
    }

    QByteArray Write(const TDocument& document);

private:
    void WriteLineWork(const Telemente& e);
    void WriteEllipse(const Telemente& e);
    void WriteBezier(DxfPoint p0, DxfPoint p1, DxfPoint p2, DxfPoint p3);
    bool WriteArc(DxfPoint a, DxfPoint m, DxfPoint e);
    // Segments are worked out first and written as text in batches: without
    // text between them, the processor overlaps the long chains of divisions,
    // roots and angles of neighbouring arcs.
    void WriteSegment(DxfPoint s, DxfPoint e, double bulge) {
        pending_[pendingCount_++] = {s, e, bulge};
        if (pendingCount_ == kBatch)
            WritePending();
    }
    void WritePending();
    void WriteSegmentText(DxfPoint s, DxfPoint e, double bulge);

    std::int32_t divide_;
    ArcCandidateSearch search_;
    std::vector<BezierWeights> weights_;
    struct Segment {
        DxfPoint s, e;
        double bulge;
    };
    static constexpr int kBatch = 64;
    Segment pending_[kBatch];
    int pendingCount_ = 0;
    DxfText out_;
    bool polylineOpen_ = false;
    // The end of the last segment and where its coordinates stand in the
    // text: the next segment usually starts there, and copies them.
    DxfPoint lastEnd_{0, 0};
    struct Span {
        qsizetype at;
        qsizetype size;
    };
    Span lastX_{0, 0}, lastY_{0, 0};
};

QByteArray DxfArcWriter::Write(const TDocument& document) {
    // Room for what the elements will write, about 90 bytes a vertex.
    const qsizetype parts = std::max(divide_, 0);
    qsizetype vertices = 0;
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        const std::int32_t typ = document[i].typ;
        vertices += typ == elLine                               ? 2
                    : typ == elQuadCurve || typ == elCubicCurve ? 2 * parts
                    : typ == elCircle                           ? 32 * parts
                                                                : 0;
    }
    out_.Room(static_cast<qsizetype>(kHeader.size() + kTrailer.size()) + vertices * 96);
    out_.Add(kHeader);
    for (std::uint32_t i = 0; i < document.count(); ++i)
        WriteLineWork(document[i]);
    for (std::uint32_t i = 0; i < document.count(); ++i)
        if (document[i].typ == elCircle)
            WriteEllipse(document[i]);
    WritePending();
    if (polylineOpen_)
        out_.Add(kSeqend);
    out_.Add(kTrailer);
    return out_.Take();
}

void DxfArcWriter::WriteLineWork(const Telemente& e) {
    const DxfPoint p1 = ToDxf(e.x1, e.y1);
    const DxfPoint p2 = ToDxf(e.x2, e.y2);
    const DxfPoint p3 = ToDxf(e.x3, e.y3);
    const DxfPoint p4 = ToDxf(e.x4, e.y4);
    switch (e.typ) {
    case elLine:
        WriteSegment(p1, p2, 0);
        break;
    case elQuadCurve:
        WriteBezier(p1, Plus(p1, 2.0 / 3.0, p3, p1), Plus(p3, 1.0 / 3.0, p2, p3), p2);
        break;
    case elCubicCurve:
        WriteBezier(p1, p3, p4, p2);
        break;
    default:
        break;
    }
}

// The ellipse in the box of the element's corners, along its axis through
// the middles of the left and right edges: 16 quadratic pieces, each raised
// to a cubic, starting at the middle of the edge through the first corner.
// A box of no width has an axis of no direction; it is taken as pointing
// right, so the ellipse collapses onto its vertical middle line the way one
// of no height collapses onto its horizontal one.
void DxfArcWriter::WriteEllipse(const Telemente& e) {
    const DxfPoint c1 = ToDxf(e.x1, e.y1);
    const DxfPoint c2 = ToDxf(e.x2, e.y2);
    const double ym = c1.y + (c2.y - c1.y) / 2;
    const double xm = c1.x + (c2.x - c1.x) / 2;
    const DxfPoint s{c1.x, ym};
    const DxfPoint t{c2.x, ym};
    const DxfPoint centre{xm, ym};
    const double a = Distance(centre, s);
    const double axisLength = Distance(s, t);
    double b = c1.y - ym;
    double phi = std::numbers::pi / 2;
    if (axisLength != 0) {
        b = ((xm - s.x) * (s.y - t.y) + (c1.y - s.y) * (t.x - s.x)) / axisLength;
        phi = std::atan2(centre.x - s.x, centre.y - s.y);
    }
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const auto at = [&](const Turn& theta, double f) {
        const double along = f * a * theta.sin;
        const double across = f * b * theta.cos;
        return DxfPoint{centre.x + sinPhi * along - cosPhi * across,
                        centre.y + cosPhi * along + sinPhi * across};
    };
    const EllipseTurns& turns = EllipseTurns::Get();
    DxfPoint previous = at(turns.ends[0], 1);
    for (int k = 1; k <= 16; ++k) {
        const DxfPoint q = at(turns.ends[k], 1);
        // The middle of the piece, pushed outwards by 2 %.
        const DxfPoint control = at(turns.middles[k], 1.02);
        WriteBezier(previous, Plus(previous, 2.0 / 3.0, control, previous),
                    Plus(control, 1.0 / 3.0, q, control), q);
        previous = q;
    }
}

void DxfArcWriter::WriteBezier(DxfPoint p0, DxfPoint p1, DxfPoint p2, DxfPoint p3) {
    const auto point = [&](const BezierWeights& w) {
        return DxfPoint{w.w0 * p0.x + w.w1 * p1.x + w.w2 * p2.x + w.w3 * p3.x,
                        w.w0 * p0.y + w.w1 * p1.y + w.w2 * p2.y + w.w3 * p3.y};
    };
    // Each part starts at B((i − 1) ÷ n), the very point the last one ended at.
    DxfPoint a = point(weights_.front());
    for (std::size_t i = 1; i < weights_.size(); i += 2) {
        const DxfPoint m = point(weights_[i]);
        const DxfPoint e = point(weights_[i + 1]);
        if (!WriteArc(a, m, e))
            WriteSegment(a, e, 0);
        a = e;
    }
}

// The arc from a to e through the candidate nearest m; false when the three
// points are too close to a line for a circle.
bool DxfArcWriter::WriteArc(DxfPoint a, DxfPoint m, DxfPoint e) {
    if (!IsFinite(a) || !IsFinite(m) || !IsFinite(e))
        return false;
    const ArcChord chord = MakeArcChord(a, m, e);
    const DxfPoint q = ArcCandidateAt(chord, CandidateStep(search_(chord)));
    const double d = a.x * q.y + q.x * e.y + e.x * a.y - a.x * e.y - q.x * a.y - e.x * q.y;
    if (!(std::fabs(d) > 1e-8))
        return false;
    // The centre relative to a, where the differences keep their digits.
    const double bx = q.x - a.x, by = q.y - a.y;
    const double cx = e.x - a.x, cy = e.y - a.y;
    const double inverse = 1 / (2 * (bx * cy - by * cx));
    const double bb = bx * bx + by * by;
    const double cc = cx * cx + cy * cy;
    const DxfPoint centre{a.x + (cy * bb - by * cc) * inverse, a.y + (bx * cc - cx * bb) * inverse};
    // |E − A| ÷ 2R is the sine of the angle at Q (the chord's inscribed
    // angle), |(Q − A) × (E − A)| ÷ (|Q − A|·|E − Q|): from the differences
    // alone, without the centre's rounding. Rounding may put it a hair above 1.
    const double dx = cx - bx, dy = cy - by;
    const double halfChordSine =
        std::min(1.0, std::fabs(bx * cy - by * cx) / std::sqrt(bb * (dx * dx + dy * dy)));
    const double magnitude = std::tan(std::asin(halfChordSine) / 2);
    const double bulge = ShortArcRunsCounterClockwise(a, e, centre) ? magnitude : -magnitude;
    if (!std::isfinite(bulge))
        return false;
    WriteSegment(a, e, bulge);
    return true;
}

// The text of numbers goes straight into the file's text, and a number
// written twice is copied from where it stands, kNumberMove bytes at a time
// (more than the longest number); only its own characters count.
constexpr qsizetype kNumberMove = 24;
constexpr std::string_view kVertex = "0\r\nVERTEX\r\n8\r\n0\r\n10\r\n";
constexpr std::string_view kY = "\r\n20\r\n";
constexpr std::string_view kBulge = "\r\n42\r\n";
constexpr std::string_view kEnd = "\r\n";
constexpr qsizetype kVertexRoom = static_cast<qsizetype>(
    kVertex.size() + kY.size() + kBulge.size() + kEnd.size() + 3 * kGeneralNumberSize);

char* Put(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

void DxfArcWriter::WritePending() {
    for (int i = 0; i < pendingCount_; ++i)
        WriteSegmentText(pending_[i].s, pending_[i].e, pending_[i].bulge);
    pendingCount_ = 0;
}

// The only place entities are written. A segment that does not start where
// the last one ended begins a new polyline. Points that are not numbers (from
// a damaged element) are left out rather than written as such.
void DxfArcWriter::WriteSegmentText(DxfPoint s, DxfPoint e, double bulge) {
    if (!IsFinite(s) || !IsFinite(e))
        return;
    const bool joins = polylineOpen_ && s == lastEnd_;
    if (polylineOpen_ && !joins)
        out_.Add(kSeqend);
    if (!joins)
        out_.Add(kPolyline);
    polylineOpen_ = true;
    char* p = out_.Room(2 * kVertexRoom);
    char* const text = out_.Begin();
    const auto copy = [&](Span span) {
        std::memcpy(p, text + span.at, kNumberMove);
        p += span.size;
    };
    const auto number = [&](double value) {
        const Span span{p - text, WriteGeneralNumber(p, value) - p};
        p += span.size;
        return span;
    };
    p = Put(p, kVertex);
    if (joins) {
        copy(lastX_);
        p = Put(p, kY);
        copy(lastY_);
    } else {
        number(s.x);
        p = Put(p, kY);
        number(s.y);
    }
    p = Put(p, kBulge);
    const Span b = number(bulge);
    p = Put(p, kEnd);
    p = Put(p, kVertex);
    lastX_ = number(e.x);
    p = Put(p, kY);
    lastY_ = number(e.y);
    p = Put(p, kBulge);
    copy(b);
    p = Put(p, kEnd);
    out_.Wrote(p);
    lastEnd_ = e;
}

} // namespace

QByteArray DxfArcText(const TDocument& document, std::int32_t divide, ArcCandidateSearch search) {
    return DxfArcWriter(divide, search).Write(document);
}

bool savedxfArc(const QString& fileName, const TDocument& document, std::int32_t divide) {
    const QByteArray text = DxfArcText(document, divide);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              static_cast<std::size_t>(text.size()));
    if (WriteFileAtomically(fileName, bytes))
        return true;
    CurrentPrompts().ShowMessage(GetMessageText(17) + QLatin1Char(' ') + fileName, QString(),
                                 MessageIcon::Error, MessageButtons::Ok);
    return false;
}
