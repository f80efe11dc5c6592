#pragma once

#include "editor/editor_host.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// "Perspektivischer Maßstab": the real width and height of the rectangle
// whose four corners were clicked, its unit, and whether the calibration is
// shown. OK takes them; "Abbrechen" or the close box change nothing.
class TPlaneScaleForm : public QDialog {
public:
    explicit TPlaneScaleForm(QWidget* parent = nullptr);

    void Fill(const PlaneSize& size);
    PlaneSize Values() const;

    QLabel* Label1;
    QDoubleSpinBox* BreiteEd;
    QLabel* Label2;
    QDoubleSpinBox* HoeheEd;
    QLabel* Label3;
    QComboBox* EinheitEd;
    QCheckBox* CheckBox1;
    QLabel* Label4;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

protected:
    // The width is entered first: its field has the focus, its text selected.
    void showEvent(QShowEvent* event) override;
};
