#pragma once

#include <QAbstractSpinBox>

// A floating-point spin field without bounds that holds its value as text:
// setting a value writes it with the field's decimals, reading the value
// parses the text as it stands (0 when it is no number). So what the user
// sees is exactly what is taken. Steps of the arrows and keys are 1.
class TShownNumberEdit : public QAbstractSpinBox {
public:
    explicit TShownNumberEdit(QWidget* parent = nullptr);

    double value() const;
    void setValue(double value);

    int decimals() const { return decimals_; }
    // Rewrites the value shown with the new number of decimals.
    void setDecimals(int decimals);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int decimals_ = 2;
};
