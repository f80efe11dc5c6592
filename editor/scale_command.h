#pragma once

#include "scale_calibration.h"

#include <cstdint>
#include <functional>
#include <optional>

class QDialog;

class TmassstabForm;

// The command "Numerisch", also the end of the graphical calibration (which
// has put the reference line's length into both numbers of scale): shows the
// dialog preset from scale and the check mark of "Anzeigen" and writes the
// options file (the named scales are kept however the dialog is left). Only
// when the dialog was confirmed does it set scale from the fields as shown,
// an exact 0 becoming 1, and give the entries taken; the caller then sets
// "Anzeigen" from showScaleLine and repaints. Left by Escape or the close
// box, scale stays exactly as it was and nothing is given. show runs the
// dialog modally and says whether it was confirmed.
std::optional<ScaleDialogValues> RunNumerisch(TmassstabForm& dialog, Scale& scale,
                                              bool showScaleLine,
                                              const std::function<bool(QDialog&)>& show);

// Writes the options file with the active language and the dialog's named
// scales, in list order. False, and no message, when it cannot be written.
bool SaveOptionsFromDialog(const TmassstabForm& dialog);

// Reads the options file once, at the main window's first show: the dialog's
// list becomes the named scales of the file (as one batch) when the file holds
// their count. Gives the file's language; 0 when the file is missing or ends
// before it.
std::int32_t LoadOptionsIntoDialog(TmassstabForm& dialog);
