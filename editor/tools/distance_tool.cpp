// Distances: start, end, then the offset of the dimension line, which
// follows the pointer between the second and third press. The inclined
// distance asks for the inclination at the end.
#include "editor/measuring_tool.h"

namespace {

class Distance : public MeasuringTool {
public:
    explicit Distance(bool inclined) : inclined_(inclined) {}

    std::int32_t Kind() const override { return elDimension; }

    void Continue(Gesture& g, std::int32_t X, std::int32_t Y) const override {
        g.TakePoint(PointRule::AxisLock, X, Y);
        if (g.document.lastnr > 0) {
            if (g.HasLastElement()) {
                g.Last().x3 = g.endx;
                g.Last().y3 = g.endy;
            }
            ++g.document.lastnr;
        } else {
            g.CreateElement(elDimension);
        }
        g.Advance();
        g.host.Repaint();
        if (g.document.lastnr <= 1)
            return;
        g.inlinie = false;
        if (g.HasLastElement()) {
            g.Last().x4 = 0;
            if (inclined_) {
                if (const auto inclination = g.prompts.AskInclination(0)) {
                    g.Last().x4 = *inclination;
                    // The value changes with the inclination: show it now.
                    g.host.Repaint();
                }
            }
            g.AskLabel();
            g.RecordPlaced();
        }
        g.PointerOption();
    }

    // Third phase: the offset point follows the pointer exactly, without
    // snapping or constraints.
    void Follow(Gesture& g, std::int32_t X, std::int32_t Y) const override {
        if (g.document.lastnr < 1) {
            MeasuringTool::Follow(g, X, Y);
            return;
        }
        if (!g.HasLastElement())
            return;
        const ViewTransform view = g.host.View();
        g.Last().x3 = view.ToPictureX(X);
        g.Last().y3 = view.ToPictureY(Y);
        g.host.Repaint();
    }

    const char* NextStep(const Gesture& g) const override {
        if (!g.inlinie)
            return "Klicken Sie den Anfangspunkt an";
        if (g.document.lastnr < 1)
            return "Klicken Sie den Endpunkt an";
        return "Klicken Sie, wo die Maßlinie liegen soll";
    }

private:
    bool inclined_;
};

} // namespace

const MeasuringTool& DistanceTool() {
    static const Distance tool(false);
    return tool;
}

const MeasuringTool& InclinedDistanceTool() {
    static const Distance tool(true);
    return tool;
}
