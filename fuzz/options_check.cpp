/*
 * Reads the bytes as an options file and caps the scale rows at one per 16 input bytes. It then
 * saves what was read and reads that back, which must use every byte and give the same language
 * and scales.
 */
#include "reader_checks.h"

#include "core/byte_stream.h"
#include "files/options_file.h"

Verdict CheckOptionsFile(std::span<const std::uint8_t> input) {
    MemorySource file(input);
    OptionsData read;
    const bool whole = ReadOptions(file, read);
    // A row is four stored strings of at least their count each.
    if (read.scales.size() > input.size() / 16)
        return "more named scales than the file can hold";

    const std::vector<std::uint8_t> saved = OptionsBytes(read);
    MemorySource savedFile(saved);
    OptionsData again;
    if (!ReadOptions(savedFile, again) || !savedFile.AtEnd())
        return "the saved options do not read as a whole";
    if (again.language != read.language || again.scales != read.scales)
        return "the saved options read back different";
    // Only an input that read whole counts as taken.
    return whole ? Verdict::Taken() : Verdict();
}
