#include "program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <utility>

namespace {

QString chosenFolder;
std::optional<QString> chosenDataFolder;

} // namespace

QString WithFinalSlash(QString folder) {
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString progpath() {
    if (!chosenFolder.isEmpty())
        return chosenFolder;
    return WithFinalSlash(QCoreApplication::applicationDirPath());
}

void SetProgpath(const QString& folder) {
    chosenFolder = folder.isEmpty() ? QString() : WithFinalSlash(folder);
}

QString InstalledDataFolder() {
    // The way from the program's folder to the data folder is fixed when the
    // installation is laid out, so an installation may be moved as a whole.
    return WithFinalSlash(QDir::cleanPath(progpath() + QStringLiteral(TARNIVO_DATA_FROM_PROGRAM)));
}

QString UserProgramFolder() {
    const QString folder =
        chosenDataFolder ? *chosenDataFolder
                         : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        return QString();
    return WithFinalSlash(folder) + QStringLiteral("Orvane/Tarnivo/");
}

void SetUserDataFolder(std::optional<QString> folder) {
    chosenDataFolder = std::move(folder);
}
