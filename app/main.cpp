#include "app_windows.h"
#include "main_form.h"
#include "widget_prompts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnivo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarnivo"));
    QApplication::setOrganizationName(QStringLiteral("Orvane"));

    WidgetPrompts prompts;
    SetPrompts(&prompts);

    TarnivoWindows windows;
    windows.MainForm->show();
    const int result = QApplication::exec();
    SetPrompts(nullptr);
    return result;
}
