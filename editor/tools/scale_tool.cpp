// The graphical calibration: the two ends of a line of known length. The new
// reference line replaces the old one, and the scale dialog opens with the
// line's length as pixels and as the real length to overwrite. Confirmed, the
// whole calibration is one history step; left unconfirmed, the old line and
// the old scale come back.
#include "editor/measuring_tool.h"
#include "editor/work_changes.h"

#include "i18n/translateunit.h"

namespace {

class ScaleLine final : public MeasuringTool {
public:
    std::int32_t Kind() const override { return elMassstab; }

    void Continue(Gesture& g, std::int32_t X, std::int32_t Y) const override {
        g.TakePoint(PointRule::AxisLock, X, Y);
        std::unique_ptr<ElementsRemoved> old =
            ElementsRemoved::Take(g.document, ScaleLineIndices(g.document));
        const std::optional<double> length = g.CreateElement(elMassstab);
        g.Advance();
        g.inlinie = false;
        const ScaleChanged::State before{g.scale, g.host.ScaleLineShown()};
        if (length) {
            g.scale.mas1 = *length;
            g.scale.mas2 = *length;
        }
        if (length && g.host.Numerisch()) {
            Record(g, std::move(old), before);
        } else {
            if (length)
                if (auto line = g.document.TakeElement(g.LastIndex()))
                    ReleaseElementContents(*line);
            old->Restore(g.document);
            g.scale = before.scale;
            g.host.Repaint();
        }
        g.PointerOption();
    }

    const char* NextStep(const Gesture& g) const override {
        return g.inlinie ? "Klicken Sie das Ende der Strecke bekannter Länge an"
                         : "Klicken Sie den Anfang einer Strecke bekannter Länge an";
    }

private:
    static void Record(Gesture& g, std::unique_ptr<ElementsRemoved> old,
                       const ScaleChanged::State& before) {
        if (!g.history)
            return;
        Changes changes;
        changes.push_back(std::move(old));
        changes.push_back(
            std::make_unique<ElementsAdded>(std::vector<std::uint32_t>{g.LastIndex()}));
        changes.push_back(std::make_unique<ScaleChanged>(
            before, ScaleChanged::State{g.scale, g.host.ScaleLineShown()}));
        g.history->Record(TranslateText(QStringLiteral("Maßstab grafisch ermitteln")),
                          std::move(changes));
    }
};

} // namespace

std::vector<std::uint32_t> ScaleLineIndices(const TDocument& document) {
    std::vector<std::uint32_t> lines;
    for (std::uint32_t i = 0; i < document.count(); ++i)
        if (document[i].typ == elMassstab)
            lines.push_back(i);
    return lines;
}

const MeasuringTool& ScaleTool() {
    static const ScaleLine tool;
    return tool;
}
