#pragma once

#include <QString>

// The scanner the user chose, by device name; empty when none was chosen.
// Kept in the settings store, so the choice holds from one run to the next.
QString ChosenScanner();
void RememberScanner(const QString& deviceName);
