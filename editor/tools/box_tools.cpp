// Rectangles and ellipses: two opposite corners; the left Ctrl key makes a
// square or a circle.
#include "editor/measuring_tool.h"

namespace {

// One class serves both shapes; only the element kind and the rubber band differ.
class Box final : public MeasuringTool {
public:
    Box(std::int32_t kind, Gesture::Band band) : kind_(kind), band_(band) {}

    std::int32_t Kind() const override { return kind_; }

    // Takes the opposite corner under the Square rule, creates the element of kind_ and finishes
    // the gesture in this one call; clearing inlinie makes NextStep ask for a first corner again.
    void Continue(Gesture& g, std::int32_t X, std::int32_t Y) const override {
        g.TakePoint(PointRule::Square, X, Y);
        g.CreateElement(kind_);
        g.Advance();
        g.inlinie = false;
        g.Finish();
    }

    void Follow(Gesture& g, std::int32_t X, std::int32_t Y) const override {
        g.DrawBand(band_, PointRule::Square, X, Y);
    }

    const char* NextStep(const Gesture& g) const override {
        return g.inlinie ? "Klicken Sie die gegenüberliegende Ecke an" : "Klicken Sie eine Ecke an";
    }

private:
    std::int32_t kind_;
    Gesture::Band band_;
};

} // namespace

const MeasuringTool& RectangleTool() {
    // Built once on first use and kept for the program's life, so callers can hold the reference.
    static const Box tool(elRect, Gesture::Band::Rectangle);
    return tool;
}

const MeasuringTool& EllipseTool() {
    static const Box tool(elCircle, Gesture::Band::Ellipse);
    return tool;
}
