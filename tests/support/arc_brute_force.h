#pragma once

#include "files/arc_search.h"

// The search as the arc step describes it: every candidate from 999 down to
// −999, keeping the one with the smallest distance to the middle and, of
// equally distant ones, the first found. The reference for NearestCandidate.
inline std::int32_t BruteForceCandidate(const ArcChord& c) {
    std::int32_t best = kFirstCandidate;
    double bestDistance = CandidateDistance(c, best);
    for (std::int32_t k = kFirstCandidate - 1; k >= kLastCandidate; --k) {
        const double d = CandidateDistance(c, k);
        if (d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}
