#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The length units the scale dialog offers, in its order, with their size.
struct LengthUnit {
    const char16_t* name; // as the dialog lists it (German)
    double millimetres;   // one unit in millimetres
};

// "mm", "cm", "dm", "m", "km", "Fuß", "Yard", "Inch", "Meilen", "Seemeilen",
// "µm", "nm", "pm".
QStringList LengthUnitNames();

// One unit named unit in millimetres: a unit of the list, written in any case
// and with blanks around it, or its translation into the active language.
// Nothing for any other name ("Pixel" included).
std::optional<double> MillimetresPerUnit(const QString& unit);
