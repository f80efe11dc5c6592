#pragma once

#include "i18n/program_folder.h"

#include <QString>

#include <cstdint>
#include <vector>

class ByteSource;

// "options.dat": Int32 language, Int32 count S, then S named scales of four
// stored strings each (name, pixels, value, unit). Little-endian, no
// signature, version or checksum.

// One row of the scale dialog's list: its caption and the texts of the
// columns "Pixel", "Wert" and "Einheit".
struct NamedScale {
    QString name;
    QString pixel;
    QString wert;
    QString einheit;

    bool operator==(const NamedScale&) const = default;
};

struct OptionsData {
    std::int32_t language = 0; // column of the translation table (0 German)
    std::vector<NamedScale> scales;
};

// The folder of the options file, ending in "/": UserProgramFolder(), created
// (with every missing parent) when create is true; a failure to create is not
// reported. When the platform names no data folder, the program folder
// progpath() is used and nothing is created.
QString GetProgramDir(bool create);

// Reads the options layout from file into out. True when the whole layout was
// there; trailing bytes are ignored.
// A short or damaged file keeps what was read before its end: the language
// once its four bytes were read, and once S was read, the list becomes the
// complete rows read (a row cut off inside is dropped). A negative S reads as
// no rows. Memory is reserved only for rows the remaining bytes can hold.
bool ReadOptions(ByteSource& file, OptionsData& out);

// Reads the file at path as ReadOptions does. False only when the file cannot
// be opened; out is then unchanged.
bool ReadOptionsFile(const QString& path, OptionsData& out);

// Replaces the file at path with data. The old file stays intact unless every
// byte of the new one was written. False when the file could not be written.
bool WriteOptionsFile(const QString& path, const OptionsData& data);

// The options file in GetProgramDir: read at the main window's first show and
// written after every language change and every numeric scale command. Both
// fail silently (the results say whether they worked).
bool LoadOptions(OptionsData& out);
bool SaveOptions(const OptionsData& data);
