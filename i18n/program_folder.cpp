#include "program_folder.h"

#include <QCoreApplication>

namespace {

QString chosenFolder;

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
