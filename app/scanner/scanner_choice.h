#pragma once

#include <QString>

// The scanner the user chose, by device name; empty when none was chosen.
// Kept for the run.
QString ChosenScanner();
void RememberScanner(const QString& deviceName);
