#include "app_windows.h"
#include "main_form.h"
#include "qt_translations.h"
#include "widget_prompts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The application's title. No display name: Qt would append it to every
    // window title.
    QApplication::setApplicationName(QStringLiteral("Tarnivo"));
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    // The menu entry of an installed program: the desktop shows its icon and
    // name for the program's windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.orvane.Tarnivo"));

    // The interface is designed in German; Qt's own dialogs (open, print,
    // colour) follow it, and the language of the interface once it is known.
    UseQtTranslations(0);

    WidgetPrompts prompts;
    SetPrompts(&prompts);

    TarnivoWindows windows;
    windows.MainForm->show();
    const int result = QApplication::exec();
    SetPrompts(nullptr);
    return result;
}
