#include "arc_search.h"

#include <algorithm>
#include <array>
#include <numbers>

double CandidateStep(std::int32_t k) {
    static const std::array<double, kFirstCandidate - kLastCandidate + 1> steps = [] {
        std::array<double, kFirstCandidate - kLastCandidate + 1> t{};
        for (std::int32_t j = kLastCandidate; j <= kFirstCandidate; ++j)
            t[static_cast<std::size_t>(j - kLastCandidate)] = j / 1000.0;
        return t;
    }();
    return steps[static_cast<std::size_t>(k - kLastCandidate)];
}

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
// step). The differences of a candidate from M sum to at most
// r = |a.x| + |a.y| + |h.x| + |h.y| in magnitude; from k/1000, the products,
// the sums and the differences they are off by at most 1.01u·A in all, with
// A = |H.x| + |H.y| + 4(|h.x| + |h.y|) + r. With g = r + 1.01u·A, their squares
// and sum are then off by ε ≤ u·g·(2.02A + 2.01g), and the square root can
// merge values within 8u of each other, so a candidate whose G exceeds G(k0)
// by more than 2.01ε + 8u·g² ≤ u·g·(4.07A + 12.05g) is computed strictly
// farther than k0: it can neither be the nearest nor tie with it. k0 is the
// integer nearest the computed kc, clamped to the range; δc bounds the error
// of the computed kc. The factors carry margins for the rounding of the bound
// itself; as L ≥ 2⁻⁹⁰⁰, the bound stays far above the absolute errors of
// subnormal results.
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

    const double r =
        (std::fabs(ax) + std::fabs(ay) + std::fabs(c.hx) + std::fabs(c.hy)) * (1 + 4 * u);
    const double a =
        std::fabs(c.Hx) + std::fabs(c.Hy) + 4 * (std::fabs(c.hx) + std::fabs(c.hy)) + r;
    const double g = r + 1.01 * u * a;
    // u·g·(4.07A + 12.05g) in units of L/10⁶.
    const double z = 1.2e-10 * g * (4.1 * a + 12.1 * g) * inverseL;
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
