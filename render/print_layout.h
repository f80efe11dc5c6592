#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// Unit PrintFUnit without its widgets: where the print layout dialog puts the
// page in its preview and the picture on the page, and how its two
// percentages follow each other. Integer arithmetic as the dialog does it;
// every size may be 0 (no picture, no printer) without a division by zero.

// The choices of the dialog.
struct PrintChoices {
    bool useFullPage = true; // "Seite voll nutzen"; otherwise "Benutzerdefiniert"
    bool keepAspect = true;  // "Seitenverhältnis beibehalten"
    bool centred = true;     // "Zentrierte Ausgabe"
    int widthPercent = 50;   // "Breite in %:"
    int heightPercent = 50;  // "Höhe in %:"
};

// The page of page.width() × page.height() printer pixels shrunk into a
// preview box and centred there: a landscape page fills the box's width, any
// other its height. Empty when the page or the box has no size.
QRect PreviewPageRect(QSize box, QSize page);

// The picture of picture.width() × picture.height() pixels on the page
// rectangle: the whole page, the whole page at the picture's proportions, or
// the chosen percentages of its width and height; centred or at the top-left
// corner. Empty when the picture or the page has no size.
QRect PlacePicture(const QRect& page, QSize picture, const PrintChoices& choices);

// The height percentage that gives the picture its proportions at a width of
// widthPercent of the page, truncated (the field then clamps it to 1 … 100);
// and the width for a height. Nothing when a size is 0.
std::optional<int> CoupledHeightPercent(QSize picture, QSize page, int widthPercent);
std::optional<int> CoupledWidthPercent(QSize picture, QSize page, int heightPercent);
