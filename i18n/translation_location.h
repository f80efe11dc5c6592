#pragma once

#include <QString>

// Where the translation table is kept. A program in a folder of its own (its
// build tree, a copy on a stick) keeps "translate.dat" beside itself and
// writes it there. An installed program cannot write its own folders: it
// ships its table in the installation's data folder and keeps the user's
// table in the user's folder, into which the shipped rows are merged at every
// start, so texts the user wrote survive an upgrade and new texts arrive.

// The folders that decide it, each ending in "/".
struct TranslationFolders {
    QString program;   // the program folder
    QString installed; // the installation's data folder; missing when not installed
    QString user;      // the user's folder; empty when the platform names none
};

struct TranslationLocation {
    QString table;          // read at start and written on every change
    QString shipped;        // merged into the table at start; empty for nothing to merge
    QString folderToCreate; // made before the table is written; empty for none

    bool operator==(const TranslationLocation&) const = default;
};

// A table beside the program is the program's own. Without one, a shipped
// table in the installed data folder makes the user's folder the table's
// place (the program folder when there is no user folder). Without either,
// the table starts in the program folder as in a build tree.
TranslationLocation LocateTranslationTable(const TranslationFolders& folders);

// The folders of this run: progpath(), InstalledDataFolder(), UserProgramFolder().
TranslationFolders CurrentTranslationFolders();
