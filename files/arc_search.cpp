#include "arc_search.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr double u = 0x1p-53;            // unit roundoff
constexpr double kHuge = 0x1p400;        // beyond: squares and products may overflow
constexpr double kTinyLength = 0x1p-900; // squared half chords below: no bound

// How many steps m away from the centre candidate a candidate can still be in
// question, given r (how far the true minimum may lie towards it, in steps)
// and z (the rounding noise in units of the distance growth per step²): the
// largest m with m·(m − 2r) ≤ z. Beyond 2000 the whole range is in question.
std::int32_t StepsInQuestion(double r, double z) {
    if (r < (1 - z) / 2) // m = 1 is out already: the usual case
        return 0;
    // r beyond 10^150 only when the minimum lies far outside: keep r² finite.
    const double root = std::fabs(r) < 1e150 ? std::sqrt(r * r + z) : std::hypot(r, std::sqrt(z));
    const double m = r >= 0 ? r + root : z / (root - r);
    const double widened = m * (1 + 1e-12) + 1e-9;
    if (!(widened < 2000))
        return 2000;
    return static_cast<std::int32_t>(widened);
}

} // namespace

// Exact squared distances along the bisector. With a = H − M and L = |h|², the
// exact candidate k lies at the squared distance
//   G(k) = |a|² + 2(k/1000)(a.x·h.y − a.y·h.x) + (k/1000)²·L
// from M, a parabola in k with its minimum at kc = −1000·(a.x·h.y − a.y·h.x) ÷ L:
//   G(k) − G(k0) = (L/10⁶)·m·(m − 2σ(kc − k0))   for k = k0 + σ·m, σ = ±1.
// The computed distance differs from √G by rounding alone (u = 2⁻⁵³ each
// step): the x difference of a candidate from M, at most xMax = |a.x| + |h.y|,
// is off by at most αx = u·(|H.x| + 4|h.y| + xMax) from k/1000, the product,
// the sum and the difference; likewise y. The squares and their sum add up
// to ε in all, and the square root can merge values that lie within 8u of
// each other. A candidate whose G exceeds G(k0) by more than that noise is
// computed strictly farther than k0: it can neither be the nearest nor tie
// with it. k0 is the integer nearest the computed kc, clamped to the range;
// δc bounds the error of the computed kc. Every factor carries a margin for
// the rounding of the bound itself; as L ≥ 2⁻⁹⁰⁰, the noise stays far above
// the absolute errors of subnormal results.
CandidateRange CandidatesInQuestion(const ArcChord& c) {
    constexpr CandidateRange all{kFirstCandidate, kLastCandidate};
    const double largest = std::max({std::fabs(c.Hx), std::fabs(c.Hy), std::fabs(c.hx),
                                     std::fabs(c.hy), std::fabs(c.Mx), std::fabs(c.My)});
    if (!(largest <= kHuge)) // not finite, or squares could overflow
        return all;
    const double L = c.hx * c.hx + c.hy * c.hy;
    if (!(L >= kTinyLength)) // no chord to speak of
        return all;
    const double ax = c.Hx - c.Mx;
    const double ay = c.Hy - c.My;
    const double inverseL = 1 / L;
    const double kc = -1000.0 * (ax * c.hy - ay * c.hx) * inverseL;
    const double dc = 4040 * u * (std::fabs(ax * c.hy) + std::fabs(ay * c.hx)) * inverseL +
                      8 * u * std::fabs(kc) + 1e-9;

    const double xMax = (std::fabs(ax) + std::fabs(c.hy)) * (1 + 4 * u);
    const double yMax = (std::fabs(ay) + std::fabs(c.hx)) * (1 + 4 * u);
    const double alphaX = 1.01 * u * (std::fabs(c.Hx) + 4 * std::fabs(c.hy) + xMax);
    const double alphaY = 1.01 * u * (std::fabs(c.Hy) + 4 * std::fabs(c.hx) + yMax);
    const double xFar = xMax + alphaX, yFar = yMax + alphaY;
    const double epsilon =
        alphaX * (xMax + xFar) + alphaY * (yMax + yFar) + 2.01 * u * (xFar * xFar + yFar * yFar);
    const double noise = 2 * epsilon + 8 * u * (xMax * xMax + yMax * yMax + epsilon);
    const double z = 1.03e6 * noise * inverseL; // in units of L/10⁶
    if (!std::isfinite(kc) || !std::isfinite(dc) || !std::isfinite(z))
        return all;

    const double k0 =
        std::clamp(std::floor(kc + 0.5), double(kLastCandidate), double(kFirstCandidate));
    const auto centre = static_cast<std::int32_t>(k0);
    const std::int32_t up = StepsInQuestion(kc - k0 + dc, z);
    const std::int32_t down = StepsInQuestion(k0 - kc + dc, z);
    return {std::min(kFirstCandidate, centre + up), std::max(kLastCandidate, centre - down)};
}

std::int32_t NearestCandidate(const ArcChord& c) {
    const CandidateRange range = CandidatesInQuestion(c);
    std::int32_t best = range.first;
    if (range.last == best)
        return best;
    double bestDistance = CandidateDistance(c, best);
    for (std::int32_t k = best - 1; k >= range.last; --k) {
        const double d = CandidateDistance(c, k);
        if (d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

bool ShortArcRunsCounterClockwise(DxfPoint a, DxfPoint e, DxfPoint centre) {
    const double ax = a.x - centre.x, ay = a.y - centre.y;
    const double ex = e.x - centre.x, ey = e.y - centre.y;
    const double cross = ax * ey - ay * ex;
    // |cross| ÷ (|a − centre|·|e − centre|) is the sine of the sweep.
    if (std::fabs(cross) >
        1e-12 * ((std::fabs(ax) + std::fabs(ay)) * (std::fabs(ex) + std::fabs(ey))))
        return cross > 0;
    const double alphaA = std::atan2(ay, ax);
    const double alphaE = std::atan2(ey, ex);
    const double sweep = alphaE > alphaA ? alphaE - alphaA : 2 * std::numbers::pi - alphaA + alphaE;
    return sweep < std::numbers::pi;
}
