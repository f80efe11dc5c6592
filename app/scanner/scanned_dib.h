#pragma once

#include "core/dib.h"

#include <QEvent>

#include <cstdint>

// How a finished scan reaches the main window: an event of its own type whose
// payload stands for the scanned picture until GetScanedDib hands it over.

inline constexpr QEvent::Type kScanDoneEventType = QEvent::Type(1025);

class ScanDoneEvent final : public QEvent {
public:
    explicit ScanDoneEvent(std::uintptr_t wParam) : QEvent(kScanDoneEventType), wParam_(wParam) {}
    // A picture that was never taken (the window went away first) is released.
    ~ScanDoneEvent() override;
    std::uintptr_t wParam() const { return wParam_; }

private:
    std::uintptr_t wParam_;
};

// Keeps a scanned picture until it is asked for; the number stands for it.
std::uintptr_t KeepScannedDib(dib picture);

// The picture a number stands for, which the caller then owns; an empty record
// (null `poi`) for a number that stands for nothing, or for one already taken.
dib GetScanedDib(std::uintptr_t wParam);
