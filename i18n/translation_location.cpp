/*
 * Decides from the three folders where the translation table is read and written, whether a
 * shipped table is merged into it, and which folder must be created before writing.
 */
#include "translation_location.h"

#include "program_folder.h"

#include <QFileInfo>

namespace {

const QString kTableName = QStringLiteral("translate.dat");

} // namespace

TranslationLocation LocateTranslationTable(const TranslationFolders& folders) {
    const QString besideProgram = folders.program + kTableName;
    const QString shipped = folders.installed + kTableName;
    // An existing table beside the program wins even when a shipped one exists; with no shipped
    // file there is nothing to merge either.
    if (QFileInfo::exists(besideProgram) || !QFileInfo(shipped).isFile())
        return {besideProgram, QString(), QString()};
    if (folders.user.isEmpty())
        return {besideProgram, shipped, QString()};
    return {folders.user + kTableName, shipped, folders.user};
}

TranslationFolders CurrentTranslationFolders() {
    return {progpath(), InstalledDataFolder(), UserProgramFolder()};
}
