#pragma once

#include "drawing_settings.h"

#include "document/stored_font.h"

// The label font and its stored form: the pixel height becomes whole points
// at the font's pixels per inch, and back.
LabelFont LabelFontFromStored(const StoredFont& stored);
StoredFont StoredFontOf(const LabelFont& font);
