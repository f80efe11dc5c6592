/*
 * Stores each text in one block: a 32-bit count in the two code units in front, then the code
 * units, then a zero. The pointer handed out points past the count, so FreeText and TextView step
 * back kCountUnits to reach the count and the block.
 */
#include "owned_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The count sits in the two code units before the text.
constexpr std::size_t kCountUnits = 2;

} // namespace

char16_t* NewTextCopy(QStringView text) {
    const auto length = static_cast<std::uint32_t>(text.size());
    auto* block = new char16_t[kCountUnits + length + 1]();
    std::memcpy(block, &length, sizeof length);
    char16_t* copy = block + kCountUnits;
    std::copy_n(text.utf16(), length, copy);
    return copy;
}

void FreeText(char16_t* text) {
    if (text)
        delete[](text - kCountUnits);
}

QStringView TextView(const char16_t* text) {
    if (!text)
        return {};
    std::uint32_t length = 0;
    std::memcpy(&length, text - kCountUnits, sizeof length);
    return QStringView(text, static_cast<qsizetype>(length));
}
