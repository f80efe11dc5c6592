/*
 * Drives a scan from the main window: finding devices behind a busy cursor, letting the user pick
 * one, opening it and showing its options with the last values restored, then handing the device
 * to a ScanSession on a worker thread. A 100 ms timer feeds the session's counters to the progress
 * form. When the worker ends, a queued call runs ScanFinished on the window thread, which joins,
 * collects the status and picture, and either posts a ScanDoneEvent or reports the failure. A
 * non-null session_ marks a scan in progress.
 */
#include "scanner_library.h"

#include "scan_form.h"
#include "scan_messages.h"
#include "scan_progress_form.h"
#include "scan_session.h"
#include "scanned_dib.h"
#include "scanner_choice.h"
#include "scanner_select_form.h"

#include "app/window_prompts.h"
#include "busy_call.h"
#include "core/memory_budget.h"
#include "core/prompts.h"
#include "i18n/translateunit.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// Shared default for modal dialogs, used whenever no other prompts are set.
DialogWindowPrompts& RealDialogs() {
    static DialogWindowPrompts dialogs;
    return dialogs;
}

// Falls back to the bare name when the device is not in the last list found, as when the choice
// came from settings and no search ran in this session.
QString Describe(const std::vector<ScannerDevice>& known, const QString& name) {
    for (const ScannerDevice& device : known)
        if (device.name == name)
            return QStringLiteral("%1 %2 (%3)").arg(device.vendor, device.model, device.name);
    return name;
}

} // namespace

ScannerLibrary::ScannerLibrary(QWidget* window)
    : window_(window), prompts_(&RealDialogs()), availableMemory_(AvailableMemoryBytes) {
    SelectForm = new TScannerSelectForm(window);
    ScanForm = new TScanForm(window);
    ProgressForm = new TScanProgressForm(window);
    ProgressForm->onCancel = [this] {
        if (session_)
            session_->Cancel();
    };
    progressTimer_.setInterval(100);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { ShowProgress(); });
}

ScannerLibrary::~ScannerLibrary() {
    progressTimer_.stop();
    session_.reset();
}

void ScannerLibrary::SetWindowPrompts(WindowPrompts* prompts) {
    prompts_ = prompts ? prompts : &RealDialogs();
}

void ScannerLibrary::SetAvailableMemory(std::function<std::int64_t()> availableMemory) {
    availableMemory_ = std::move(availableMemory);
}

bool ScannerLibrary::FindDevices(std::vector<ScannerDevice>& devices) {
    if (!runtime_)
        runtime_ = ScannerRuntime::Acquire();
    RunBusy(window_, TranslateText(QStringLiteral("Scanner werden gesucht …")),
            [this, &devices] { runtime_->Devices(devices); });
    known_ = devices;
    if (devices.empty()) {
        ShowFailure(NoScannerText());
        return false;
    }
    return true;
}

bool ScannerLibrary::ChooseFrom(const std::vector<ScannerDevice>& devices) {
    SelectForm->SetDevices(devices, ChosenScanner());
    // Cancelling the dialog, or accepting with no row selected, keeps the previous choice.
    if (!prompts_->Run(*SelectForm) || SelectForm->SelectedName().isEmpty())
        return false;
    RememberScanner(SelectForm->SelectedName());
    return true;
}

void ScannerLibrary::TWAIN_SelectScanner(QWidget*) {
    std::vector<ScannerDevice> devices;
    if (FindDevices(devices))
        ChooseFrom(devices);
}

void ScannerLibrary::TWAIN_ScanImage(QWidget*) {
    if (session_) {
        // One scan at a time; bring the running one to the front.
        ProgressForm->show();
        ProgressForm->raise();
        ProgressForm->activateWindow();
        return;
    }
    if (ChosenScanner().isEmpty()) {
        std::vector<ScannerDevice> devices;
        if (!FindDevices(devices))
            return;
        if (devices.size() == 1)
            RememberScanner(devices.front().name);
        else if (!ChooseFrom(devices))
            return;
    }
    const QString name = ChosenScanner();
    if (!runtime_)
        runtime_ = ScannerRuntime::Acquire();
    std::unique_ptr<ScannerHandle> device;
    ScanStatus opened = ScanStatus::Unknown;
    RunBusy(window_, TranslateText(QStringLiteral("Der Scanner wird geöffnet …")),
            [&] { opened = ScannerHandle::Open(name, device); });
    if (opened != ScanStatus::Good) {
        ShowFailure(OpenFailureText(opened, name));
        return;
    }

    // What the user set last time for this device, as far as it still applies.
    if (const auto last = lastValues_.find(name); last != lastValues_.end()) {
        // Values are reapplied by option name, and only where the freshly opened device still has
        // that option active and settable; the rest are skipped silently.
        for (const auto& [optionName, value] : last->second) {
            for (const ScanOption& option : device->Options()) {
                if (option.name == optionName && option.active && option.settable) {
                    device->SetValue(option, value);
                    break;
                }
            }
        }
    }

    ScanForm->SetDevice(device.get(), Describe(known_, name));
    const bool confirmed = prompts_->Run(*ScanForm);
    const auto values = ScanForm->Values();
    // Detached right after the dialog so the form keeps no pointer to the device, which either
    // moves into the session below or is closed on return.
    ScanForm->SetDevice(nullptr, QString());
    if (!confirmed)
        return;
    lastValues_[name] = values;

    // finished runs on the worker thread, so it only queues ScanFinished onto this object's thread
    // rather than touching widgets from there.
    session_ = std::make_unique<ScanSession>(std::move(device), availableMemory_, [this] {
        QMetaObject::invokeMethod(
            this, [this] { ScanFinished(); }, Qt::QueuedConnection);
    });
    ProgressForm->Begin();
    ProgressForm->show();
    progressTimer_.start();
    session_->Start();
}

void ScannerLibrary::ShowProgress() {
    if (session_)
        ProgressForm->Show(session_->LinesRead(), session_->LinesExpected());
}

void ScannerLibrary::ScanFinished() {
    if (!session_)
        return;
    progressTimer_.stop();
    // The join must come before reading the status and picture, which the worker writes without
    // atomics.
    session_->Join();
    ProgressForm->hide();
    const ScanStatus status = session_->Status();
    const bool cancelledByUser = session_->CancelRequested();
    const bool refused = session_->RefusedBeforeStart();
    dib picture = session_->TakePicture();
    session_.reset(); // releases the device
    if (picture.poi) {
        QCoreApplication::postEvent(window_, new ScanDoneEvent(KeepScannedDib(picture)));
        return;
    }
    // Checked after the picture, so a picture that did arrive is still delivered; without one, a
    // user's cancel needs no message.
    if (cancelledByUser)
        return; // the user knows
    // NoMemory counts as too large only when the session refused the announced size before
    // reading; the same status arising mid-scan gets the generic text.
    ShowFailure(refused && status == ScanStatus::NoMemory ? ScanTooLargeText()
                                                          : ScanStatusText(status));
}

void ScannerLibrary::ShowFailure(const QString& text) {
    CurrentPrompts().ShowMessage(text, QString(), MessageIcon::Error, MessageButtons::Ok);
}
