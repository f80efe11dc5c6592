#include "files/arc_search.h"
#include "files/dxf_arc_writer.h"

#include "tests/document/element_builders.h"
#include "tests/support/arc_brute_force.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

struct Piece {
    DxfPoint a, m, e;
};

// Compares the direct search with the search over all candidates on every
// piece; the counts tell how many candidates the direct one had to compare.
struct Comparison {
    std::size_t pieces = 0;
    std::size_t singleCandidate = 0;
    std::size_t widest = 0;
    std::size_t exactTies = 0; // the kept candidate ties with its lower neighbour
};

void CompareEach(const std::vector<Piece>& pieces, Comparison& result) {
    for (const Piece& p : pieces) {
        const ArcChord c = MakeArcChord(p.a, p.m, p.e);
        const std::int32_t expected = BruteForceCandidate(c);
        const std::int32_t found = NearestCandidate(c);
        ASSERT_EQ(found, expected) << std::hexfloat << "A " << p.a.x << " " << p.a.y << " M "
                                   << p.m.x << " " << p.m.y << " E " << p.e.x << " " << p.e.y;
        const CandidateRange range = CandidatesInQuestion(c);
        ASSERT_GE(expected, range.last);
        ASSERT_LE(expected, range.first);
        const auto width = static_cast<std::size_t>(range.first - range.last + 1);
        result.singleCandidate += width == 1;
        result.widest = std::max(result.widest, width);
        if (expected > kLastCandidate &&
            CandidateDistance(c, expected) == CandidateDistance(c, expected - 1))
            ++result.exactTies;
        ++result.pieces;
    }
}

Comparison Compare(const std::vector<Piece>& pieces) {
    Comparison result;
    CompareEach(pieces, result);
    EXPECT_EQ(result.pieces, pieces.size()) << "stopped at a piece that differs";
    return result;
}

class Pieces {
public:
    explicit Pieces(std::uint64_t seed) : random(seed) {}

    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    }
    double PowerOfTen(double low, double high) { return std::pow(10.0, Uniform(low, high)); }
    double Signed(double magnitude) { return Uniform(-1, 1) < 0 ? -magnitude : magnitude; }
    DxfPoint Around(DxfPoint centre, double radius) {
        return {centre.x + Uniform(-radius, radius), centre.y + Uniform(-radius, radius)};
    }
    std::int32_t Candidate() {
        return std::uniform_int_distribution<std::int32_t>(kLastCandidate, kFirstCandidate)(random);
    }
    double AnyFinite() {
        for (;;) {
            const double d = std::bit_cast<double>(random());
            if (std::isfinite(d))
                return d;
        }
    }

    // The parts the writer cuts a cubic Bézier into, with the same formula.
    void BezierParts(DxfPoint offset, double size, int n, std::vector<Piece>& out) {
        const DxfPoint p[4] = {Around(offset, size), Around(offset, size), Around(offset, size),
                               Around(offset, size)};
        const auto at = [&](double t) {
            const double s = 1 - t;
            const double w[4] = {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
            return DxfPoint{w[0] * p[0].x + w[1] * p[1].x + w[2] * p[2].x + w[3] * p[3].x,
                            w[0] * p[0].y + w[1] * p[1].y + w[2] * p[2].y + w[3] * p[3].y};
        };
        for (int i = 1; i <= n; ++i)
            out.push_back({at(double(i - 1) / n), at((i - 0.5) / n), at(double(i) / n)});
    }

    std::mt19937_64 random;
};

TEST(ArcSearch, CandidateStepsAreTheDivision) {
    for (std::int32_t k = kLastCandidate; k <= kFirstCandidate; ++k)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(CandidateStep(k)),
                  std::bit_cast<std::uint64_t>(k / 1000.0))
            << k;
}

// Curves of drawings: up to 20000 pixels from the origin (278 DXF units),
// chords from a tenth of a pixel up, cut into 1 to 20 parts. These are what
// the program meets; each needs one or two distances at most.
TEST(ArcSearch, SameCandidateForCurvesOfDrawings) {
    Pieces g(1);
    std::vector<Piece> pieces;
    while (pieces.size() < 200000) {
        const DxfPoint offset{g.Uniform(-278, 278), g.Uniform(-278, 278)};
        g.BezierParts(offset, g.PowerOfTen(-1, 2.5), std::uniform_int_distribution(1, 20)(g.random),
                      pieces);
    }
    const Comparison c = Compare(pieces);
    EXPECT_LE(c.widest, 2u);
    EXPECT_GT(c.singleCandidate, c.pieces * 99 / 100);
}

TEST(ArcSearch, SameCandidateForRandomTriples) {
    Pieces g(2);
    std::vector<Piece> pieces;
    for (int i = 0; i < 100000; ++i) {
        const double size = g.PowerOfTen(-6, 6);
        const DxfPoint offset{g.Signed(g.PowerOfTen(-3, 6)), g.Signed(g.PowerOfTen(-3, 6))};
        pieces.push_back({g.Around(offset, size), g.Around(offset, size), g.Around(offset, size)});
    }
    Compare(pieces);
}

// Middles halfway between two neighbouring candidates, as computed, so that
// the two distances are equal or an ulp apart; on the lattice of whole and
// half units the distances are exact and the larger k must win.
TEST(ArcSearch, SameCandidateForTies) {
    Pieces g(3);
    std::vector<Piece> pieces;
    for (int i = 0; i < 60000; ++i) {
        const double size = g.PowerOfTen(-3, 3);
        const DxfPoint offset{g.Uniform(-1000, 1000), g.Uniform(-1000, 1000)};
        const DxfPoint a = g.Around(offset, size), e = g.Around(offset, size);
        const ArcChord chord = MakeArcChord(a, a, e);
        const std::int32_t k = std::min(g.Candidate(), kFirstCandidate - 1);
        const DxfPoint q = ArcCandidate(chord, k), r = ArcCandidate(chord, k + 1);
        pieces.push_back({a, {(q.x + r.x) / 2, (q.y + r.y) / 2}, e});
    }
    for (int i = 0; i < 20000; ++i) {
        // h = (0, 1000): candidate k sits at x + k, exactly.
        const double x = std::floor(g.Uniform(-1e6, 1e6)), y = std::floor(g.Uniform(-1e6, 1e6));
        const std::int32_t k = std::min(g.Candidate(), kFirstCandidate - 1);
        pieces.push_back({{x, y - 1000}, {x + k + 0.5, y + g.Uniform(-5, 5)}, {x, y + 1000}});
    }
    const Comparison c = Compare(pieces);
    EXPECT_GT(c.exactTies, 20000u);
}

// Middles on or near the chord (no bulge, the arc fails later), at the ends,
// at the chord's midpoint; and middles so far out that the outermost
// candidate is kept.
TEST(ArcSearch, SameCandidateForNearlyStraightAndFarOutPieces) {
    Pieces g(4);
    std::vector<Piece> pieces;
    for (int i = 0; i < 80000; ++i) {
        const double size = g.PowerOfTen(-4, 4);
        const DxfPoint offset{g.Uniform(-1e4, 1e4), g.Uniform(-1e4, 1e4)};
        const DxfPoint a = g.Around(offset, size), e = g.Around(offset, size);
        const ArcChord chord = MakeArcChord(a, a, e);
        const double s = g.Uniform(-2, 3);
        const DxfPoint onChord{a.x + s * (e.x - a.x), a.y + s * (e.y - a.y)};
        const double off = g.Signed(i % 2 ? g.PowerOfTen(-14, -2) : g.PowerOfTen(0, 8));
        const DxfPoint offBisector{chord.Hx + off * chord.hy, chord.Hy - off * chord.hx};
        switch (i % 5) {
        case 0:
            pieces.push_back({a, onChord, e});
            break;
        case 1:
            pieces.push_back({a, {chord.Hx, chord.Hy}, e});
            break;
        case 2:
            pieces.push_back({a, i % 3 ? a : e, e});
            break;
        default:
            pieces.push_back({a, offBisector, e});
        }
    }
    Compare(pieces);
}

// Far from the origin, with chords so short that neighbouring candidates
// round to the same point, up to values whose squares overflow; tiny values
// down to subnormal ones; random bit patterns; chords of no length.
TEST(ArcSearch, SameCandidateForHugeTinyAndDegenerateValues) {
    Pieces g(5);
    std::vector<Piece> pieces;
    for (int i = 0; i < 30000; ++i) {
        const double far = g.Signed(g.PowerOfTen(6, 307));
        const double size = far * g.PowerOfTen(-17, 0);
        const DxfPoint offset{far, g.Signed(far * g.Uniform(0, 1))};
        pieces.push_back({g.Around(offset, size), g.Around(offset, size), g.Around(offset, size)});
    }
    for (int i = 0; i < 30000; ++i) {
        const double scale = g.PowerOfTen(-323, -8);
        const DxfPoint offset{g.Signed(scale * g.PowerOfTen(0, 3)), g.Signed(scale)};
        pieces.push_back(
            {g.Around(offset, scale), g.Around(offset, scale), g.Around(offset, scale)});
    }
    for (int i = 0; i < 20000; ++i)
        pieces.push_back({{g.AnyFinite(), g.AnyFinite()},
                          {g.AnyFinite(), g.AnyFinite()},
                          {g.AnyFinite(), g.AnyFinite()}});
    for (int i = 0; i < 2000; ++i) {
        const DxfPoint a{g.Uniform(-100, 100), g.Uniform(-100, 100)};
        pieces.push_back({a, g.Around(a, 1), a});
        pieces.push_back({a, a, a});
    }
    pieces.push_back({{0, 0}, {0, 0}, {0, 0}});
    const double max = std::numeric_limits<double>::max();
    pieces.push_back({{-max, max}, {max, -max}, {max, max}});
    Compare(pieces);
}

// The sweep's direction from the angles of the ends, as the arc step states
// it: the reference for the shortcut over the cross product.
bool SweepBelowHalfTurnByAngles(DxfPoint a, DxfPoint e, DxfPoint c) {
    const double alphaA = std::atan2(a.y - c.y, a.x - c.x);
    const double alphaE = std::atan2(e.y - c.y, e.x - c.x);
    const double sweep = alphaE > alphaA ? alphaE - alphaA : 2 * std::numbers::pi - alphaA + alphaE;
    return sweep < std::numbers::pi;
}

TEST(ArcSearch, SweepDirectionAsTheAnglesDecideIt) {
    Pieces g(7);
    int nearlyStraight = 0;
    for (int i = 0; i < 400000; ++i) {
        const double scale = g.PowerOfTen(-6, 6);
        const DxfPoint c{g.Signed(g.PowerOfTen(-3, 5)), g.Signed(g.PowerOfTen(-3, 5))};
        const double angle = g.Uniform(-4, 4), radius = scale * g.Uniform(0.1, 10);
        const DxfPoint a{c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)};
        // The other end at a sweep near 0, near half a turn, or anywhere.
        double sweep = g.Uniform(0, 2 * std::numbers::pi);
        if (i % 3 == 0)
            sweep = g.Signed(g.PowerOfTen(-17, -9));
        else if (i % 3 == 1)
            sweep = std::numbers::pi + g.Signed(g.PowerOfTen(-17, -9));
        const DxfPoint e{c.x + radius * std::cos(angle + sweep),
                         c.y + radius * std::sin(angle + sweep)};
        nearlyStraight += i % 3 != 2;
        ASSERT_EQ(ShortArcRunsCounterClockwise(a, e, c), SweepBelowHalfTurnByAngles(a, e, c))
            << std::hexfloat << a.x << " " << a.y << " " << e.x << " " << e.y << " " << c.x << " "
            << c.y;
    }
    EXPECT_GT(nearlyStraight, 250000);
    // Ends at the same angle: a whole turn, not below half of one.
    EXPECT_FALSE(ShortArcRunsCounterClockwise({2, 0}, {2, 0}, {0, 0}));
    EXPECT_FALSE(ShortArcRunsCounterClockwise({2, 0}, {4, 0}, {0, 0}));
}

// Whole files: with the direct search and with the search over all
// candidates the writer produces the same bytes.
TEST(ArcSearch, SameFilesAsTheSearchOverAllCandidates) {
    Pieces g(6);
    for (int round = 0; round < 12; ++round) {
        TDocument doc;
        const auto point = [&] {
            return PicturePoint{g.Uniform(-500, 20000), g.Uniform(-500, 20000)};
        };
        for (int i = 0; i < 6; ++i) {
            const PicturePoint corner = point();
            const double w = g.Signed(g.PowerOfTen(-1, 3.5)), h = g.Signed(g.PowerOfTen(-1, 3.5));
            AddBox(doc, elCircle, corner.x, corner.y, corner.x + w, corner.y + h);
            AddCurve(doc, elQuadCurve, point(), point(), point());
            AddCurve(doc, elCubicCurve, point(), point(), point(), point());
            AddCurve(doc, elLine, point(), point());
        }
        const std::int32_t divide = 1 + round % 20 + round / 6 * 7;
        const QByteArray direct = DxfArcText(doc, divide);
        EXPECT_EQ(direct, DxfArcText(doc, divide, BruteForceCandidate)) << "round " << round;
        EXPECT_GT(direct.size(), 12000 * divide); // every part was written
    }
}

} // namespace
