#pragma once

#include "editor_host.h"
#include "gesture.h"
#include "history.h"
#include "plane_corner_drag.h"
#include "work_changes.h"

#include "document/measure.h"

#include <Qt>

// The interaction with the drawing surface and the edit commands, behind the
// one dispatcher the window calls: each measuring tool's presses and rubber
// band go to its handler (measuring_tool.h); picking, dragging handles,
// moving elements and panning, and copy, paste, delete and label editing are
// here. Everything visible goes through the host.
class TEditor {
public:
    // picture is the work's picture, for the history.
    TEditor(TDocument& document, Scale& scale, dib& picture, EditorHost& host,
            EditorPrompts& prompts);
    ~TEditor();

    TEditor(const TEditor&) = delete;
    TEditor& operator=(const TEditor&) = delete;

    // Pointer events in surface coordinates. The button of a release does not
    // matter; a right-button press ends any drag and any gesture.
    void PaintBox1MouseDown(Qt::MouseButton button, std::int32_t X, std::int32_t Y);
    void PaintBox1MouseMove(std::int32_t X, std::int32_t Y);
    void PaintBox1MouseUp(Qt::MouseButton button, std::int32_t X, std::int32_t Y);

    // Asks for a label of the last element when the option is on.
    void Bezeichnungeingeben() { gesture_.AskLabel(); }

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

    // The measuring gesture in progress.
    const Gesture& CurrentGesture() const { return gesture_; }

    // The history of the work. Undo and redo first end what is in progress
    // (a gesture as Escape would, any drag), then repaint.
    THistory& History() { return history_; }
    void Undo();
    void Redo();
    // Ends a gesture in progress as Escape does and any drag, so that a
    // command that changes the work starts from a settled one.
    void Settle();

    // Escape: abandons the gesture in progress as a right-button press would,
    // without the label prompt.
    void Escape();
    // An arrow key (dx, dy of -1, 0, 1), ten times with Shift: with the
    // pointer tool the selected elements move by that many surface pixels,
    // one history step per run of keys; with a handle under the pointer, or
    // with any other tool, the pointer moves instead so that the next press
    // lands exactly.
    void ArrowKey(std::int32_t dx, std::int32_t dy, bool large);
    // What the status bar says the next press does, translated.
    QString Guidance() const;
    // A handle of a selected element, or a corner of the plane scale,
    // is being dragged.
    bool DraggingHandle() const { return pick.dragpoint || cornerDrag_.Active(); }

private:
    void NormalPress(std::int32_t X, std::int32_t Y);
    void RightPress();
    void EndDrags();
    void DragHandles(std::int32_t X, std::int32_t Y);
    // Ends a drag of a corner of the plane scale as one step.
    void EndCornerDrag();
    void DisplaceElement(std::uint32_t i, double dx, double dy);
    void ReleaseCopy();

    void RecordPlaces(const char* text, std::vector<ElementsPlaced::Entry> before, int key = -1);
    void AppendedStep(const char* text);
    void RecordRemoved(const char* text, std::vector<std::uint32_t> indices);

    TDocument& document_;
    EditorHost& host_;
    EditorPrompts& prompts_;
    THistory history_;
    Gesture gesture_;
    // Where the elements of a handle drag were when it began.
    std::vector<ElementsPlaced::Entry> dragBefore_;
    // The pointer's last position on the surface.
    std::int32_t pointerX_ = 0, pointerY_ = 0;
    // The run of arrow keys: the history's seal and where the pointer is to
    // be after the last key, and whether the run began on a handle.
    struct ArrowRun {
        int seals = -1;
        std::int32_t x = 0, y = 0;
        bool onHandle = false;
    } arrowRun_;

    // Drag state: the pick of the last pointer press, the hand press, and
    // the displacement of a handle drag.
    PointerPick pick; // dragpoint, inmove, movex, movey, moveobj, dragx, dragy
    bool inhand = false;
    PlaneCornerDrag cornerDrag_;
    std::int32_t dragxx = 0, dragyy = 0;
    std::int32_t ooffx = 0, ooffy = 0;
    double sx = 0, sy = 0;
    // Pointer position of the last movement while moving an element.
    std::int32_t lastMoveX_ = 0, lastMoveY_ = 0;

    // The copy buffer: one element with its own vertex list and label.
    Telemente kopie{};
    bool kopiert = false;
    TVertex* kopieCursor_ = nullptr;
    // A movement drew the moving element over the others: the release
    // repaints in list order.
    bool movedOnTop_ = false;
};
