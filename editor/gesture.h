#pragma once

#include "editor_host.h"
#include "history.h"

#include "document/measure.h"

#include <cstdint>
#include <optional>
#include <vector>

// How the modifier keys bend a further point of a gesture: the left Ctrl key
// makes squares and circles of boxes; Ctrl holds lines horizontal and Alt
// vertical.
enum class PointRule { None, Square, AxisLock };

// The measuring gesture in progress: its points, and the steps every
// measuring tool takes with them. Continuing presses act on the last element
// of the document, whichever tool made it.
class Gesture {
public:
    Gesture(TDocument& doc, Scale& scaleOfWork, EditorHost& editorHost,
            EditorPrompts& editorPrompts)
        : document(doc), scale(scaleOfWork), host(editorHost), prompts(editorPrompts) {}

    bool inlinie = false;          // a gesture is in progress
    double startx = 0, starty = 0; // the previous point
    double endx = 0, endy = 0;     // the point being placed
    double tempx = 0, tempy = 0;   // the pointer after constraints and snapping
    // The corners placed so far by the plane scale's gesture.
    std::vector<TVertex> planeCorners;

    TDocument& document;
    Scale& scale;
    EditorHost& host;
    EditorPrompts& prompts;
    THistory* history = nullptr;

    bool HasLastElement() const { return document.count() > 0; }
    std::uint32_t LastIndex() const { return document.count() - 1; }
    Telemente& Last() { return document[LastIndex()]; }

    // The first press: the start point, which always snaps.
    void Start(std::int32_t X, std::int32_t Y);
    // A further press: the end point under the rule, snapped unless a Ctrl key
    // is held (the square is formed before snapping, lines are locked after).
    void TakePoint(PointRule rule, std::int32_t X, std::int32_t Y);
    // The pointer between presses (tempx, tempy): snapped unless Ctrl, then
    // under the rule.
    void FollowPoint(PointRule rule, std::int32_t X, std::int32_t Y);
    // Appends the gesture's element of kind from the start to the end point
    // (vertex kinds get both as vertices); gives the pixel distance between
    // them, or nothing when out of memory.
    std::optional<double> CreateElement(std::int32_t kind);
    // The next rubber band and point continue from the point just placed.
    void Advance() {
        startx = endx;
        starty = endy;
    }

    // A measurement is finished: repaint, label prompt, its history step,
    // pointer option.
    void Finish();
    // Ends the gesture as a right-button press does (Escape: without the
    // label prompt). Only a gesture whose element exists finishes a
    // measurement: only then is a polygon closed (when asked for), a label
    // asked and the step recorded.
    void End(bool closePolygon, bool ask = true);
    // The last element, just finished, as one history step.
    void RecordPlaced();
    // "Bezeichnung für Elemente gleich mit abfragen": asks for the last
    // element's label, the field preset with the label it has.
    void AskLabel();
    // "Nach Messung wieder den Zeiger auswählen".
    void PointerOption();

    // The rubber band from the previous point to the pointer: a line, or the
    // box of a rectangle or ellipse.
    enum class Band { Line, Rectangle, Ellipse };
    void DrawBand(Band band, PointRule rule, std::int32_t X, std::int32_t Y);

private:
    // The stored point under the pointer, or a shown corner of the
    // plane scale.
    std::optional<TVertex> SnapPoint(std::int32_t X, std::int32_t Y) const;
    void ApplySquare(double& x, double& y) const;
    void SnapUnlessCtrl(std::int32_t X, std::int32_t Y, double& x, double& y) const;
    void LockAxes(double& x, double& y) const;
};
