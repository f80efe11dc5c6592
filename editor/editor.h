#pragma once

#include "editor_host.h"

#include "document/measure.h"

#include <Qt>

// The interaction with the drawing surface and the edit commands: measuring
// gestures of single presses, picking, dragging handles, moving elements,
// panning, and copy, paste, delete and label editing. It holds the gesture
// state; everything visible goes through the host.
class TEditor {
public:
    TEditor(TDocument& document, Scale& scale, EditorHost& host, EditorPrompts& prompts);
    ~TEditor();

    TEditor(const TEditor&) = delete;
    TEditor& operator=(const TEditor&) = delete;

    // Pointer events in surface coordinates. The button of a release does not
    // matter; a right-button press ends any gesture.
    void PaintBox1MouseDown(Qt::MouseButton button, std::int32_t X, std::int32_t Y);
    void PaintBox1MouseMove(std::int32_t X, std::int32_t Y);
    void PaintBox1MouseUp(Qt::MouseButton button, std::int32_t X, std::int32_t Y);

    // Asks for a label of the last element when the option is on.
    void Bezeichnungeingeben();

    // Edit commands.
    void Neu1Click();
    // Empties the document without asking, and repaints.
    void NewDocument();
    // The work under the editor was replaced: a gesture in progress ends
    // without touching the new elements.
    void WorkReplaced();
    void Kopieren1Click();
    void Einfgen1Click();
    void Lschen1Click();
    void Beschreibungbearbeiten1Click();
    // Selects element index alone, as a press of the pointer tool on its
    // outline does, and repaints; an index past the end changes nothing.
    void SelectElement(std::uint32_t index);

    // Gesture state: the points, the pick and the hand press of the gesture in
    // progress.
    bool inlinie = false;
    double startx = 0, starty = 0;
    double endx = 0, endy = 0;
    double tempx = 0, tempy = 0;
    PointerPick pick; // dragpoint, inmove, movex, movey, moveobj, dragx, dragy
    bool inhand = false;
    std::int32_t dragxx = 0, dragyy = 0;
    std::int32_t ooffx = 0, ooffy = 0;
    double sx = 0, sy = 0;

    // The copy buffer: one element with its own vertex list and label.
    Telemente kopie{};
    bool kopiert = false;

private:
    void NormalPress(std::int32_t X, std::int32_t Y);
    void RightPress();
    void StartGesture(std::int32_t X, std::int32_t Y);
    void ContinueGesture(std::int32_t X, std::int32_t Y);
    void PlaceTextLabel(std::int32_t X, std::int32_t Y);
    void FinishMeasurement();
    void PointerOption();
    void ApplySquare(double& x, double& y) const;
    void SnapUnlessCtrl(std::int32_t X, std::int32_t Y, double& x, double& y) const;
    void LockAxes(Tool tool, double& x, double& y) const;
    void DrawRubberBand(std::int32_t X, std::int32_t Y);
    void DragHandles(std::int32_t X, std::int32_t Y);
    void DisplaceElement(std::uint32_t i, double dx, double dy);
    void ReleaseCopy();
    bool HasLastElement() const { return document_.count() > 0; }
    std::uint32_t LastIndex() const { return document_.count() - 1; }

    TDocument& document_;
    Scale& scale_;
    EditorHost& host_;
    EditorPrompts& prompts_;
    TVertex* kopieCursor_ = nullptr;
    // Pointer position of the last movement while moving an element.
    std::int32_t lastMoveX_ = 0, lastMoveY_ = 0;
    // A movement drew the moving element over the others: the release
    // repaints in list order.
    bool movedOnTop_ = false;
};

// The tool's element kind, or -1 for tools that make none by a gesture.
std::int32_t ElementKindOfTool(Tool tool);

// Tools whose lines Ctrl and Alt hold horizontal or vertical.
bool IsLineTool(Tool tool);
