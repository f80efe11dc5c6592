// Tools whose element is a vertex list: each press adds a vertex; the path
// and the polygon end with a right-button press (which closes a polygon), the
// angle by itself at its third vertex.
#include "editor/measuring_tool.h"

namespace {

class VertexChain : public MeasuringTool {
public:
    void Continue(Gesture& g, std::int32_t X, std::int32_t Y) const override {
        g.TakePoint(PointRule::AxisLock, X, Y);
        if (g.document.lastnr > 0) {
            if (g.HasLastElement()) {
                g.document.AppendVertex(g.LastIndex(), g.endx, g.endy);
                Appended(g);
            }
        } else {
            g.CreateElement(Kind());
        }
        g.Advance();
    }

protected:
    // After a vertex was appended to the last element.
    virtual void Appended(Gesture&) const {}
};

// The path and the polygon: any number of vertices, ended by a right press.
class OpenChain final : public VertexChain {
public:
    OpenChain(std::int32_t kind, const char* first, const char* next)
        : kind_(kind), first_(first), next_(next) {}
    std::int32_t Kind() const override { return kind_; }
    const char* NextStep(const Gesture& g) const override { return g.inlinie ? next_ : first_; }

private:
    std::int32_t kind_;
    const char* first_;
    const char* next_;
};

class Angle final : public VertexChain {
public:
    std::int32_t Kind() const override { return elAngle; }
    const char* NextStep(const Gesture& g) const override {
        return StepOfThree(g, "Klicken Sie das Ende des ersten Schenkels an",
                           "Klicken Sie den Scheitelpunkt an",
                           "Klicken Sie das Ende des zweiten Schenkels an");
    }

protected:
    void Appended(Gesture& g) const override {
        if (VertexCount(g.Last()) != 3)
            return;
        ComputeAngle(g.Last());
        g.inlinie = false;
        g.Finish();
    }
};

} // namespace

const MeasuringTool& PathTool() {
    static const OpenChain tool(
        elStrecke, "Klicken Sie den Anfangspunkt an",
        "Klicken Sie den nächsten Punkt an; Rechtsklick beendet die Strecke");
    return tool;
}

const MeasuringTool& PolygonTool() {
    static const OpenChain tool(
        elPolygon, "Klicken Sie den ersten Eckpunkt an",
        "Klicken Sie den nächsten Eckpunkt an; Rechtsklick beendet das Polygon");
    return tool;
}

const MeasuringTool& AngleTool() {
    static const Angle tool;
    return tool;
}
