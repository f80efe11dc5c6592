#pragma once

#include "gesture.h"

#include <QString>

#include <cstdint>
#include <vector>

// One measuring tool: its press sequence, the rubber band between presses,
// what the status bar says the next press does, and the history step of the
// element it makes (Gesture::RecordPlaced, or the scale tool's own). A tool holds no state: the
// gesture in progress belongs to the dispatcher, and a press continues it under the rules of
// whichever tool is down then.
class MeasuringTool {
public:
    virtual ~MeasuringTool() = default;

    // The element kind the tool makes.
    virtual std::int32_t Kind() const = 0;
    // A normal press with no gesture in progress: starts one.
    virtual void Begin(Gesture& gesture, std::int32_t X, std::int32_t Y) const {
        gesture.Start(X, Y);
    }
    // A normal press while a gesture is in progress.
    virtual void Continue(Gesture& gesture, std::int32_t X, std::int32_t Y) const = 0;
    // The pointer moves while a gesture is in progress (the text tool: at any
    // time, Previews).
    virtual void Follow(Gesture& gesture, std::int32_t X, std::int32_t Y) const {
        gesture.DrawBand(Gesture::Band::Line, PointRule::AxisLock, X, Y);
    }
    virtual bool Previews() const { return false; }
    // The next step in German, for the status bar.
    virtual const char* NextStep(const Gesture& gesture) const = 0;
};

// The next step of a gesture of three presses: before the first, after it
// (no element yet), and once the element exists.
inline const char* StepOfThree(const Gesture& gesture, const char* first, const char* second,
                               const char* third) {
    if (!gesture.inlinie)
        return first;
    return gesture.document.lastnr < 1 ? second : third;
}

// The handler of a tool; null for the pointer, the hand and no tool.
const MeasuringTool* MeasuringToolFor(Tool tool);

// The handlers, one per tool.
const MeasuringTool& DistanceTool();
const MeasuringTool& InclinedDistanceTool();
const MeasuringTool& PathTool();
const MeasuringTool& PolygonTool();
const MeasuringTool& AngleTool();
const MeasuringTool& RectangleTool();
const MeasuringTool& EllipseTool();
const MeasuringTool& ScaleTool();
const MeasuringTool& TextTool();
const MeasuringTool& PlaneScaleTool();

// Indices of the reference lines of the graphical scale (ascending).
std::vector<std::uint32_t> ScaleLineIndices(const TDocument& document);
