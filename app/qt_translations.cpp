/*
 * Keeps at most one translator for Qt's own texts installed, and swaps it whenever the interface
 * language changes.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator> installed;

} // namespace

void UseQtTranslations(std::int32_t language) {
    // The old translator goes first, so a language number without a locale below falls back to
    // Qt's English texts.
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    QLocale locale;
    if (language == 0)
        locale = QLocale(QLocale::German, QLocale::Germany);
    else if (language == 2)
        locale = QLocale(QLocale::Italian, QLocale::Italy);
    else
        return;
    auto translator = std::make_unique<QTranslator>();
    // If loading or installing fails, nothing stays installed.
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        installed = std::move(translator);
}
