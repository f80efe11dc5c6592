#pragma once

#include <QDialog>

class QLineEdit;
class QDoubleSpinBox;

// "Bezeichnung eingeben": one text field and an OK button; closing the window
// otherwise counts as not confirmed.
class TBezeichnungForm : public QDialog {
public:
    explicit TBezeichnungForm(QWidget* parent = nullptr);
    QLineEdit* Edit1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// "Neigungswinkel eingeben": the inclination in degrees of an inclined distance.
class TNeigungForm : public QDialog {
public:
    explicit TNeigungForm(QWidget* parent = nullptr);
    QDoubleSpinBox* neiged = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
