#pragma once

#include "document.h"

#include <QString>

#include <array>
#include <vector>

// The results list: one row per measured element, in list order. Rows keep the
// raw values; the cell texts are formatted when the list asks for them, so a
// rebuild after every pointer movement costs only a copy per element.
struct ResultRow {
    std::int32_t typ = 0;
    QString label; // empty when the element has none
    double lang = 0;
    double flaeche = 0;
    double winkel = 0;
    std::uint32_t element = 0; // index of the element in the document
    bool selected = false;     // the element is selected on the picture
    bool inPlane = false;      // measured in the plane of a plane scale
};

// Precedes the type of a value measured in a plane, so that nobody takes
// it for one under a plain scale.
inline constexpr char16_t kPlaneMarker = u'\u25B1';

enum ResultColumn {
    kColumnTyp,
    kColumnBezeichnung,
    kColumnLaenge,
    kColumnFlaeche,
    kColumnWinkel,
    kResultColumns
};

// The column titles as designed.
QString ResultColumnTitle(int column);

// The kinds the list shows, in this order: distance, polygon, total path,
// rectangle, ellipse, angle.
inline constexpr int kListedKinds = 6;

// Type names of the listed kinds in the active language, fetched at each
// rebuild, in the order of the listed kinds.
struct ResultTypeNames {
    std::array<QString, kListedKinds> names;
    static ResultTypeNames Current();
    const QString& For(std::int32_t typ) const;
};

// Rows of the measured elements; text labels, scale lines and line elements
// are not listed. inPlane: the values were measured in a plane.
std::vector<ResultRow> BuildResultRows(const TDocument& document, bool inPlane = false);

// Text of one cell, numbers with `decimals` decimals.
QString ResultCellText(const ResultRow& row, int column, const ResultTypeNames& names,
                       int decimals);
