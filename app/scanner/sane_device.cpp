/*
 * Wraps the SANE C library. A single ScannerRuntime keeps sane_init in force while any shared
 * holder exists, and each ScannerHandle owns one opened device plus a share of that runtime. As a
 * result, sane_exit can only run after every handle has closed its device. Option descriptors and
 * values are translated into ScanOption and OptionValue, with fixed-point words turned into
 * doubles. Start records the frame's announced size, which Read uses to pause once before taking
 * the last bytes.
 */
#include "sane_device.h"

#include <algorithm>
#include <sane/sane.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Any status not listed here maps to Unknown.
ScanStatus FromSane(SANE_Status status) {
    switch (status) {
    case SANE_STATUS_GOOD:
        return ScanStatus::Good;
    case SANE_STATUS_UNSUPPORTED:
        return ScanStatus::Unsupported;
    case SANE_STATUS_CANCELLED:
        return ScanStatus::Cancelled;
    case SANE_STATUS_DEVICE_BUSY:
        return ScanStatus::DeviceBusy;
    case SANE_STATUS_INVAL:
        return ScanStatus::Invalid;
    case SANE_STATUS_EOF:
        return ScanStatus::EndOfFile;
    case SANE_STATUS_JAMMED:
        return ScanStatus::Jammed;
    case SANE_STATUS_NO_DOCS:
        return ScanStatus::NoDocuments;
    case SANE_STATUS_COVER_OPEN:
        return ScanStatus::CoverOpen;
    case SANE_STATUS_IO_ERROR:
        return ScanStatus::IoError;
    case SANE_STATUS_NO_MEM:
        return ScanStatus::NoMemory;
    case SANE_STATUS_ACCESS_DENIED:
        return ScanStatus::AccessDenied;
    }
    return ScanStatus::Unknown;
}

// A null library string becomes an empty QString.
QString Text(SANE_String_Const text) {
    return text ? QString::fromUtf8(text) : QString();
}

// Groups and any type not listed end as Group, which Value and SetValue refuse.
OptionType TypeOf(SANE_Value_Type type) {
    switch (type) {
    case SANE_TYPE_BOOL:
        return OptionType::Bool;
    case SANE_TYPE_INT:
        return OptionType::Int;
    case SANE_TYPE_FIXED:
        return OptionType::Fixed;
    case SANE_TYPE_STRING:
        return OptionType::String;
    case SANE_TYPE_BUTTON:
        return OptionType::Button;
    case SANE_TYPE_GROUP:
        break;
    }
    return OptionType::Group;
}

OptionUnit UnitOf(SANE_Unit unit) {
    switch (unit) {
    case SANE_UNIT_PIXEL:
        return OptionUnit::Pixel;
    case SANE_UNIT_BIT:
        return OptionUnit::Bit;
    case SANE_UNIT_MM:
        return OptionUnit::Millimetre;
    case SANE_UNIT_DPI:
        return OptionUnit::Dpi;
    case SANE_UNIT_PERCENT:
        return OptionUnit::Percent;
    case SANE_UNIT_MICROSECOND:
        return OptionUnit::Microsecond;
    case SANE_UNIT_NONE:
        break;
    }
    return OptionUnit::None;
}

// Fixed words carry 16 fraction bits under the SANE standard: 65536 unfixes to 1.0, and
// WordOf(2.5, Fixed) gives 163840. Int values are truncated, so WordOf(2.7, Int) gives 2.
double NumberOf(SANE_Word word, OptionType type) {
    return type == OptionType::Fixed ? SANE_UNFIX(word) : double(word);
}

SANE_Word WordOf(double number, OptionType type) {
    return type == OptionType::Fixed ? SANE_FIX(number) : SANE_Word(number);
}

ScanFrame::Format FormatOf(SANE_Frame format) {
    switch (format) {
    case SANE_FRAME_GRAY:
        return ScanFrame::Format::Gray;
    case SANE_FRAME_RGB:
        return ScanFrame::Format::Rgb;
    case SANE_FRAME_RED:
        return ScanFrame::Format::Red;
    case SANE_FRAME_GREEN:
        return ScanFrame::Format::Green;
    case SANE_FRAME_BLUE:
        return ScanFrame::Format::Blue;
    }
    return ScanFrame::Format::Other;
}

// runtimeInUse owns nothing, so the runtime lives only while holders keep a shared_ptr. The mutex
// keeps two threads from both running sane_init.
std::mutex runtimeMutex;
std::weak_ptr<ScannerRuntime> runtimeInUse;

} // namespace

std::shared_ptr<ScannerRuntime> ScannerRuntime::Acquire() {
    std::lock_guard lock(runtimeMutex);
    std::shared_ptr<ScannerRuntime> runtime = runtimeInUse.lock();
    // Once the last holder is gone, lock returns empty and the library is initialised again. The
    // version number is discarded, and no authorisation callback is given.
    if (!runtime) {
        SANE_Int version = 0;
        sane_init(&version, nullptr);
        runtime.reset(new ScannerRuntime);
        runtimeInUse = runtime;
    }
    return runtime;
}

ScannerRuntime::~ScannerRuntime() {
    sane_exit();
}

ScanStatus ScannerRuntime::Devices(std::vector<ScannerDevice>& devices) {
    devices.clear();
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for network devices as well as local ones, which is why this can be slow.
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD)
        return FromSane(status);
    // The list ends with a null entry, and a null list gives no devices.
    for (; list && *list; ++list)
        devices.push_back({Text((*list)->name), Text((*list)->vendor), Text((*list)->model),
                           Text((*list)->type)});
    return ScanStatus::Good;
}

ScannerHandle::ScannerHandle(std::shared_ptr<ScannerRuntime> runtime, void* handle, QString name)
    : runtime_(std::move(runtime)), handle_(handle), name_(std::move(name)) {}

// sane_close runs in the body, before the runtime_ member is destroyed, so the device is closed
// before sane_exit can run.
ScannerHandle::~ScannerHandle() {
    sane_close(handle_);
}

ScanStatus ScannerHandle::Open(const QString& deviceName, std::unique_ptr<ScannerHandle>& handle) {
    // The runtime is acquired before sane_open and handed to the handle. On failure, handle is
    // left untouched, and the local holder's release may end the runtime again.
    std::shared_ptr<ScannerRuntime> runtime = ScannerRuntime::Acquire();
    SANE_Handle opened = nullptr;
    const SANE_Status status = sane_open(deviceName.toUtf8().constData(), &opened);
    if (status != SANE_STATUS_GOOD)
        return FromSane(status);
    handle.reset(new ScannerHandle(std::move(runtime), opened, deviceName));
    return ScanStatus::Good;
}

std::vector<ScanOption> ScannerHandle::Options() const {
    std::vector<ScanOption> options;
    // Option 0 holds the number of options.
    for (SANE_Int i = 1;; ++i) {
        // The loop stops at the first index for which the backend has no descriptor.
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, i);
        if (!d)
            break;
        ScanOption o;
        o.index = i;
        o.name = Text(d->name);
        o.title = Text(d->title);
        o.description = Text(d->desc);
        o.type = TypeOf(d->type);
        o.unit = UnitOf(d->unit);
        const bool numeric =
            o.type == OptionType::Int || o.type == OptionType::Fixed || o.type == OptionType::Bool;
        // size is given in bytes, so a numeric option of 16 bytes with 4-byte words gives
        // valueCount 4, and a size below one word still counts as 1.
        o.valueCount = numeric ? std::max<std::int32_t>(1, d->size / sizeof(SANE_Word)) : 1;
        o.active = SANE_OPTION_IS_ACTIVE(d->cap);
        o.settable = SANE_OPTION_IS_SETTABLE(d->cap);
        o.advanced = (d->cap & SANE_CAP_ADVANCED) != 0;
        switch (d->constraint_type) {
        case SANE_CONSTRAINT_RANGE:
            if (d->constraint.range) {
                o.constraint = ScanOption::Constraint::Range;
                o.minimum = NumberOf(d->constraint.range->min, o.type);
                o.maximum = NumberOf(d->constraint.range->max, o.type);
                o.quantum = NumberOf(d->constraint.range->quant, o.type);
            }
            break;
        case SANE_CONSTRAINT_WORD_LIST:
            if (d->constraint.word_list) {
                o.constraint = ScanOption::Constraint::Numbers;
                // The first word of a word list is its length and the values follow, so {3, 100,
                // 200, 300} gives 100, 200 and 300.
                for (SANE_Int k = 1; k <= d->constraint.word_list[0]; ++k)
                    o.numbers.push_back(NumberOf(d->constraint.word_list[k], o.type));
            }
            break;
        case SANE_CONSTRAINT_STRING_LIST:
            if (d->constraint.string_list) {
                o.constraint = ScanOption::Constraint::Strings;
                for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
                    o.strings << Text(*s);
            }
            break;
        case SANE_CONSTRAINT_NONE:
            break;
        }
        options.push_back(std::move(o));
    }
    return options;
}

ScanStatus ScannerHandle::Value(const ScanOption& option, OptionValue& value) const {
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, option.index);
    // The descriptor is fetched afresh for the current size of a string value. Arrays, buttons and
    // groups cannot be read as one value.
    if (!d || !option.SingleValue() || option.type == OptionType::Button ||
        option.type == OptionType::Group)
        return ScanStatus::Invalid;
    if (option.type == OptionType::String) {
        // The buffer holds size bytes plus one spare zero, and at least two bytes, so the text
        // stays terminated even when the backend fills all size bytes: a size of 32 gives 33
        // bytes.
        std::vector<char> text(std::size_t(std::max<SANE_Int>(d->size, 1)) + 1, '\0');
        const SANE_Status status =
            sane_control_option(handle_, option.index, SANE_ACTION_GET_VALUE, text.data(), nullptr);
        if (status == SANE_STATUS_GOOD)
            value = QString::fromUtf8(text.data());
        return FromSane(status);
    }
    SANE_Word word = 0;
    const SANE_Status status =
        sane_control_option(handle_, option.index, SANE_ACTION_GET_VALUE, &word, nullptr);
    // value is changed only on success. A Bool is true for any word other than SANE_FALSE.
    if (status == SANE_STATUS_GOOD) {
        if (option.type == OptionType::Bool)
            value = word != SANE_FALSE;
        else
            value = NumberOf(word, option.type);
    }
    return FromSane(status);
}

ScanStatus ScannerHandle::SetValue(const ScanOption& option, const OptionValue& value,
                                   bool* reload) {
    if (!option.SingleValue() || option.type == OptionType::Button ||
        option.type == OptionType::Group)
        return ScanStatus::Invalid;
    SANE_Int info = 0;
    // Starting at INVAL means that a value of the wrong alternative for the option's type returns
    // Invalid without any call to the backend.
    SANE_Status status = SANE_STATUS_INVAL;
    if (option.type == OptionType::String) {
        if (const QString* text = std::get_if<QString>(&value)) {
            QByteArray bytes = text->toUtf8();
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, option.index);
            // The backend reads as many bytes as the option holds.
            if (d && d->size > 0 && bytes.size() < d->size)
                bytes.resize(d->size, '\0');
            status = sane_control_option(handle_, option.index, SANE_ACTION_SET_VALUE, bytes.data(),
                                         &info);
        }
    } else if (option.type == OptionType::Bool) {
        if (const bool* on = std::get_if<bool>(&value)) {
            SANE_Word word = *on ? SANE_TRUE : SANE_FALSE;
            status =
                sane_control_option(handle_, option.index, SANE_ACTION_SET_VALUE, &word, &info);
        }
    } else if (const double* number = std::get_if<double>(&value)) {
        SANE_Word word = WordOf(*number, option.type);
        status = sane_control_option(handle_, option.index, SANE_ACTION_SET_VALUE, &word, &info);
    }
    // When no backend call was made, info stays 0 and reload is false.
    if (reload)
        *reload = (info & (SANE_INFO_INEXACT | SANE_INFO_RELOAD_OPTIONS)) != 0;
    return FromSane(status);
}

ScanStatus ScannerHandle::Press(const ScanOption& button, bool* reload) {
    SANE_Int info = 0;
    const SANE_Status status =
        sane_control_option(handle_, button.index, SANE_ACTION_SET_VALUE, nullptr, &info);
    if (reload)
        *reload = (info & SANE_INFO_RELOAD_OPTIONS) != 0;
    return FromSane(status);
}

ScanStatus ScannerHandle::Parameters(ScanFrame& frame) const {
    SANE_Parameters p{};
    const SANE_Status status = sane_get_parameters(handle_, &p);
    if (status != SANE_STATUS_GOOD)
        return FromSane(status);
    frame.format = FormatOf(p.format);
    frame.lastFrame = p.last_frame != SANE_FALSE;
    frame.bytesPerLine = p.bytes_per_line;
    frame.pixelsPerLine = p.pixels_per_line;
    frame.lines = p.lines;
    frame.depth = p.depth;
    return ScanStatus::Good;
}

ScanStatus ScannerHandle::Start() {
    const SANE_Status status = sane_start(handle_);
    SANE_Parameters p{};
    // The frame's size is lines times bytes per line, computed in 64 bits: 7016 lines of 15000
    // bytes give 105,240,000. It is 0 when the start failed or the line count is unknown, and Read
    // then never pauses.
    frameBytes_ = status == SANE_STATUS_GOOD &&
                          sane_get_parameters(handle_, &p) == SANE_STATUS_GOOD && p.lines > 0 &&
                          p.bytes_per_line > 0
                      ? std::int64_t(p.lines) * p.bytes_per_line
                      : 0;
    // Each Start resets the count and the once-per-frame pause for the new frame.
    frameRead_ = 0;
    readerFinishing_ = false;
    return FromSane(status);
}

ScanStatus ScannerHandle::Read(std::uint8_t* buffer, std::int32_t capacity, std::int32_t& length) {
    // Some backends run their reader as a thread that they stop by
    // asynchronous cancellation as soon as the frame's last bytes are taken.
    // Cancelled while it frees its buffer after its last write, the thread
    // dies holding the allocator's lock, and the process hangs. Before the
    // read that can take the last bytes, the reader gets a moment to finish.
    if (frameBytes_ > 0 && !readerFinishing_ && frameBytes_ - frameRead_ <= capacity) {
        // The pause happens at most once per frame. With 100000 bytes announced, 96000 read and a
        // capacity of 8192, the 4000 bytes left fit, so Read waits 50 ms before this read.
        readerFinishing_ = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    SANE_Int got = 0;
    const SANE_Status status = sane_read(handle_, buffer, capacity, &got);
    // Nothing is counted for a read that does not return Good, including end of file, and length
    // is 0 then.
    length = status == SANE_STATUS_GOOD ? got : 0;
    frameRead_ += length;
    return FromSane(status);
}

void ScannerHandle::Cancel() {
    // sane_cancel asks the backend to stop the scan in progress, and under the SANE standard a
    // pending or later read then ends with a Cancelled status.
    sane_cancel(handle_);
}
