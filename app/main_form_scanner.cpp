// Scanning in the main window: the two commands and the finished picture.
#include "main_form.h"

#include "scanner/scanned_dib.h"
#include "scanner/scanner_library.h"

#include <QAction>

void TMainForm::WireScanner() {
    scanner_ = std::make_unique<ScannerLibrary>(this);
    scanner_->SetWindowPrompts(windowPrompts_);
    connect(Scannerwhlen1, &QAction::triggered, this, [this] { Scannerwhlen1Click(); });
    connect(Scannen1, &QAction::triggered, this, [this] { Scannen1Click(); });
}

void TMainForm::SetWindowPrompts(WindowPrompts* prompts) {
    windowPrompts_ = prompts ? prompts : &dialogs_;
    if (scanner_)
        scanner_->SetWindowPrompts(windowPrompts_);
}

void TMainForm::Scannerwhlen1Click() {
    scanner_->TWAIN_SelectScanner(this);
}

void TMainForm::Scannen1Click() {
    scanner_->TWAIN_ScanImage(this);
}

// A scanned picture replaces the picture, as a step that can be undone like
// opening one; zoom, arrow length and font stay.
void TMainForm::WMUser2(std::uintptr_t wParam) {
    const dib scanned = GetScanedDib(wParam);
    if (!scanned.poi)
        return;
    ReplacePicture(scanned, QStringLiteral("Scannen"));
    PaintBox1Paint();
}

void TMainForm::customEvent(QEvent* event) {
    if (event->type() == kScanDoneEventType)
        WMUser2(static_cast<ScanDoneEvent*>(event)->wParam());
    else
        QMainWindow::customEvent(event);
}
