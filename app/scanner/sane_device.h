#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

// The scanner interface of the system (SANE) in C++ terms. This file and its
// .cpp are the only ones that see SANE's C interface; everything above works
// with these types.

// Outcome of a call, one value per SANE status.
enum class ScanStatus {
    Good,
    Unsupported,
    Cancelled,
    DeviceBusy,
    Invalid,
    EndOfFile,
    Jammed,
    NoDocuments,
    CoverOpen,
    IoError,
    NoMemory,
    AccessDenied,
    Unknown
};

struct ScannerDevice {
    QString name; // what Open takes
    QString vendor;
    QString model;
    QString type;
};

// What the next frame will look like (exact once the frame has started).
struct ScanFrame {
    enum class Format { Gray, Rgb, Red, Green, Blue, Other };
    Format format = Format::Gray;
    bool lastFrame = true;
    std::int32_t bytesPerLine = 0;
    std::int32_t pixelsPerLine = 0;
    std::int32_t lines = -1; // -1: not known until the frame ends
    std::int32_t depth = 8;  // bits per sample
};

enum class OptionType { Bool, Int, Fixed, String, Button, Group };
enum class OptionUnit { None, Pixel, Bit, Millimetre, Dpi, Percent, Microsecond };

// One option as the device describes it. Numbers of fixed-point options are
// given as doubles.
struct ScanOption {
    std::int32_t index = 0;
    QString name;
    QString title;
    QString description;
    OptionType type = OptionType::Group;
    OptionUnit unit = OptionUnit::None;
    std::int32_t valueCount = 1; // number of words (1 for a single value)
    bool active = false;
    bool settable = false;
    bool advanced = false;
    enum class Constraint { None, Range, Numbers, Strings };
    Constraint constraint = Constraint::None;
    double minimum = 0, maximum = 0, quantum = 0;
    std::vector<double> numbers;
    QStringList strings;

    // A value the dialog can show in one field: active, of one word or a text.
    bool SingleValue() const {
        return type == OptionType::String || type == OptionType::Button || valueCount == 1;
    }
};

using OptionValue = std::variant<bool, double, QString>;

// Keeps the scanner interface initialised while any holder lives.
class ScannerRuntime {
public:
    static std::shared_ptr<ScannerRuntime> Acquire();
    ~ScannerRuntime();
    ScannerRuntime(const ScannerRuntime&) = delete;
    ScannerRuntime& operator=(const ScannerRuntime&) = delete;

    // Every device the backends find; may take seconds (network scanners).
    ScanStatus Devices(std::vector<ScannerDevice>& devices);

private:
    ScannerRuntime() = default;
};

// An open device. Cancel may be called from any thread while another thread
// reads; every other call belongs to one thread at a time.
class ScannerHandle {
public:
    ~ScannerHandle();
    ScannerHandle(const ScannerHandle&) = delete;
    ScannerHandle& operator=(const ScannerHandle&) = delete;

    static ScanStatus Open(const QString& deviceName, std::unique_ptr<ScannerHandle>& handle);

    const QString& DeviceName() const { return name_; }

    std::vector<ScanOption> Options() const;
    ScanStatus Value(const ScanOption& option, OptionValue& value) const;
    // Sets an option; reload tells whether the device took another value or
    // changed other options in turn.
    ScanStatus SetValue(const ScanOption& option, const OptionValue& value, bool* reload = nullptr);
    ScanStatus Press(const ScanOption& button, bool* reload = nullptr);

    ScanStatus Parameters(ScanFrame& frame) const;
    ScanStatus Start();
    // Reads up to capacity bytes; length receives what arrived.
    ScanStatus Read(std::uint8_t* buffer, std::int32_t capacity, std::int32_t& length);
    void Cancel();

private:
    ScannerHandle(std::shared_ptr<ScannerRuntime> runtime, void* handle, QString name);

    std::shared_ptr<ScannerRuntime> runtime_;
    void* handle_;
    QString name_;
    // The frame being read: its announced size (0: unknown) and the bytes
    // read of it, and whether the reader was given time to finish.
    std::int64_t frameBytes_ = 0;
    std::int64_t frameRead_ = 0;
    bool readerFinishing_ = false;
};
