#pragma once

#include "document/plane_scale.h"

#include <QDialog>
#include <QSize>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// "Entzerrtes Bild speichern": the resolution of the top-down view of the
// calibrated plane in pixels per unit, whether the measurements are drawn
// in, and the size that gives; too large a size cannot be confirmed.
class TRectifyForm : public QDialog {
public:
    explicit TRectifyForm(QWidget* parent = nullptr);

    // The plane, the picture's size and the unit; the resolution to start from.
    void Fill(const PlaneScale& plane, QSize picture, const QString& unit, double resolution,
              bool lineWork);
    double Resolution() const;
    bool LineWork() const;

    QLabel* Label1;
    QDoubleSpinBox* AufloesungEd;
    QCheckBox* CheckBox1;
    QLabel* GroesseLabel;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

private:
    void ShowSize();

    PlaneScale plane_;
    QSize picture_;
    QString unit_;
};
