/*
 * Serialises the document's elements into a flat byte vector so that saved and current work can be
 * compared byte for byte. SavedWork keeps the snapshot taken at Remember, plus counters for
 * picture replacements. ElementsAtRisk rebuilds a snapshot from the document and compares it with
 * the saved one. WorkAtRisk also compares the scale.
 */
#include "work_snapshot.h"

#include "core/owned_text.h"

namespace {

// Copies the object representation of value, so equal bytes stand for equal values only within one
// run.
template <typename T> void Append(std::vector<std::uint8_t>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// The kinds whose first two points are zeroed in the snapshot.
bool HasWorkingPoints(std::int32_t typ) {
    return typ == elAngle || typ == elPolygon || typ == elStrecke;
}

} // namespace

WorkSnapshot SnapshotOf(const TDocument& document, const Scale& scale) {
    WorkSnapshot snapshot;
    snapshot.scale = scale;
    std::vector<std::uint8_t>& out = snapshot.elements;
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        const Telemente& e = document[i];
        Append(out, e.typ);
        Append(out, e.nr);
        Append(out, e.closed);
        const bool working = HasWorkingPoints(e.typ);
        const bool measuredBox = e.typ == elText;
        // Zeroing these points means changes to the working points or a text box do not count as
        // changes to the work.
        const double point1[2] = {working ? 0 : e.x1, working ? 0 : e.y1};
        const double point2[2] = {working || measuredBox ? 0 : e.x2,
                                  working || measuredBox ? 0 : e.y2};
        for (double v : {point1[0], point1[1], point2[0], point2[1], e.x3, e.y3, e.x4, e.y4})
            Append(out, v);
        const std::uint32_t n = VertexCount(e);
        Append(out, n);
        for (std::uint32_t k = 0; k < n; ++k)
            Append(out, VertexAt(e, k));
        const QStringView label = TextView(e.name);
        // The length prefix keeps labels from shifting their bytes into the next element. Each
        // UTF-16 unit takes two bytes.
        Append(out, static_cast<std::uint32_t>(label.size()));
        const auto* units = reinterpret_cast<const std::uint8_t*>(label.utf16());
        out.insert(out.end(), units, units + label.size() * 2);
    }
    return snapshot;
}

void SavedWork::Remember(const TDocument& document, const Scale& scale) {
    saved_ = SnapshotOf(document, scale);
    savedPicture_ = picture_;
}

bool SavedWork::ElementsAtRisk(const TDocument& document) const {
    // An empty document loses nothing, even after a picture change.
    if (document.count() == 0)
        return false;
    // Building with the saved scale means only the elements are compared here.
    return picture_ != savedPicture_ || !SnapshotOf(document, saved_.scale).SameElements(saved_);
}

bool SavedWork::WorkAtRisk(const TDocument& document, const Scale& scale) const {
    return ElementsAtRisk(document) || !saved_.SameScaleAs(scale);
}
