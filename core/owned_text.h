#pragma once

#include <QStringView>

// Owned zero-terminated UTF-16 texts held by plain records (element labels,
// translation table slots). A null pointer is "no text", which differs from an
// allocated empty text.

// Allocates length + 1 zero-filled code units and copies text in; the caller
// owns the result and releases it with FreeText.
char16_t* NewTextCopy(QStringView text);

// Releases a text made by NewTextCopy; null is allowed.
void FreeText(char16_t* text);

// View of an owned text; a null text reads as empty.
QStringView TextView(const char16_t* text);
