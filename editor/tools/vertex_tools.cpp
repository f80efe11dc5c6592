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

class Path final : public VertexChain {
public:
    std::int32_t Kind() const override { return elStrecke; }
    const char* NextStep(const Gesture& g) const override {
        return g.inlinie ? "Klicken Sie den nächsten Punkt an; Rechtsklick beendet die Strecke"
                         : "Klicken Sie den Anfangspunkt an";
    }
};

class Polygon final : public VertexChain {
public:
    std::int32_t Kind() const override { return elPolygon; }
    const char* NextStep(const Gesture& g) const override {
        return g.inlinie ? "Klicken Sie den nächsten Eckpunkt an; Rechtsklick beendet das Polygon"
                         : "Klicken Sie den ersten Eckpunkt an";
    }
};

class Angle final : public VertexChain {
public:
    std::int32_t Kind() const override { return elAngle; }
    const char* NextStep(const Gesture& g) const override {
        if (!g.inlinie)
            return "Klicken Sie das Ende des ersten Schenkels an";
        if (g.document.lastnr < 1)
            return "Klicken Sie den Scheitelpunkt an";
        return "Klicken Sie das Ende des zweiten Schenkels an";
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
    static const Path tool;
    return tool;
}

const MeasuringTool& PolygonTool() {
    static const Polygon tool;
    return tool;
}

const MeasuringTool& AngleTool() {
    static const Angle tool;
    return tool;
}
