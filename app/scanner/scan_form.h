#pragma once

#include "sane_device.h"

#include <QDialog>

#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// "Scannen": the options of the open device as it describes them. The main
// ones (resolution, mode, depth, source, scan area) come first with German
// names; the device's other everyday options follow under "Weitere
// Optionen". Each change goes to the device at once, and the dialog follows
// when the device changes other options in turn.
class TScanForm : public QDialog {
public:
    explicit TScanForm(QWidget* parent = nullptr);

    // The device (not owned) whose options to show, and how to call it.
    void SetDevice(ScannerHandle* device, const QString& caption);
    // Shows the options as the device has them now.
    void Refresh();
    // The values of the options shown, by name, in the device's order.
    std::vector<std::pair<QString, OptionValue>> Values() const;

    // The field of an option, by its name; null when not shown.
    QWidget* OptionEditor(const QString& name) const;

    QLabel* ScannerLabel = nullptr;
    QGroupBox* MoreOptionsBox = nullptr;
    QPushButton* ScanBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void Change(const ScanOption& option, const OptionValue& value);
    void Press(const ScanOption& option);

    ScannerHandle* device_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QWidget* body_ = nullptr;
    QScrollArea* moreArea_ = nullptr;
    std::vector<ScanOption> shown_;
};
