#pragma once

#include "dib.h"
#include "open_progress.h"

#include <QString>

// A picture file through Qt's readers, as OpenDib promises its pictures.
// progress hears the bytes of the file read so far; stopping it fails the
// reads and so the open.
dib OpenDibWithQt(const QString& fileName, OpenProgress* progress);
