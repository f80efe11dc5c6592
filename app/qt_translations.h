#pragma once

#include <cstdint>

// Qt's own texts (the buttons of message boxes, the open, colour and print
// dialogs) in the language of the interface: German, English (Qt's own
// texts), Italian; any other language number gets English. Replaces what an
// earlier call installed.
void UseQtTranslations(std::int32_t language);
