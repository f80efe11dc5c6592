/*
 * Caches per-font text layouts and widths in two generations of hash tables, and, when asked, the
 * glyph outlines and rendered images of text turned to an angle. Lookup finds or builds the entry
 * for a font key and a text. Outline and Turned then fill that entry lazily, so they must be given
 * the entry Lookup returned, with the same font, metrics and text. Bytes of turned images count
 * towards the generation limit, and ThreadTextCache gives each thread a cache of its own.
 */
#include "text_cache.h"

#include <QPainter>
#include <QTransform>

CachedText& TextCache::Lookup(const QFont& font, const QString& fontKey,
                              const QFontMetrics& metrics, QStringView text) {
    // key_ is a member so its buffer is reused from call to call; the newline keeps a font key and
    // a text from running together.
    key_ = fontKey;
    key_ += QLatin1Char('\n');
    key_ += text;
    if (auto found = entries_.find(key_); found != entries_.end())
        return *found;
    // When the newer generation is full it becomes the older one and the
    // oldest is dropped: what the passes keep drawing stays cached, however
    // long the cache has been in use.
    if (entries_.size() >= kMaxEntries || imageBytes_ > kMaxImageBytes) {
        // Moving the newer table into older_ discards whatever older_ held. imageBytes_ restarts
        // at zero because it counts the newer generation only.
        older_ = std::move(entries_);
        entries_ = {};
        imageBytes_ = 0;
    }
    // An entry found in the older generation is moved up, and its turned images are added to the
    // newer generation's byte count.
    if (auto old = older_.find(key_); old != older_.end()) {
        for (const TurnedText& t : old->turned)
            imageBytes_ += t.image.sizeInBytes();
        // The reference points into entries_, which a later Lookup may rehash or swap into older_,
        // so callers must not keep it across Lookup calls.
        CachedText& kept = *entries_.insert(key_, std::move(*old));
        older_.erase(old);
        return kept;
    }
    const QString s = text.toString();
    // The width comes from the same metrics that hit testing uses; the outline and turned images
    // start empty.
    CachedText entry{QStaticText(s), metrics.horizontalAdvance(s), std::nullopt, {}};
    entry.layout.setTextFormat(Qt::PlainText);
    entry.layout.setPerformanceHint(QStaticText::AggressiveCaching);
    // Laid out once for an untransformed painter; AggressiveCaching lets Qt keep the glyph data
    // for redrawing.
    entry.layout.prepare(QTransform(), font);
    return *entries_.insert(key_, std::move(entry));
}

const QPainterPath& TextCache::Outline(CachedText& entry, const QFont& font,
                                       const QFontMetrics& metrics, QStringView text) {
    // Built on first use only. addText places the baseline at y, so passing the ascent puts the
    // text's top edge at the origin.
    if (!entry.outline) {
        entry.outline.emplace();
        entry.outline->addText(0, metrics.ascent(), font, text.toString());
    }
    return *entry.outline;
}

const TurnedText* TextCache::Turned(CachedText& entry, const QFont& font,
                                    const QFontMetrics& metrics, QStringView text,
                                    std::int32_t escapement, QRgb argb) {
    // Escapement fills the upper 32 bits and the colour the lower ones. For example, 900 with
    // opaque black 0xff000000 gives 0x00000384ff000000. A negative escapement keeps its
    // two's-complement bits, so it gives a different key.
    const std::uint64_t key = std::uint64_t(std::uint32_t(escapement)) << 32 | argb;
    if (auto found = entry.turned.find(key); found != entry.turned.end())
        return &*found;
    QTransform turn;
    // Escapement is tenths of a degree counter-clockwise, while QTransform::rotate turns clockwise
    // on a y-down surface: 900 becomes rotate(-90).
    turn.rotate(-escapement / 10.0);
    const QPainterPath& outline = Outline(entry, font, metrics, text);
    // One pixel of margin for the antialiased edge.
    const QRect box = turn.map(outline).boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    // Nothing is cached here, so a caller that gets null will get null again for the same angle.
    if (qint64(box.width()) * box.height() > kMaxTurnedPixels)
        return nullptr;
    TurnedText turned{
        QImage(box.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied),
        box.topLeft()};
    turned.image.fill(Qt::transparent);
    {
        QPainter painter(&turned.image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Shifting by the box's corner first puts the turned outline's bounding box at the image
        // origin; the box's top-left is kept as the offset back to the anchor.
        painter.translate(-box.left(), -box.top());
        painter.setTransform(turn, true);
        painter.fillPath(outline, QColor::fromRgba(argb));
    }
    imageBytes_ += turned.image.sizeInBytes();
    return &*entry.turned.insert(key, std::move(turned));
}

TextCache& ThreadTextCache() {
    thread_local TextCache cache;
    return cache;
}
