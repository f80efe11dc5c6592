#pragma once

#include "sane_device.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;

// "Scanner wählen": the devices found, with vendor, model and device name.
class TScannerSelectForm : public QDialog {
public:
    explicit TScannerSelectForm(QWidget* parent = nullptr);

    // Lists the devices and selects the one named chosen (else the first).
    void SetDevices(const std::vector<ScannerDevice>& devices, const QString& chosen);
    // Device name of the selected row; empty when none is selected.
    QString SelectedName() const;

    QTreeWidget* ScannerList = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
