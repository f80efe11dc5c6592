#pragma once

#include "canvas.h"
#include "color.h"

#include <QString>

#include <cstdint>

// The label font chosen in the font dialog: face, height (negative = character
// height in pixels), style and colour of every text on the drawing. The
// character set, pitch and pixels per inch travel with it into project files.
struct LabelFont {
    QString face = QStringLiteral("Tahoma");
    std::int32_t height = -15;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    TColor color = clRed;
    std::uint8_t charset = 1;
    std::uint8_t pitch = 0;
    std::int32_t pixelsPerInch = 96;

    friend bool operator==(const LabelFont&, const LabelFont&) = default;
};

// Everything besides the document and the view that decides how a pass looks.
struct DrawingSettings {
    TColor lineColor = clRed;  // pens of all outlines, fills of arrowheads
    double lineWidth = 2.0;    // picture pixels
    double arrowLength = 30.0; // picture pixels
    LabelFont labelFont;
    bool outlineText = false;        // "Schrift umranden, um die Lesbarkeit zu verbessern"
    bool showScaleLine = true;       // "Anzeigen" in the scale menu
    bool showPicture = true;         // "Zeige Bild"
    bool markersHidden = false;      // the hand tool is down: no point markers
    std::int32_t decimalsLength = 2; // distances and the scale line on the picture
    std::int32_t decimalsOther = 4;  // every other value

    friend bool operator==(const DrawingSettings&, const DrawingSettings&) = default;
};
