#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs a call that may take seconds (asking the network for scanners, opening
// one) on a worker thread: the window keeps repainting under a busy cursor, a
// progress window with the text appears after half a second, and clicks and
// keys wait until the call is done.
void RunBusy(QWidget* parent, const QString& text, const std::function<void()>& call);
