#pragma once

#include "document/work_snapshot.h"

#include <QFileInfo>
#include <QString>

// The project the window holds: the file it was last saved to or opened
// from (empty before either), and the work as it was then.
struct ProjectSession {
    QString fileName;
    SavedWork saved;
};

// The program's title, followed by the project's file name once there is one.
inline QString ProjectWindowTitle(const QString& fileName) {
    const QString title = QStringLiteral("Orvane Tarnivo 1.0");
    if (fileName.isEmpty())
        return title;
    return title + QStringLiteral(" - ") + QFileInfo(fileName).fileName();
}
