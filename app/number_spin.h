#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

// Spin fields that show and read numbers with "." whatever the system locale,
// and clamp every value set into their range.
class TFloatSpinEdit : public QDoubleSpinBox {
public:
    TFloatSpinEdit(double minimum, double maximum, double step, int decimals,
                   QWidget* parent = nullptr);
};

class TIntSpinEdit : public QSpinBox {
public:
    TIntSpinEdit(int minimum, int maximum, int step, QWidget* parent = nullptr);
};
