/*
 * Works out how many bytes a picture may take. A MemoryBudgetOverride comes first, then the
 * TARNIVO_MEMORY_BUDGET variable, then the kernel's MemAvailable, then sysconf's available pages,
 * and the address-space limit caps the result. FitsAvailableMemory checks a request against that
 * figure. FileCanHoldPicture bounds the decoded size by the file size. The override is a single
 * process-wide atomic that each override object swaps in and later restores.
 */
#include "memory_budget.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Bytes an override sets; negative: ask the system.
std::atomic<std::int64_t> overrideBytes = -1;

// "MemAvailable" of the kernel, in bytes; -1 when it cannot be read.
std::int64_t KernelAvailableBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::int64_t kilobytes = 0;
    std::string unit;
    // Each meminfo line is read as a key, a number and a unit, and the first line keyed
    // "MemAvailable:" decides the result; its number is in kilobytes.
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:")
            return kilobytes * 1024;
    }
    return -1;
}

} // namespace

std::optional<std::int64_t> ParseMemoryBudget(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign, and empty text is an error. For "512M":
    // value 512, rest "M", unit index 1, shift 20, so the result is 536870912.
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || value < 0)
        return std::nullopt;
    int shift = 0;
    if (rest != end) {
        const std::size_t unit = std::string_view("KMG").find(char(std::toupper(*rest)));
        if (rest + 1 != end || unit == std::string_view::npos)
            return std::nullopt;
        shift = 10 * int(unit + 1);
    }
    // Refuses values whose shift would overflow. With G (shift 30), the largest accepted value is
    // 2^33 − 1.
    if (value > (std::numeric_limits<std::int64_t>::max() >> shift))
        return std::nullopt;
    return value << shift;
}

std::int64_t AvailableMemoryBytes() {
    if (const std::int64_t set = overrideBytes.load(); set >= 0)
        return set;
    if (const char* budget = std::getenv("TARNIVO_MEMORY_BUDGET"))
        if (const auto bytes = ParseMemoryBudget(budget))
            return *bytes;
    std::int64_t available = KernelAvailableBytes();
    if (available < 0) {
        const long pages = sysconf(_SC_AVPHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        // When sysconf gives no figure, this source sets no limit, and only the address-space
        // limit below can lower it.
        available = pages > 0 && pageSize > 0 ? std::int64_t(pages) * pageSize
                                              : std::numeric_limits<std::int64_t>::max();
    }
    rlimit limit{};
    // A finite address-space limit below the figure replaces it.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < static_cast<rlim_t>(available))
        available = static_cast<std::int64_t>(limit.rlim_cur);
    return available;
}

bool FitsAvailableMemory(std::int64_t bytes) {
    return bytes >= 0 && bytes <= AvailableMemoryBytes();
}

bool FileCanHoldPicture(std::int64_t decodedBytes, std::int64_t fileBytes) {
    constexpr std::int64_t kFreeBytes = std::int64_t(256) << 20;
    constexpr std::int64_t kMaxExpansion = 16384;
    if (decodedBytes < 0 || fileBytes < 0)
        return false;
    // A 1 GiB picture (1073741824 bytes) needs at least 1073741824 / 16384 = 65536 file bytes.
    return decodedBytes <= kFreeBytes || decodedBytes / kMaxExpansion <= fileBytes;
}

MemoryBudgetOverride::MemoryBudgetOverride(std::int64_t bytes)
    : previous_(overrideBytes.exchange(bytes < 0 ? 0 : bytes)) {}

MemoryBudgetOverride::~MemoryBudgetOverride() {
    overrideBytes = previous_;
}
