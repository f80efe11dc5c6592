#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What fuzzing asserts of one input to a reader of outside bytes, beyond "no
// crash": the reader refuses the input cleanly, or what it read is saved by
// our own writer and reads back the same. The fuzz targets run these; the test
// suite replays the seed corpora and every past finding through them.
struct ReaderCheck {
    const char* name; // also the folder of its seeds and of its past findings
    // Empty when the input was handled soundly, else what went wrong.
    std::string (*check)(std::span<const std::uint8_t> input);
    // The largest single allocation an input of that size can justify.
    std::size_t (*allocationLimit)(std::size_t inputBytes);
};

std::span<const ReaderCheck> ReaderChecks();
const ReaderCheck* FindReaderCheck(std::string_view name);

// The checks, one per reader.
std::string CheckProjectFile(std::span<const std::uint8_t> input);
std::string CheckTranslationFile(std::span<const std::uint8_t> input);
std::string CheckOptionsFile(std::span<const std::uint8_t> input);
std::string CheckSettingsFile(std::span<const std::uint8_t> input);
std::string CheckStoredStrings(std::span<const std::uint8_t> input);
std::string CheckPictureFile(std::span<const std::uint8_t> input);

// Helpers of the checks: a file of a process-wide scratch folder holding
// bytes (readers that take a path), and the bytes of a file.
QString ScratchFile(const QString& name, std::span<const std::uint8_t> bytes);
QByteArray FileContents(const QString& path);
