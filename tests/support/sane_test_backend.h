#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>

// SANE's own test backend as the only scanner, without hardware: a folder
// with a dll.conf naming it and its settings, which SANE_CONFIG_DIR points to.
// Without the backend (withDevices false) no scanner is found at all. SANE
// reads SANE_CONFIG_DIR once per process, so every object uses the same
// folder and only rewrites its files; they are read again at each start of
// the scanner interface.
class SaneTestBackend {
public:
    explicit SaneTestBackend(bool withDevices = true) {
        // Held loaded, the backend's own losses are named by its module, so
        // that the leak checker can tell them from ours (sane_backend_leaks.cpp).
        static void* const keepLoaded =
            dlopen("/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1", RTLD_NOW | RTLD_LOCAL);
        (void)keepLoaded;
        Write(QStringLiteral("dll.conf"), withDevices ? "test\n" : "");
        // Two devices of 80 × 100 mm at 50 dpi, grey, 8 bits.
        Write(QStringLiteral("test.conf"), "number_of_devices 2\n"
                                           "mode Gray\n"
                                           "depth 8\n"
                                           "resolution 50.0\n"
                                           "test-picture \"Color pattern\"\n"
                                           "geometry_min 0.0\n"
                                           "geometry_max 200.0\n"
                                           "geometry_quant 1.0\n"
                                           "tl_x 0.0\n"
                                           "tl_y 0.0\n"
                                           "br_x 80.0\n"
                                           "br_y 100.0\n");
        // No trailing separator: only this folder is searched.
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(Folder().path()));
    }
    SaneTestBackend(const SaneTestBackend&) = delete;
    SaneTestBackend& operator=(const SaneTestBackend&) = delete;

    bool Valid() const { return Folder().isValid(); }

private:
    static QTemporaryDir& Folder() {
        static QTemporaryDir folder;
        return folder;
    }

    static void Write(const QString& name, const QByteArray& text) {
        QFile file(QDir(Folder().path()).filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
    }
};
