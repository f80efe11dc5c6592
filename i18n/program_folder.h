#pragma once

#include <QString>

// The folder of the running program, always ending in "/". The translation
// file lives there.
QString progpath();

// folder with a "/" at its end.
QString WithFinalSlash(QString folder);

// Points the program folder elsewhere (tests use a temporary folder); an empty
// folder returns to the folder of the executable. A missing final "/" is added.
void SetProgpath(const QString& folder);
