#include "owned_text.h"

#include <algorithm>
#include <cstring>

char16_t* NewTextCopy(QStringView text) {
    const auto length = static_cast<std::size_t>(text.size());
    auto* copy = new char16_t[length + 1]();
    std::copy_n(text.utf16(), length, copy);
    return copy;
}

void FreeText(char16_t* text) {
    delete[] text;
}

QStringView TextView(const char16_t* text) {
    if (!text)
        return {};
    return QStringView(text);
}
