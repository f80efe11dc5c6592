/*
 * Plays the window around the editor and its dialogs for tests, as both EditorHost and
 * EditorPrompts, through public fields that the tests set and read. Each repaint or feedback call
 * runs a full paint pass over the shared document and scale, so derived values are current just as
 * in the window. Dialog answers are taken from the front of queues, and an empty queue means
 * cancel. Counters and recorded initial values show what the editor asked for.
 */
#pragma once

#include "editor/editor.h"
#include "render/paint_pass.h"
#include "render/primitives.h"
#include "render/recording_canvas.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

// The window around the editor, for tests: plain values for the controls,
// counters for repaints, a recording canvas for feedback, scripted dialogs.
class ScriptedHost final : public EditorHost, public EditorPrompts {
public:
    // Only references are held, so the document and the scale must outlive the host.
    explicit ScriptedHost(TDocument& document, Scale& scale) : document_(document), scale_(scale) {}

    ViewTransform view{100, 0, 0};
    DrawingSettings settings;
    Tool tool = Tool::None;
    KeyState keys;
    bool askForLabels = false;
    bool backToPointer = false;
    int repaints = 0;
    int presents = 0;
    int numerisch = 0;
    bool numerischConfirmed = true;
    bool scaleLineShown = true;
    std::int32_t pointerX = 0, pointerY = 0;
    std::int32_t scrollH = 0, scrollV = 0;
    RecordingCanvas feedback;
    std::deque<std::optional<QString>> labelAnswers;
    std::deque<std::optional<double>> inclinationAnswers;
    std::deque<PlaneSize> planeAnswers; // none left: the dialog is cancelled
    std::vector<PlaneSize> planeInitials;
    QRect planeClear; // what the last size dialog was to leave uncovered
    int labelPrompts = 0;
    QStringList labelInitials;

    // The offsets are the negated scroll positions, so a horizontal scroll of 100 puts the
    // picture's origin at -100.
    ViewTransform View() const override { return {view.zoom, -scrollH, -scrollV}; }
    DrawingSettings Settings() const override { return settings; }
    Tool ToolDown() const override { return tool; }
    void SetToolDown(Tool t) override { tool = t; }
    KeyState Keys() const override { return keys; }
    bool AskForLabels() const override { return askForLabels; }
    bool BackToPointer() const override { return backToPointer; }

    // A real pass over the document, so derived values and text boxes are
    // what the window would show.
    void Repaint() override {
        ++repaints;
        // presents counts every frame shown, repaints only the full repaints.
        ++presents;
        RunPass();
    }
    void DrawFeedback(const std::function<void(Canvas&)>& draw) override {
        // The full pass runs first, then the recording canvas is emptied, so feedback holds only
        // the latest frame's drawing.
        RunPass();
        feedback.Reset();
        draw(feedback);
        ++presents;
    }
    LabelMeasure MeasureLabel() override {
        // The font is fixed when the measure is made and copied into it, and each measurement uses
        // a fresh canvas.
        const CanvasFont font = ScaledLabelFont(settings, View());
        return [font](QStringView text) {
            RecordingCanvas canvas;
            canvas.SetFont(font);
            return canvas.TextExtent(text);
        };
    }
    std::int32_t HorizontalScroll() const override { return scrollH; }
    std::int32_t VerticalScroll() const override { return scrollV; }
    void SetScrollQuietly(std::int32_t h, std::int32_t v) override {
        // Scroll positions are held within ±10000.
        scrollH = std::clamp(h, -10000, 10000);
        scrollV = std::clamp(v, -10000, 10000);
    }
    bool ScaleLineShown() const override { return scaleLineShown; }
    void SetScaleLineShown(bool shown) override { scaleLineShown = shown; }
    void MovePointerBy(std::int32_t dx, std::int32_t dy) override {
        pointerX += dx;
        pointerY += dy;
    }
    bool Numerisch() override {
        ++numerisch;
        return numerischConfirmed;
    }

    std::optional<QString> AskLabel(const QString& initial) override {
        ++labelPrompts;
        labelInitials << initial;
        if (labelAnswers.empty())
            return std::nullopt;
        // A queued nullopt plays a cancelled dialog, a queued text a confirmed one.
        const bool confirmed = labelAnswers.front().has_value();
        const QString text = labelAnswers.front().value_or(QString());
        labelAnswers.pop_front();
        return confirmed ? std::optional<QString>(text) : std::nullopt;
    }
    std::optional<double> AskInclination(double) override {
        if (inclinationAnswers.empty())
            return std::nullopt;
        auto answer = inclinationAnswers.front();
        inclinationAnswers.pop_front();
        return answer;
    }

    std::optional<PlaneSize> AskPlaneSize(const PlaneSize& initial, const QRect& clear) override {
        // Recorded before the answer is taken, so cancelled dialogs are recorded too.
        planeInitials.push_back(initial);
        planeClear = clear;
        if (planeAnswers.empty())
            return std::nullopt;
        const PlaneSize answer = planeAnswers.front();
        planeAnswers.pop_front();
        return answer;
    }

private:
    void RunPass() {
        RecordingCanvas canvas;
        // Totals start fresh on each pass and the canvas is dropped; what lasts is what the pass
        // writes into the document, such as derived values.
        VertexTotals calc;
        PaintContext ctx{document_, scale_, View(), settings, calc};
        PaintElements(canvas, ctx);
    }

    TDocument& document_;
    Scale& scale_;
};
