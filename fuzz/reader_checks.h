#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// What fuzzing asserts of one input to a reader of outside bytes, beyond "no
// crash": the reader refuses the input cleanly, or what it read is saved by
// our own writer and reads back the same. The fuzz targets run these; the test
// suite replays the seed corpora and every past finding through them.
// The outcome of one input: whether the reader took it whole (every seed is
// taken), and what went wrong, if anything.
struct Verdict {
    Verdict() = default;
    Verdict(const char* what) : fault(what) {}
    Verdict(std::string what) : fault(std::move(what)) {}
    static Verdict Taken() {
        Verdict v;
        v.taken = true;
        return v;
    }

    bool taken = false;
    std::string fault; // empty when the input was handled soundly
};

struct ReaderCheck {
    const char* name; // also the folder of its seeds and of its past findings
    Verdict (*check)(std::span<const std::uint8_t> input);
    // The largest single allocation an input of that size can justify.
    std::size_t (*allocationLimit)(std::size_t inputBytes);
};

std::span<const ReaderCheck> ReaderChecks();
const ReaderCheck* FindReaderCheck(std::string_view name);

// The checks, one per reader.
Verdict CheckProjectFile(std::span<const std::uint8_t> input);
Verdict CheckTranslationFile(std::span<const std::uint8_t> input);
Verdict CheckOptionsFile(std::span<const std::uint8_t> input);
Verdict CheckSettingsFile(std::span<const std::uint8_t> input);
Verdict CheckStoredStrings(std::span<const std::uint8_t> input);
Verdict CheckPictureFile(std::span<const std::uint8_t> input);

// Helpers of the checks: a file of a process-wide scratch folder holding
// bytes (readers that take a path), and the bytes of a file.
QString ScratchFile(const QString& name, std::span<const std::uint8_t> bytes);
QByteArray FileContents(const QString& path);
