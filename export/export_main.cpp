// tarnivo-export: opens a project or a picture without a window and writes
// what it holds (see --help).
#include "export_options.h"
#include "export_run.h"

#include "i18n/translateunit.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// Standard error carries the tool's own messages only; Qt's notes about its
// platform are of no use to a script reading them.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[]) {
    // Texts are measured as in the window, which needs a platform, but never a
    // display: the tool runs the same on a machine without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepQtQuiet);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tarnivo-export"));
    QGuiApplication::setApplicationVersion(QStringLiteral("1.0"));
    QGuiApplication::setOrganizationName(QStringLiteral("Orvane"));
    // Looked-up texts stay in memory; the window's translation file is the
    // window's to write.
    SetTranslationFileWritable(false);

    QTextStream out(stdout);
    QTextStream errors(stderr);
    const ParsedOptions parsed = ParseExportOptions(QCoreApplication::arguments());
    switch (parsed.outcome) {
    case ParsedOptions::Outcome::Help:
    case ParsedOptions::Outcome::Version:
        out << parsed.text << (parsed.text.endsWith(QLatin1Char('\n')) ? "" : "\n");
        return kExitDone;
    case ParsedOptions::Outcome::UsageError:
        errors << parsed.text << '\n';
        return kExitUsage;
    case ParsedOptions::Outcome::Run:
        break;
    }
    return RunExport(parsed.options, errors);
}
