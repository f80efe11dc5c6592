#pragma once

#include "document.h"
#include "measure.h"

#include <cstdint>
#include <vector>

// The measuring work as a user would miss it: every element's kind, points,
// vertices and label, and the scale. What merely looking at the work changes
// is left out: selection and drag state, derived values, the segment that
// hit testing and drawing keep in the working points of vertex lists, and the
// text box a repaint measures for a text label.
struct WorkSnapshot {
    std::vector<std::uint8_t> elements;
    Scale scale;

    bool SameElements(const WorkSnapshot& other) const { return elements == other.elements; }
    bool SameScale(const WorkSnapshot& other) const {
        return scale.mas1 == other.scale.mas1 && scale.mas2 == other.scale.mas2 &&
               scale.einh == other.scale.einh;
    }
};

WorkSnapshot SnapshotOf(const TDocument& document, const Scale& scale);
