#pragma once

#include "paint_context.h"

#include "core/dib.h"

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

// What a drag draws on each movement in a large document. When the drag
// begins, the picture and every element that does not move are rendered once
// into a layer; each movement copies that layer into the back buffer and
// draws only the moving elements over it, in list order among themselves.
// The layer is made anew when anything it shows changes (surface size, view,
// drawing settings, picture, number of elements, which elements move) and
// when the host drops it, which it does on every other repaint; the release
// of a drag repaints the whole pass in list order.
class DragLayer {
public:
    void Render(QImage& bit, QSize size, PaintContext& ctx, const dib& picture,
                std::span<const std::uint32_t> moving);
    void Drop() { layer_ = QImage(); }
    // Layers made so far.
    std::int32_t Builds() const { return builds_; }

private:
    struct Key {
        QSize size;
        std::int32_t zoom = 0, offx = 0, offy = 0;
        DrawingSettings settings;
        const std::uint8_t* picture = nullptr;
        std::uint32_t count = 0;
        std::vector<std::uint32_t> moving;
        friend bool operator==(const Key&, const Key&) = default;
    };

    QImage layer_;
    Key key_;
    std::int32_t builds_ = 0;
};

// The elements a movement redraws: the moving ones and every closed element
// whose closing line ends at the head of a moving chain, ascending.
std::vector<std::uint32_t> RedrawnWhileMoving(const TDocument& document,
                                              std::span<const std::uint32_t> moving);
