#pragma once

#include "core/dib.h"

#include <QString>

#include <functional>

class QWidget;

// Runs work on a worker thread without freezing the window: the window shows a
// busy cursor, and a progress dialog with the text appears when the work takes
// longer than half a second. Input to the window waits until the work is done.
void RunWithFeedback(QWidget* parent, const QString& text, const std::function<void()>& work);

// Opens a picture file that way. A failure is a record whose `poi` is null.
dib OpenDibWithFeedback(QWidget* parent, const QString& fileName);

// The open dialog's "description|pattern|…" filter in Qt's form
// ("description (*.a *.b);;…").
QString QtFileFilter(const QString& barSeparated);
