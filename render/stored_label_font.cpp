/*
 * Converts label fonts between their drawing form and their stored form, field by field. The
 * height passes through FontPixelHeight or FontPointSize at the font's own pixels per inch. The
 * four style flags map to bits of one style byte.
 */
#include "stored_label_font.h"

LabelFont LabelFontFromStored(const StoredFont& stored) {
    LabelFont font;
    font.face = stored.name;
    font.height = FontPixelHeight(stored.size, stored.pixelsPerInch);
    // Each flag comes from its bit; any other bits in style are dropped and are not restored by
    // StoredFontOf.
    font.bold = stored.style & kStyleBold;
    font.italic = stored.style & kStyleItalic;
    font.underline = stored.style & kStyleUnderline;
    font.strikeout = stored.style & kStyleStrikeOut;
    font.color = static_cast<TColor>(stored.colour);
    font.charset = stored.charset;
    font.pitch = stored.pitch;
    font.pixelsPerInch = stored.pixelsPerInch;
    return font;
}

StoredFont StoredFontOf(const LabelFont& font) {
    StoredFont stored;
    stored.charset = font.charset;
    stored.colour = static_cast<std::int32_t>(font.color);
    stored.name = font.face;
    stored.pitch = font.pitch;
    stored.pixelsPerInch = font.pixelsPerInch;
    stored.size = FontPointSize(font.height, font.pixelsPerInch);
    // The style byte is built only from the four flags.
    stored.style = std::uint8_t((font.bold ? kStyleBold : 0) | (font.italic ? kStyleItalic : 0) |
                                (font.underline ? kStyleUnderline : 0) |
                                (font.strikeout ? kStyleStrikeOut : 0));
    return stored;
}
