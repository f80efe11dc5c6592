#include "program_folder.h"

#include <QCoreApplication>

namespace {

QString chosenFolder;

QString WithFinalSlash(QString folder) {
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

QString progpath() {
    if (!chosenFolder.isEmpty())
        return chosenFolder;
    return WithFinalSlash(QCoreApplication::applicationDirPath());
}

void SetProgpath(const QString& folder) {
    chosenFolder = folder.isEmpty() ? QString() : WithFinalSlash(folder);
}
