// Build step: puts the shipped translations into "translate.dat" beside the
// program. A table that is already there (perhaps extended by its user) is
// merged into, never replaced: shipped texts fill only what it lacks.
//
//   make_translations <translations.tsv> <translate.dat>
#include "i18n/shipped_translations.h"
#include "i18n/translation_file.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

int Fail(const QString& text) {
    std::fprintf(stderr, "make_translations: %s\n", qUtf8Printable(text));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return Fail(QStringLiteral("usage: make_translations <translations.tsv> <translate.dat>"));

    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly))
        return Fail(args[1] + QStringLiteral(": ") + source.errorString());
    const ShippedTable shipped = ParseShippedTranslations(source.readAll());
    if (!shipped.faults.isEmpty())
        return Fail(args[1] + QStringLiteral(":\n  ") +
                    shipped.faults.join(QStringLiteral("\n  ")));

    TranslationRow* cursor = nullptr;
    TranslationTable table(&cursor);
    const TranslationLoad load = LoadTranslationFile(args[2], table);
    if (load == TranslationLoad::Unreadable)
        return Fail(args[2] + QStringLiteral(" cannot be read; it is left as it is"));
    const bool changed = MergeShippedRows(table, shipped.rows) > 0;
    const bool saved =
        !changed && load == TranslationLoad::Loaded ? true : SaveTranslationFile(args[2], table);
    ReleaseTable(table);
    return saved ? 0 : Fail(args[2] + QStringLiteral(" cannot be written"));
}
