#pragma once

#include <QDialog>

class QSpinBox;

// "Nachkommastellen": how many decimals distances on the picture and every
// other value show. Only the OK button applies; closing otherwise keeps what
// was typed for the next showing but changes nothing.
class TNachkommaForm : public QDialog {
public:
    explicit TNachkommaForm(QWidget* parent = nullptr);

    QSpinBox* NachEd = nullptr;  // decimals of distances, initially 2
    QSpinBox* Nach2Ed = nullptr; // decimals of everything else, initially 4
};
