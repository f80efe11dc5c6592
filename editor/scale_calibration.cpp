#include "scale_calibration.h"

#include "document/number_format.h"

#include <QLocale>

#include <cmath>

namespace {

// The number in text; nothing when it is no finite number.
std::optional<double> ParseNumber(const QString& text) {
    // The C locale reads "." whatever the system's settings; group separators
    // are refused so that "1,5" is no number rather than 15.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

QString ShownValueText(double value, int decimals) {
    return FormatFixed(value, decimals);
}

double ReadShownValue(const QString& text) {
    return ParseNumber(text).value_or(0.0);
}

NamedScale MakeNamedScale(const QString& name, double pixel, double wert, const QString& einheit) {
    return {name, FormatFixed(pixel, NamedScaleDecimals), FormatFixed(wert, NamedScaleDecimals),
            einheit};
}

RecalledScale RecallNamedScale(const NamedScale& row) {
    RecalledScale recalled;
    recalled.name = row.name;
    recalled.pixel = ParseNumber(row.pixel);
    if (!recalled.pixel)
        return recalled;
    recalled.wert = ParseNumber(row.wert);
    if (!recalled.wert)
        return recalled;
    recalled.einheit = row.einheit;
    return recalled;
}

void ApplyScaleValues(const ScaleDialogValues& values, Scale& scale) {
    scale.mas1 = values.pixel == 0 ? 1.0 : values.pixel;
    scale.mas2 = values.wert == 0 ? 1.0 : values.wert;
    scale.einh = values.einheit;
    scale.plane.reset(); // a plain scale replaces a plane scale
}
