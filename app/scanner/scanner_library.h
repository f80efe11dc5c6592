#pragma once

#include "sane_device.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QWidget;
class ScanSession;
class TScanForm;
class TScanProgressForm;
class TScannerSelectForm;
class WindowPrompts;

// The scanner bridge of the main window. Choosing a scanner only chooses it.
// Scanning asks for the device's options, then reads on a worker thread while
// the window stays usable; the finished picture is posted to the window as a
// ScanDoneEvent, and every failure is told to the user here. The entry points
// keep the names the window has always called them by.
class ScannerLibrary : public QObject {
public:
    // window: parent of the dialogs and receiver of the finished pictures.
    explicit ScannerLibrary(QWidget* window);
    // A scan still running is cancelled and waited for, the device released.
    ~ScannerLibrary() override;

    // Modal dialogs run through prompts (not owned).
    void SetWindowPrompts(WindowPrompts* prompts);
    // How many bytes a picture may still take (tests give a fixed figure).
    void SetAvailableMemory(std::function<std::int64_t()> availableMemory);

    void TWAIN_SelectScanner(QWidget* window);
    // Returns once the scan runs (or did not start).
    void TWAIN_ScanImage(QWidget* window);

    bool Scanning() const { return session_ != nullptr; }

    TScannerSelectForm* SelectForm = nullptr;
    TScanForm* ScanForm = nullptr;
    TScanProgressForm* ProgressForm = nullptr;

private:
    // The devices found, with a busy cursor meanwhile; false after telling
    // the user that there are none.
    bool FindDevices(std::vector<ScannerDevice>& devices);
    bool ChooseFrom(const std::vector<ScannerDevice>& devices);
    void ScanFinished();
    void ShowFailure(const QString& text);
    void ShowProgress();

    QWidget* window_;
    WindowPrompts* prompts_ = nullptr;
    std::function<std::int64_t()> availableMemory_;
    std::shared_ptr<ScannerRuntime> runtime_;
    std::vector<ScannerDevice> known_; // found last, to describe the chosen one
    std::unique_ptr<ScanSession> session_;
    QTimer progressTimer_;
    // What the user set last, per device, for the next scan of the run.
    std::map<QString, std::vector<std::pair<QString, OptionValue>>> lastValues_;
};
