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
    bool SameScale(const WorkSnapshot& other) const { return SameScaleAs(other.scale); }
    bool SameScaleAs(const Scale& other) const {
        return scale.mas1 == other.mas1 && scale.mas2 == other.mas2 && scale.einh == other.einh &&
               scale.plane == other.plane;
    }
};

WorkSnapshot SnapshotOf(const TDocument& document, const Scale& scale);

// The work as it was last saved or opened (or at the start), and whether
// measurements would be lost if it were given up now. A picture change
// matters only together with elements: a picture alone is still in its file.
class SavedWork {
public:
    // Takes the work as saved: after a save, an open and at the start.
    void Remember(const TDocument& document, const Scale& scale);
    // The picture was replaced by another one.
    void PictureReplaced() { ++picture_; }

    // Elements not saved as they are, or saved with another picture: what
    // emptying the document would lose.
    bool ElementsAtRisk(const TDocument& document) const;
    // Those, or a scale not saved: what closing the work would lose.
    bool WorkAtRisk(const TDocument& document, const Scale& scale) const;

private:
    WorkSnapshot saved_;
    std::uint64_t picture_ = 0;
    std::uint64_t savedPicture_ = 0;
};
