#pragma once

#include <cmath>
#include <cstdint>

// A point of a DXF drawing.
struct DxfPoint {
    double x;
    double y;
    friend bool operator==(const DxfPoint&, const DxfPoint&) = default;
};

// One piece of a curve that a circular arc replaces: the chord from its start
// A to its end E, and its middle M. The arc's middle is chosen among 1999
// candidates on the chord's perpendicular bisector: candidate k (999 down to
// −999) is H + (k ÷ 1000)·(h.y, −h.x), with H the chord's midpoint and h half
// the chord, right of the direction A→E for positive k.
struct ArcChord {
    double Hx, Hy; // chord midpoint (A + E) ÷ 2
    double hx, hy; // half chord (E − A) ÷ 2
    double Mx, My; // middle of the piece
};

inline ArcChord MakeArcChord(DxfPoint a, DxfPoint m, DxfPoint e) {
    return {(a.x + e.x) / 2, (a.y + e.y) / 2, (e.x - a.x) / 2, (e.y - a.y) / 2, m.x, m.y};
}

constexpr std::int32_t kFirstCandidate = 999;
constexpr std::int32_t kLastCandidate = -999;

// The candidate at t = k ÷ 1000 along the bisector.
inline DxfPoint ArcCandidateAt(const ArcChord& c, double t) {
    return {c.Hx + t * c.hy, c.Hy + t * -c.hx};
}

inline DxfPoint ArcCandidate(const ArcChord& c, std::int32_t k) {
    return ArcCandidateAt(c, k / 1000.0);
}

// k ÷ 1000, the very value ArcCandidate divides, from a table: the writer
// needs one candidate per arc and spares its long division.
double CandidateStep(std::int32_t k);

// The distance of candidate k from the middle, computed the one way every
// search compares candidates.
inline double CandidateDistance(const ArcChord& c, std::int32_t k) {
    const DxfPoint q = ArcCandidate(c, k);
    const double dx = q.x - c.Mx;
    const double dy = q.y - c.My;
    return std::sqrt(dx * dx + dy * dy);
}

// The candidates that can be nearest to the middle in computed distances,
// from first down to last. Every candidate outside is provably farther than
// one inside, rounding of every step included; for ordinary pieces the range
// is a single candidate or two neighbours, for numerically degenerate ones
// (tiny chords far from the origin, values beyond 2^400) it widens up to all.
struct CandidateRange {
    std::int32_t first;
    std::int32_t last;
};
CandidateRange CandidatesInQuestion(const ArcChord& c);

// The candidate the search over all 1999 keeps: the one with the smallest
// CandidateDistance, and of equally distant ones the first found, the largest
// k. Found from the exact minimum of the distance along the bisector, in
// constant work for ordinary pieces.
std::int32_t NearestCandidate(const ArcChord& c);

// Whether the counter-clockwise sweep from a to e around centre is below half
// a turn, as the angles α of a and e seen from the centre (atan2) decide:
// Δ := α(e) − α(a) if α(e) > α(a), else 2π − α(a) + α(e); below half a turn when
// Δ < π. Taken from the sign of the cross product wherever the sweep is more
// than 10⁻¹² from 0 and from half a turn, where the angles' rounding (a few
// 10⁻¹⁶) cannot change the answer; from the angles themselves elsewhere.
bool ShortArcRunsCounterClockwise(DxfPoint a, DxfPoint e, DxfPoint centre);
