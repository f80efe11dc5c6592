#pragma once

#include "sane_device.h"

#include <QString>

// What the user reads when scanning fails, in German, through the
// translation lookup.

// The reason a status stands for, in words.
QString ScanStatusText(ScanStatus status);
// A scan whose picture would not fit into the memory there is.
QString ScanTooLargeText();
// No scanner was found.
QString NoScannerText();
// The chosen scanner could not be opened.
QString OpenFailureText(ScanStatus status, const QString& deviceName);
