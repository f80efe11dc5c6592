#pragma once

#include <QString>

#include <optional>

// The folders the program keeps its files in.

// The folder of the running program, always ending in "/". The translation
// file lives there when the program runs from its build tree or from a folder
// of its own.
QString progpath();

// folder with a "/" at its end.
QString WithFinalSlash(QString folder);

// Points the program folder elsewhere (tests use a temporary folder); an empty
// folder returns to the folder of the executable. A missing final "/" is added.
void SetProgpath(const QString& folder);

// The read-only data folder of an installation ("share/tarnivo/" beside the
// "bin/" folder of the program), ending in "/". It exists only where the
// program was installed.
QString InstalledDataFolder();

// The current user's own folder of the program: the per-user data folder
// followed by "Orvane/Tarnivo/". Empty when the platform names no data folder.
QString UserProgramFolder();

// Stands in for the platform's answer to the per-user data folder (tests point
// it at a temporary folder; an empty text is a lookup that failed). nullopt
// asks the platform again.
void SetUserDataFolder(std::optional<QString> folder);
