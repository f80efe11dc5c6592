#pragma once

#include "output_render.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class ByteSink;

// Saving the surface as a picture file: the picture with the line work, or
// the line work alone, at the work's zoom (100: the picture's own size and
// resolution).

// A format pictures are written in, and whether it keeps transparency.
struct PictureFormat {
    QByteArray name; // as Qt's writers name it ("png", "jpg", …)
    bool alpha = false;
};

// The format a file name's suffix names, if this machine writes it.
std::optional<PictureFormat> PictureFormatOf(const QString& fileName);

enum class PictureSaved {
    Saved,
    TooLarge,    // too large for one buffer, and the format has no writer for bands
    WriteFailed, // the format's writer or the file failed
    Stopped,     // progress asked to stop
};

// Progress of a long save: bands done of all; false stops it.
using SaveProgress = std::function<bool(std::int32_t done, std::int32_t total)>;

// Writes the surface in format into file. The line work alone is
// transparent where the format allows and white elsewhere. A surface that
// fits one buffer goes through Qt's writer for the format; a larger one is
// rendered in bands that go to the file one by one (PNG, JPEG, BMP, TIFF),
// and progress hears of each band.
PictureSaved SavePicture(OutputWork& work, bool withPicture, const PictureFormat& format,
                         ByteSink& file, const SaveProgress& progress = {});

// Bytes of a surface above which it is rendered in bands, whatever memory
// there is.
inline constexpr std::int64_t kOneBufferBytes = std::int64_t(256) << 20;
