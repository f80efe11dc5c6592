#pragma once

#include "project_settings.h"

#include "core/dib.h"
#include "document/document.h"
#include "document/measure.h"

#include <QString>

#include <optional>

class ByteSink;
class ByteSource;

// The project file (".ver", "Vermessungsprojekt"): a whole piece of work as
// little-endian fields without signature, version or checksum, in this order:
//   Int32 N, then N element blocks: the 179-byte element record, Int32 M,
//     M vertices (Double x, Double y), the label as a stored string;
//   Int32 H = 40 + 4 K, Int32 K (2, 16 or 256 colour-table entries for 1, 4
//     and 8 bits, 0 above), the H bytes of the picture header and colour
//     table, the rows bottom line first, each padded to a multiple of 4;
//   Int32 line colour, Double line width, Double arrow length, six flag
//     bytes, Double zoom;
//   the font: Byte character set, Int32 colour, Byte n, n UTF-16 code units
//     of the face name, Byte pitch, Int32 pixels per inch, Int32 size in
//     points, Byte style;
//   optionally Double mas1, Double mas2 and the unit name as a stored string;
//   after them, for a plane scale, its calibration as an extension
//   block (plane_block.h), mas1 and mas2 then holding its plain equivalent.

// Everything a project file holds, read into objects of its own. Nothing of
// the open work is touched while reading; the caller puts these in place
// when the whole file was read.
struct ProjectData {
    ProjectData() = default;
    ~ProjectData() { FreeDib(picture); }
    ProjectData(const ProjectData&) = delete;
    ProjectData& operator=(const ProjectData&) = delete;

    TDocument document;
    dib picture{};              // owned
    ProjectSettings settings;   // as stored; OpenedSettings gives what opening sets
    std::optional<Scale> scale; // absent in files that end after the font
};

// Puts the document and the picture read in place of the open ones; those
// go to data, which releases them.
void TakeDocumentAndPicture(ProjectData& data, TDocument& document, dib& picture);

// The outcome of saving or opening and the message a user sees for it.
struct ProjectResult {
    enum class Status {
        Ok,
        CannotCreate,    // message 14: nothing written, an old file is untouched
        CannotOpen,      // message 15: missing, unreadable, or not a project
        PictureTooLarge, // message 5: the picture does not fit into memory
        IoError,         // "E/A-Fehler %d" with ioError
    };
    Status status = Status::Ok;
    std::int32_t ioError = 0;

    bool Ok() const { return status == Status::Ok; }
    QString Message() const;
};

// The error number of a file that ends before what its fields promise: a
// field cut off, or a count larger than the rest of the file can hold.
inline constexpr std::int32_t kReadPastEnd = 100;

// Writes the work in the layout above; false when a write failed.
bool WriteProject(ByteSink& file, const TDocument& document, const dib& picture,
                  const ProjectSettings& settings, const Scale& scale);

// Reads a project into data, which must be fresh. Every count and size is
// checked against the bytes left before anything is allocated for it. On
// failure data holds a part of the file and is to be dropped.
ProjectResult ReadProject(ByteSource& file, ProjectData& data);

// saveprojekt and openprojekt on a file: saving replaces the file only once
// every byte was written (a temporary file is renamed over it); opening
// reads the file into data.
ProjectResult saveprojekt(const QString& fileName, const TDocument& document, const dib& picture,
                          const ProjectSettings& settings, const Scale& scale);
ProjectResult openprojekt(const QString& fileName, ProjectData& data);

// A project file is known by its suffix ".ver" alone, in any case: the
// layout has no signature.
bool IsProjectFileName(const QString& fileName);
