#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QStaticText>
#include <QString>

#include <cstdint>
#include <optional>

// Labels and values are the same texts from one pass to the next: each is
// measured and laid out once per font and drawn from that layout afterwards.
// Widths are the font metrics' own, so hit testing, which measures with the
// same metrics, sees the boxes exactly as drawn.
struct TurnedText {
    QImage image;  // the text turned and rendered, premultiplied alpha
    QPoint offset; // of the image's top-left corner from the text's anchor
};

struct CachedText {
    QStaticText layout;
    int width = 0;
    // Turned text: the glyph outlines, and per angle and colour the rendered
    // result. Glyphs rendered at each new angle would otherwise be loaded
    // from the font file again on every pass.
    std::optional<QPainterPath> outline;
    QHash<std::uint64_t, TurnedText> turned;
};

class TextCache {
public:
    // fontKey is font.key(), which is costly to build: the caller keeps it.
    CachedText& Lookup(const QFont& font, const QString& fontKey, const QFontMetrics& metrics,
                       QStringView text);
    // The glyph outlines of text with its top-left corner at the origin.
    const QPainterPath& Outline(CachedText& entry, const QFont& font, const QFontMetrics& metrics,
                                QStringView text);
    // The text turned by escapement (tenths of a degree, counter-clockwise)
    // about its anchor and rendered antialiased in argb; null when that
    // picture would be too large to keep (text at a very high zoom).
    const TurnedText* Turned(CachedText& entry, const QFont& font, const QFontMetrics& metrics,
                             QStringView text, std::int32_t escapement, QRgb argb);

private:
    // Limits of each of the two generations.
    static constexpr qsizetype kMaxEntries = 20000;
    static constexpr qsizetype kMaxImageBytes = 64 << 20;
    static constexpr qint64 kMaxTurnedPixels = 512 * 512;
    QHash<QString, CachedText> entries_; // used since the last turn of generations
    QHash<QString, CachedText> older_;
    QString key_;
    qsizetype imageBytes_ = 0;
};

// One cache per thread: painting happens on the window thread, exports may
// render elsewhere.
TextCache& ThreadTextCache();
