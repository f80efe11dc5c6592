#pragma once

#include "document/measure.h"
#include "files/options_file.h"

#include <QString>

#include <optional>

// The rules of the scale dialog, apart from its widgets.

// A number field of the dialog holds its value as text: a value set is
// written with the field's decimals (at most 15 significant digits, halves
// away from zero, "." as separator), and the value read is that text parsed.
QString ShownValueText(double value, int decimals);
// A text that is no finite number with "." as separator reads as 0. Outer
// blanks are allowed, thousands separators are not.
double ReadShownValue(const QString& text);

// Decimals of the number texts of a stored named scale.
inline constexpr int NamedScaleDecimals = 10;

// The entries of the dialog that make up a scale.
struct ScaleDialogValues {
    double pixel = 1.0;        // PixelEd, as shown
    double wert = 1.0;         // entsprichted, as shown
    QString einheit;           // text of EinheitEd
    bool showScaleLine = true; // CheckBox1, the check mark of "Anzeigen"
};

// The row "Maßstab speichern" appends: the name and both numbers written with
// 10 decimals and the unit.
NamedScale MakeNamedScale(const QString& name, double pixel, double wert, const QString& einheit);

// What "Maßstab zurückholen" sets, in this order: the name, the pixels, the
// value, the unit. Numbers are read as ReadShownValue reads them, except that
// a number text that cannot be read stops the recall there: the later entries
// stay empty, and their fields keep their contents.
struct RecalledScale {
    QString name;
    std::optional<double> pixel;
    std::optional<double> wert;
    std::optional<QString> einheit;
};
RecalledScale RecallNamedScale(const NamedScale& row);

// The scale taken when the dialog closes: mas1 := pixels, mas2 := value,
// einh := unit. An exact 0 becomes 1 so that no length divides by 0; negative
// numbers are taken as they are. A plane scale gives way to it.
void ApplyScaleValues(const ScaleDialogValues& values, Scale& scale);
