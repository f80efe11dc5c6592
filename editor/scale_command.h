#pragma once

#include "scale_calibration.h"

#include <cstdint>
#include <functional>

class QDialog;

class TmassstabForm;

// The command "Numerisch", also the end of the graphical calibration (which
// has put the reference line's length into both numbers of scale): shows the
// dialog preset from scale and the check mark of "Anzeigen", writes the
// options file, then sets scale from the fields as shown, an exact 0 becoming
// 1. Gives the entries taken; the caller sets "Anzeigen" from showScaleLine
// and repaints. show runs the dialog modally; how it was closed does not
// matter.
ScaleDialogValues RunNumerisch(TmassstabForm& dialog, Scale& scale, bool showScaleLine,
                               const std::function<void(QDialog&)>& show);

// Writes the options file with the active language and the dialog's named
// scales, in list order. False, and no message, when it cannot be written.
bool SaveOptionsFromDialog(const TmassstabForm& dialog);

// Reads the options file once, at the main window's first show: the dialog's
// list becomes the named scales of the file (as one batch) when the file holds
// their count. Gives the file's language; 0 when the file is missing or ends
// before it.
std::int32_t LoadOptionsIntoDialog(TmassstabForm& dialog);
