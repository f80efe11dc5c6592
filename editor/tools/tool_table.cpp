/*
 * Maps a Tool value to the single static instance that handles it; any other value gives nullptr,
 * so callers must check the result before use.
 */
#include "editor/measuring_tool.h"

const MeasuringTool* MeasuringToolFor(Tool tool) {
    switch (tool) {
    case Tool::Dimension:
        return &DistanceTool();
    case Tool::Schraeg:
        return &InclinedDistanceTool();
    case Tool::Strecke:
        return &PathTool();
    case Tool::Polygon:
        return &PolygonTool();
    case Tool::Angle:
        return &AngleTool();
    case Tool::Rect:
        return &RectangleTool();
    case Tool::Circle:
        return &EllipseTool();
    case Tool::Massstab:
        return &ScaleTool();
    case Tool::Text:
        return &TextTool();
    case Tool::Perspektive:
        return &PlaneScaleTool();
    // Reached by every Tool value not listed above.
    default:
        return nullptr;
    }
}
