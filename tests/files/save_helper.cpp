// A program that saves one file the way the product saves it, so that a test
// can kill it in the middle: save_helper KIND PATH VARIANT.
//
// KIND is project, translation, options or settings; VARIANT (0 or 1) picks
// one of two contents of the same kind, each large enough that its save takes
// a while. The program writes "R" to standard output just before the save
// starts and "D" once it has finished; it exits with 0 when the save worked.
#include "core/image_library.h"
#include "files/options_file.h"
#include "files/project_file.h"
#include "files/settings_store.h"
#include "i18n/translation_file.h"

#include <QCoreApplication>
#include <QString>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

void Signal(char c) {
    (void)!write(STDOUT_FILENO, &c, 1);
}

// Writes through save, telling the watching test when it starts and ends.
int Save(const std::function<bool()>& save) {
    Signal('R');
    const bool saved = save();
    Signal('D');
    return saved ? 0 : 1;
}

// Two thousand polygons with labels over a picture of 11.5 MB.
int SaveProject(const QString& path, int variant) {
    TDocument document;
    for (std::uint32_t i = 0; i < 2000; ++i) {
        Telemente* e = document.AppendElement();
        e->typ = elPolygon;
        for (int k = 0; k < 8; ++k)
            document.AppendVertex(i, i + k * 10.5 + variant, k * 3.25);
        document.SetLabel(i, QStringLiteral("Raum %1.%2").arg(i).arg(variant));
    }
    dib picture = newdib(2400, 1600, 24, {}, 0);
    const std::int64_t rows = std::int64_t(DibHeight(picture)) * picture.bytew;
    for (std::int64_t i = 0; i < rows; ++i)
        picture.poi[i] = std::uint8_t(i * 13 + variant * 7);
    const Scale scale{100, 1.0 + variant, QStringLiteral("m")};
    const int result =
        Save([&] { return saveprojekt(path, document, picture, ProjectSettings{}, scale).Ok(); });
    FreeDib(picture);
    return result;
}

// Four thousand rows with two translations each.
int SaveTranslations(const QString& path, int variant) {
    TranslationRow* cursor = nullptr;
    TranslationTable table(&cursor);
    table.buffersize = 4000;
    for (int r = 0; r < 4000; ++r) {
        TranslationRow* row = table.Add();
        row->columns[0] = NewTextCopy(QStringLiteral("Text Nummer %1").arg(r));
        row->columns[1] =
            NewTextCopy(QStringLiteral("Text number %1, take %2").arg(r).arg(variant));
        row->columns[2] = NewTextCopy(QStringLiteral("Testo numero %1").arg(r));
    }
    const int result = Save([&] { return SaveTranslationFile(path, table); });
    ReleaseTable(table);
    return result;
}

// Five hundred named scales.
int SaveNamedScales(const QString& path, int variant) {
    OptionsData options;
    options.language = variant;
    for (int i = 0; i < 500; ++i)
        options.scales.push_back({QStringLiteral("Plan %1").arg(i), QString::number(100 + i),
                                  QString::number(i + variant), QStringLiteral("m")});
    return Save([&] { return WriteOptionsFile(path, options); });
}

// Every group with many values.
int SaveSettings(const QString& path, int variant) {
    SettingsStore store(path);
    for (const QString& group :
         {kMainFormGroup, kNachkommaFormGroup, kMassstabFormGroup, kPrintFormGroup}) {
        for (int i = 0; i < 300; ++i)
            store.SetNumber(group, QStringLiteral("Value%1_Value").arg(i), i * 0.5 + variant);
        store.SetPlacement(group, {WindowState::Normal, QRect(10 + variant, 20, 800, 600)});
    }
    return Save([&] { return store.Commit(); });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[2]);
    const int variant = std::atoi(argv[3]);
    const struct {
        const char* kind;
        int (*save)(const QString&, int);
    } kinds[] = {
        {"project", SaveProject},
        {"translation", SaveTranslations},
        {"options", SaveNamedScales},
        {"settings", SaveSettings},
    };
    for (const auto& k : kinds)
        if (std::strcmp(argv[1], k.kind) == 0)
            return k.save(path, variant);
    return 2;
}
