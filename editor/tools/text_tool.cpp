// Text labels: one press asks for the text and places it there; the word
// "Beschriftung" follows the pointer, standing on its height. A press while
// another tool's gesture is pending only ends that gesture.
#include "editor/measuring_tool.h"

#include "i18n/message_catalogue.h"
#include "render/canvas.h"
#include "render/primitives.h"

namespace {

class TextLabel final : public MeasuringTool {
public:
    std::int32_t Kind() const override { return elText; }

    void Begin(Gesture& g, std::int32_t X, std::int32_t Y) const override {
        const ViewTransform view = g.host.View();
        g.startx = g.endx = view.ToPictureX(X);
        g.starty = g.endy = view.ToPictureY(Y);
        if (const auto text = g.prompts.AskLabel(QString())) {
            if (Telemente* e = g.document.AppendElement()) {
                e->typ = elText;
                e->closed = false;
                e->nr = 0;
                e->x1 = e->x2 = g.startx;
                e->y1 = e->y2 = g.starty;
                g.document.SetLabel(g.LastIndex(), *text);
                g.RecordPlaced();
            }
        }
        g.host.Repaint();
        g.PointerOption();
    }

    // The text tool has no element to continue: the pending gesture ends as a
    // right-button press would end it (no polygon closing), and nothing is
    // placed.
    void Continue(Gesture& g, std::int32_t, std::int32_t) const override { g.End(false); }

    void Follow(Gesture& g, std::int32_t X, std::int32_t Y) const override {
        const ViewTransform view = g.host.View();
        const DrawingSettings settings = g.host.Settings();
        g.host.DrawFeedback([&](Canvas& canvas) {
            SelectScaledLabelFont(canvas, settings, view);
            const QString text = GetMessageText(7);
            const std::int32_t h = canvas.TextExtent(text).height();
            mytextout(canvas, settings, X, Y - h, text);
        });
    }
    bool Previews() const override { return true; }

    const char* NextStep(const Gesture&) const override {
        return "Klicken Sie, wo die Beschriftung stehen soll";
    }
};

} // namespace

const MeasuringTool& TextTool() {
    static const TextLabel tool;
    return tool;
}
