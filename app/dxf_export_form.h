#pragma once

#include <QDialog>

class QSpinBox;

// "DXF Export": into how many parts the CNC export cuts each curve before it
// replaces every part by a circular arc. Confirmed with OK; closing it any
// other way cancels the export.
class TDXFExportForm : public QDialog {
public:
    explicit TDXFExportForm(QWidget* parent = nullptr);

    QSpinBox* DivideEd = nullptr; // parts per curve, 1 to 20, initially 4
};
