#pragma once

#include "document/stored_font.h"

#include <array>
#include <cstdint>

// The display settings a project file carries, as plain values: what the
// window's controls held when the project was saved.

// The six option entries, in the order the file stores them.
enum ProjectFlag {
    kFlagScaleLine,      // "Anzeigen" in "Maßstab"
    kFlagResultsList,    // "Ergebnisliste anzeigen"
    kFlagOutlinedText,   // "Schrift umranden, um die Lesbarkeit zu verbessern"
    kFlagBackToPointer,  // "Nach Messung wieder den Zeiger auswählen"
    kFlagAskForLabel,    // "Bezeichnung für Elemente gleich mit abfragen"
    kFlagAdaptToPicture, // "Pfeillänge und Schriftgröße dem Bild anpassen"
    kProjectFlags
};

struct ProjectSettings {
    std::int32_t lineColour = 0x000000FF; // 0x00BBGGRR
    double lineWidth = 2.0;
    double arrowLength = 30.0;
    std::array<bool, kProjectFlags> flags = {true, true, false, false, true, true};
    double zoom = 100; // per cent
    StoredFont font;

    friend bool operator==(const ProjectSettings&, const ProjectSettings&) = default;
};

// The settings a window shows after opening a file that stored these: line
// width, arrow length and zoom brought into the ranges of their fields, and
// the font size as the font reports it once its pixel height was set from
// the stored size.
ProjectSettings OpenedSettings(const ProjectSettings& stored);
