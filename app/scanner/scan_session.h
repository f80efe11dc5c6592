#pragma once

#include "core/dib.h"
#include "sane_device.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

// One scan on a worker thread: checks the picture the device announces
// against the memory there is before anything starts, then reads every frame
// into a picture record. The window thread watches the counters, may cancel at
// any time and takes the picture (or the reason there is none) once the
// worker has said it is done.
class ScanSession {
public:
    // finished runs on the worker thread as its last act.
    ScanSession(std::unique_ptr<ScannerHandle> device,
                std::function<std::int64_t()> availableMemory, std::function<void()> finished);
    // Cancels, waits for the worker and closes the device.
    ~ScanSession();
    ScanSession(const ScanSession&) = delete;
    ScanSession& operator=(const ScanSession&) = delete;

    void Start();
    // The user's cancel: asks the device to stop, from any thread.
    void Cancel();
    // Waits for the worker; the results below are valid afterwards.
    void Join();

    std::int64_t LinesRead() const { return linesRead_; }
    // Lines of the current frame; -1 while not known.
    std::int32_t LinesExpected() const { return linesExpected_; }
    bool CancelRequested() const { return cancelRequested_; }

    // Good when a picture arrived; otherwise why not. NoMemory with
    // RefusedBeforeStart() set: the announced picture does not fit.
    ScanStatus Status() const { return status_; }
    bool RefusedBeforeStart() const { return refused_; }
    // The picture, which the caller then owns; empty unless Status() is Good.
    dib TakePicture();

private:
    void Run();
    ScanStatus ReadFrames(class ScanPicture& picture);
    double Resolution(const char* name) const;

    std::unique_ptr<ScannerHandle> device_;
    std::function<std::int64_t()> availableMemory_;
    std::function<void()> finished_;
    std::thread worker_;
    std::atomic<bool> cancelRequested_ = false;
    std::atomic<std::int64_t> linesRead_ = 0;
    std::atomic<std::int32_t> linesExpected_ = -1;
    ScanStatus status_ = ScanStatus::Good;
    bool refused_ = false;
    dib picture_{};
    std::chrono::steady_clock::time_point frameStarted_{};
};
