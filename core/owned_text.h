#pragma once

#include <QStringView>

// Owned zero-terminated UTF-16 texts held by plain records (element labels,
// translation table slots). A null pointer is "no text", which differs from an
// allocated empty text. Each text also carries its count, so a text that holds
// a NUL code unit reads back whole.

// Allocates a copy of text, zero-terminated, with its count kept in front of
// it; the caller owns the result and releases it with FreeText.
char16_t* NewTextCopy(QStringView text);

// Releases a text made by NewTextCopy; null is allowed.
void FreeText(char16_t* text);

// View of an owned text, all of its code units; a null text reads as empty.
QStringView TextView(const char16_t* text);
