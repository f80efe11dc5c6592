#include "scan_session.h"

#include "scan_picture.h"

#include <chrono>
#include <thread>
#include <vector>

ScanSession::ScanSession(std::unique_ptr<ScannerHandle> device,
                         std::function<std::int64_t()> availableMemory,
                         std::function<void()> finished)
    : device_(std::move(device)), availableMemory_(std::move(availableMemory)),
      finished_(std::move(finished)) {}

ScanSession::~ScanSession() {
    Cancel();
    Join();
    FreeDib(picture_);
}

void ScanSession::Start() {
    worker_ = std::thread([this] { Run(); });
}

void ScanSession::Cancel() {
    if (cancelRequested_.exchange(true))
        return;
    // Allowed while the worker is inside a read; the read then ends.
    if (worker_.joinable())
        device_->Cancel();
}

void ScanSession::Join() {
    if (worker_.joinable())
        worker_.join();
}

dib ScanSession::TakePicture() {
    dib taken = picture_;
    picture_ = {};
    return taken;
}

double ScanSession::Resolution(const char* name) const {
    for (const ScanOption& option : device_->Options()) {
        if (option.name != QLatin1String(name) || !option.active)
            continue;
        OptionValue value;
        if (device_->Value(option, value) == ScanStatus::Good)
            if (const double* dpi = std::get_if<double>(&value))
                return *dpi;
    }
    return 0;
}

void ScanSession::Run() {
    ScanPicture picture(availableMemory_);
    // The device's announcement, before anything moves: a picture that cannot
    // fit is refused here rather than half-way through the page.
    ScanFrame announced;
    if (device_->Parameters(announced) == ScanStatus::Good) {
        status_ = picture.Check(announced);
        refused_ = status_ != ScanStatus::Good;
    }
    if (status_ == ScanStatus::Good)
        status_ = cancelRequested_ ? ScanStatus::Cancelled : ReadFrames(picture);
    // Ends the scan (or the batch of a document feeder) on the device. Some
    // backends stop their reader thread by asynchronous cancellation, which
    // kills it inside the allocator when it comes while the reader is still
    // setting up (a thread dead with the allocator's lock hangs its process);
    // a scan that ends in its first moments waits until the reader is past that.
    constexpr auto kReaderSetUp = std::chrono::milliseconds(100);
    std::this_thread::sleep_until(frameStarted_ + kReaderSetUp);
    device_->Cancel();
    if (status_ == ScanStatus::Good) {
        picture_ = picture.Take();
        if (!picture_.poi)
            status_ = ScanStatus::EndOfFile; // the device delivered no line
    }
    if (finished_)
        finished_();
}

ScanStatus ScanSession::ReadFrames(ScanPicture& picture) {
    double dpiX = Resolution("resolution");
    double dpiY = dpiX;
    if (dpiX <= 0) {
        dpiX = Resolution("x-resolution");
        dpiY = Resolution("y-resolution");
    }
    std::vector<std::uint8_t> buffer(std::size_t(1) << 16);
    for (;;) {
        frameStarted_ = std::chrono::steady_clock::now();
        if (const ScanStatus started = device_->Start(); started != ScanStatus::Good)
            return started;
        if (cancelRequested_)
            device_->Cancel(); // the cancel may have come before the start
        ScanFrame frame;
        if (const ScanStatus known = device_->Parameters(frame); known != ScanStatus::Good)
            return known;
        linesExpected_ = frame.lines;
        linesRead_ = 0;
        if (const ScanStatus begun = picture.BeginFrame(frame, dpiX, dpiY);
            begun != ScanStatus::Good)
            return begun;
        for (;;) {
            std::int32_t length = 0;
            const ScanStatus read =
                device_->Read(buffer.data(), std::int32_t(buffer.size()), length);
            // Some devices end the frame early on a cancel instead of saying so.
            if (cancelRequested_)
                return ScanStatus::Cancelled;
            if (read == ScanStatus::EndOfFile)
                break;
            if (read != ScanStatus::Good)
                return read;
            if (const ScanStatus fed = picture.Feed(buffer.data(), length); fed != ScanStatus::Good)
                return fed;
            linesRead_ = picture.LinesRead();
        }
        picture.EndFrame();
        if (frame.lastFrame)
            return ScanStatus::Good;
    }
}
