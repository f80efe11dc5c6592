/*
 * Both fields use the C locale so "." is the decimal point. Decimals are set before the range,
 * because changing decimals can alter the range and the value.
 */
#include "number_spin.h"

#include <QLocale>

TFloatSpinEdit::TFloatSpinEdit(double minimum, double maximum, double step, int decimals,
                               QWidget* parent)
    : QDoubleSpinBox(parent) {
    setLocale(QLocale::c());
    setDecimals(decimals);
    setRange(minimum, maximum);
    setSingleStep(step);
    setAccelerated(true);
}

TIntSpinEdit::TIntSpinEdit(int minimum, int maximum, int step, QWidget* parent) : QSpinBox(parent) {
    setLocale(QLocale::c());
    setRange(minimum, maximum);
    setSingleStep(step);
    setAccelerated(true);
}
