#include "app_windows.h"
#include "main_form.h"
#include "widget_prompts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The application's title. No display name: Qt would append it to every
    // window title.
    QApplication::setApplicationName(QStringLiteral("Tarnivo"));
    QApplication::setOrganizationName(QStringLiteral("Orvane"));

    // The interface is German; Qt's own dialogs (open, print, colour) follow.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    WidgetPrompts prompts;
    SetPrompts(&prompts);

    TarnivoWindows windows;
    windows.MainForm->show();
    const int result = QApplication::exec();
    SetPrompts(nullptr);
    return result;
}
