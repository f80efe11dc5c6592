#pragma once

#include "export_options.h"

class QTextStream;

// Exit statuses of tarnivo-export.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1; // the input could not be read, or an output not written
inline constexpr int kExitUsage = 2;

// Opens the input and writes every output asked for, all of them or none: no
// file is created or replaced unless each was written in full. Failures are
// told on errors with the message the window would show.
int RunExport(const ExportOptions& options, QTextStream& errors);
