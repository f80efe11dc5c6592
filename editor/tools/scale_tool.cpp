// The graphical calibration: the two ends of a line of known length. The new
// reference line replaces the old one, and the scale dialog opens with the
// line's length as pixels and as the real length to overwrite. Left
// unconfirmed, the old line and the old scale come back.
#include "editor/measuring_tool.h"

#include <utility>
#include <vector>

namespace {

class ScaleLine final : public MeasuringTool {
public:
    std::int32_t Kind() const override { return elMassstab; }

    void Continue(Gesture& g, std::int32_t X, std::int32_t Y) const override {
        g.TakePoint(PointRule::AxisLock, X, Y);
        Lines old = TakeScaleLines(g.document);
        const std::optional<double> length = g.CreateElement(elMassstab);
        g.Advance();
        g.inlinie = false;
        const Scale before = g.scale;
        if (length) {
            g.scale.mas1 = *length;
            g.scale.mas2 = *length;
        }
        if (length && g.host.Numerisch()) {
            for (auto [index, line] : old)
                ReleaseElementContents(line);
        } else {
            if (length)
                if (auto line = g.document.TakeElement(g.LastIndex()))
                    ReleaseElementContents(*line);
            PutBack(g.document, old);
            g.scale = before;
            g.host.Repaint();
        }
        g.PointerOption();
    }

    const char* NextStep(const Gesture& g) const override {
        return g.inlinie ? "Klicken Sie das Ende der Strecke bekannter Länge an"
                         : "Klicken Sie den Anfang einer Strecke bekannter Länge an";
    }

private:
    // Reference lines taken out of the document, from the last index down.
    using Lines = std::vector<std::pair<std::uint32_t, Telemente>>;

    static Lines TakeScaleLines(TDocument& document) {
        Lines taken;
        for (std::int64_t i = static_cast<std::int64_t>(document.count()) - 1; i >= 0; --i) {
            const auto index = static_cast<std::uint32_t>(i);
            if (document[index].typ != elMassstab)
                continue;
            if (const auto line = document.TakeElement(index))
                taken.emplace_back(index, *line);
        }
        return taken;
    }

    static void PutBack(TDocument& document, Lines& lines) {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (!document.PutElement(it->first, it->second))
                ReleaseElementContents(it->second);
    }
};

} // namespace

const MeasuringTool& ScaleTool() {
    static const ScaleLine tool;
    return tool;
}
