#pragma once

#include <QFileInfo>
#include <QString>

// The project the window holds: the file it was last saved to or opened
// from (empty before either). Whether the work changed since is the
// history's clean state.
struct ProjectSession {
    QString fileName;
};

// The program's title, followed by the project's file name once there is
// one, marked with a star while the work has changes not saved to it.
inline QString ProjectWindowTitle(const QString& fileName, bool modified = false) {
    const QString title = QStringLiteral("Orvane Tarnivo 1.0");
    if (fileName.isEmpty())
        return title;
    return title + QStringLiteral(" - ") + QFileInfo(fileName).fileName() +
           (modified ? QStringLiteral("*") : QString());
}
