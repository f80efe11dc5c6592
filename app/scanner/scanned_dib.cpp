/*
 * Parks scanned pictures in a mutex-guarded map under increasing numbers, so a ScanDoneEvent can
 * carry a number; taking a picture removes its entry.
 */
#include "scanned_dib.h"

#include <map>
#include <mutex>

namespace {

std::mutex keptMutex;
std::map<std::uintptr_t, dib> kept;
// Numbering starts at 1, so 0 never stands for a picture.
std::uintptr_t lastNumber = 0;

} // namespace

ScanDoneEvent::~ScanDoneEvent() {
    dib untaken = GetScanedDib(wParam_);
    FreeDib(untaken);
}

std::uintptr_t KeepScannedDib(dib picture) {
    std::lock_guard lock(keptMutex);
    kept[++lastNumber] = picture;
    return lastNumber;
}

dib GetScanedDib(std::uintptr_t wParam) {
    std::lock_guard lock(keptMutex);
    const auto found = kept.find(wParam);
    if (found == kept.end())
        return {};
    const dib picture = found->second;
    kept.erase(found);
    return picture;
}
