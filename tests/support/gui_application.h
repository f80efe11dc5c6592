#pragma once

#include <QGuiApplication>

// Fonts, pictures and painters need a GUI application: one for the whole
// program, made at the first call.
inline QGuiApplication& GuiApplication() {
    static int argc = 1;
    static char name[] = "tarnivo";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}
