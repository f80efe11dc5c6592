#pragma once

#include "document/hit_testing.h"
#include "document/view_transform.h"
#include "render/drawing_settings.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class Canvas;

// The tools of the tool bar; exactly one is down, or none at start-up.
enum class Tool {
    None,
    Zeiger,
    Hand,
    Dimension,
    Strecke,
    Polygon,
    Rect,
    Circle,
    Schraeg,
    Massstab,
    Text,
    Angle,
    Perspektive, // the plane scale: four corners of a known rectangle
};

// Modifier keys at the moment of a pointer event. Ctrl is either Ctrl key,
// leftCtrl only the left one.
struct KeyState {
    bool ctrl = false;
    bool leftCtrl = false;
    bool alt = false;
};

// What the editor needs of the window around it. The main window implements it
// with its controls; tests implement it with plain values.
class EditorHost {
public:
    virtual ~EditorHost() = default;

    virtual ViewTransform View() const = 0;
    virtual DrawingSettings Settings() const = 0;
    virtual Tool ToolDown() const = 0;
    // Puts a tool button down without running its click handler.
    virtual void SetToolDown(Tool tool) = 0;
    virtual KeyState Keys() const = 0;

    // "Bezeichnung für Elemente gleich mit abfragen"
    virtual bool AskForLabels() const = 0;
    // "Nach Messung wieder den Zeiger auswählen"
    virtual bool BackToPointer() const = 0;

    // The paint pass, presented.
    virtual void Repaint() = 0;
    // One movement of a drag in which the listed elements move and nothing
    // else changes: a window may draw them over what it kept of the rest.
    virtual void RepaintDragged(std::span<const std::uint32_t> moving) {
        static_cast<void>(moving);
        Repaint();
    }
    // A pass rendered without presenting, then draw(canvas) over the back
    // buffer, then one present: feedback that never flickers.
    virtual void DrawFeedback(const std::function<void(Canvas&)>& draw) = 0;
    // Measures a label in the label font at the current zoom, as drawn.
    virtual LabelMeasure MeasureLabel() = 0;

    // Scroll positions (the negated offsets); setting them clamps to the
    // scroll range and does not repaint.
    virtual std::int32_t HorizontalScroll() const = 0;
    virtual std::int32_t VerticalScroll() const = 0;
    virtual void SetScrollQuietly(std::int32_t horizontal, std::int32_t vertical) = 0;

    // The scale dialog (options file, repaint); whether it was confirmed, and
    // so the scale taken.
    virtual bool Numerisch() = 0;
    // The check mark of "Anzeigen": the reference line is shown.
    virtual bool ScaleLineShown() const = 0;
    virtual void SetScaleLineShown(bool shown) = 0;

    // Moves the mouse pointer by whole surface pixels.
    virtual void MovePointerBy(std::int32_t dx, std::int32_t dy) = 0;
};

// The real size of the rectangle a plane scale is calibrated on, as
// its dialog asks for it: the width along its top side, the height along its
// left side, the unit, and the check mark of "Anzeigen".
struct PlaneSize {
    double width = 1;
    double height = 1;
    QString unit;
    bool showScaleLine = true;
};

// The editor's modal dialogs. Unconfirmed dialogs give no value.
class EditorPrompts {
public:
    virtual ~EditorPrompts() = default;
    // "Bezeichnung eingeben" with its field preset to initial.
    virtual std::optional<QString> AskLabel(const QString& initial) = 0;
    // "Neigungswinkel eingeben" with its field preset to initial.
    virtual std::optional<double> AskInclination(double initial) = 0;
    // "Perspektivischer Maßstab" with its fields preset to initial, placed
    // so that it leaves clear (surface coordinates) uncovered.
    virtual std::optional<PlaneSize> AskPlaneSize(const PlaneSize& initial, const QRect& clear) = 0;
};
