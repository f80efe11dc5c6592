#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// Shown while a scan runs, without blocking the window: the lines read so far
// and a cancel button. Closing it cancels as well.
class TScanProgressForm : public QDialog {
public:
    explicit TScanProgressForm(QWidget* parent = nullptr);

    std::function<void()> onCancel;

    // A new scan begins.
    void Begin();
    // lines read of expected (-1: not known).
    void Show(std::int64_t lines, std::int32_t expected);

    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void reject() override;

private:
    void CancelClick();
};
