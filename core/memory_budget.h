#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Memory the system could give this process now without swapping it out:
// what a picture of that many bytes has to fit into before anything is
// allocated for it. The environment variable TARNIVO_MEMORY_BUDGET, when set
// to a byte count (a suffix K, M or G multiplies by 1024, 1024² or 1024³),
// takes the place of the system's figure.
std::int64_t AvailableMemoryBytes();

// The byte count of a budget as TARNIVO_MEMORY_BUDGET writes it; nothing for
// any other text.
std::optional<std::int64_t> ParseMemoryBudget(std::string_view text);

// True when a block of that many bytes is plausible to obtain now.
bool FitsAvailableMemory(std::int64_t bytes);

// While it lives, the memory there is counts as that many bytes, whatever the
// machine has free (tests of refusals and large pictures). Not nested across
// threads: set it before a picture opens.
class MemoryBudgetOverride {
public:
    explicit MemoryBudgetOverride(std::int64_t bytes);
    ~MemoryBudgetOverride();
    MemoryBudgetOverride(const MemoryBudgetOverride&) = delete;
    MemoryBudgetOverride& operator=(const MemoryBudgetOverride&) = delete;

private:
    std::int64_t previous_;
};

// True when a picture file of fileBytes can account for a decoded picture of
// decodedBytes. Pictures up to 256 MB pass whatever the file; larger ones need
// at least one file byte per 16384 decoded bytes, more than the strongest
// compression of the formats read here yields on real pictures (deflate stops
// at about 1:1032, LZW at about 1:2700). So a header of a few bytes that claims
// a gigantic picture is refused before memory is reserved for it.
bool FileCanHoldPicture(std::int64_t decodedBytes, std::int64_t fileBytes);
