#pragma once

#include <QString>

#include <cstdint>

// The numbered messages: every text the program produces at run time. Each is
// kept as its German default text and always handed out through the
// translation lookup, so the user sees it in the active language.

// For 1 ≤ n ≤ 30, text receives the translation of message n (empty for the
// numbers without a message). Any other n leaves text exactly as it was.
void GetMessageText(std::int32_t n, QString& text);

// Message n, or an empty text for a number outside 1 … 30.
QString GetMessageText(std::int32_t n);

// Passes every message through the lookup once, so that each is in the
// translation table (and the translation editor) before it is first shown.
void TranslateMessages();
