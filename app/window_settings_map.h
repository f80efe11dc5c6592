#pragma once

#include "window_settings.h"

#include <memory>

class TMainForm;
class TNachkommaForm;
class TmassstabForm;
class TPrintForm;

// What each window keeps between runs, control by control.

// The seven check marks, the label font, the swatch's colour and brush
// style, line width, arrow length and the width of the results list; state,
// position and size.
std::unique_ptr<WindowSettings> MainFormSettings(TMainForm& form);
// Both decimal counts; state, position and size.
std::unique_ptr<WindowSettings> NachkommaFormSettings(TNachkommaForm& form);
// The decimal count and the decimals of the two number fields; state,
// position and size.
std::unique_ptr<WindowSettings> MassstabFormSettings(TmassstabForm& form);
// Both percentages and the text alignment of the four choices; the state
// only, never the position.
std::unique_ptr<WindowSettings> PrintFormSettings(TPrintForm& form);
