/*
 * Implements the spin field over the scale dialog's text rules; the line edit's text is the only
 * stored value.
 */
#include "shown_number_edit.h"

#include "scale_calibration.h"

#include <QLineEdit>

TShownNumberEdit::TShownNumberEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setAlignment(Qt::AlignRight);
    setValue(0);
}

double TShownNumberEdit::value() const {
    return ReadShownValue(text());
}

void TShownNumberEdit::setValue(double value) {
    lineEdit()->setText(ShownValueText(value, decimals_));
}

void TShownNumberEdit::setDecimals(int decimals) {
    // Read with the old decimals first, so the value is kept and only its text is rewritten.
    const double shown = value();
    decimals_ = decimals;
    setValue(shown);
}

void TShownNumberEdit::stepBy(int steps) {
    setValue(value() + steps);
}

QAbstractSpinBox::StepEnabled TShownNumberEdit::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}
