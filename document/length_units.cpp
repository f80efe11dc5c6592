#include "length_units.h"

#include "i18n/translateunit.h"

#include <array>

namespace {

// Mile and nautical mile as defined since 1959 and 1929; the foot, yard and
// inch of the same agreement.
constexpr std::array<LengthUnit, 13> kLengthUnits = {{
    {u"mm", 1.0},
    {u"cm", 10.0},
    {u"dm", 100.0},
    {u"m", 1000.0},
    {u"km", 1e6},
    {u"Fuß", 304.8},
    {u"Yard", 914.4},
    {u"Inch", 25.4},
    {u"Meilen", 1609344.0},
    {u"Seemeilen", 1852000.0},
    {u"µm", 1e-3},
    {u"nm", 1e-6},
    {u"pm", 1e-9},
}};

// A name in one case. Folding makes the micro sign the Greek mu; "ß" has no
// capital of its own and is written "SS" in capitals.
QString Folded(const QString& name) {
    return name.toCaseFolded().replace(QChar(0x00DF), QStringLiteral("ss"));
}

} // namespace

QStringList LengthUnitNames() {
    QStringList names;
    for (const LengthUnit& unit : kLengthUnits)
        names << QString::fromUtf16(unit.name);
    return names;
}

std::optional<double> MillimetresPerUnit(const QString& unit) {
    const QString wanted = Folded(unit.trimmed());
    if (wanted.isEmpty())
        return std::nullopt;
    for (const LengthUnit& known : kLengthUnits) {
        const QString name = QString::fromUtf16(known.name);
        if (wanted == Folded(name) || wanted == Folded(TranslateText(name).trimmed()))
            return known.millimetres;
    }
    return std::nullopt;
}
