#pragma once

#include "core/dib.h"

#include <QString>

class QWidget;

// Opens a picture file without freezing the window: decoding runs on a worker
// thread while the window shows a busy cursor, and a progress dialog with a
// cancel button appears when it takes longer than half a second. Input to the
// window waits until the picture is there. A failure is a record whose `poi`
// is null; cancelled, when given, tells whether the user stopped the open.
dib OpenDibWithFeedback(QWidget* parent, const QString& fileName, bool* cancelled = nullptr);

// The open dialog's "description|pattern|…" filter in Qt's form
// ("description (*.a *.b);;…").
QString QtFileFilter(const QString& barSeparated);
