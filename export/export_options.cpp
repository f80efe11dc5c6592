/*
 * Declares every command-line option of the export tool in static tables, one row each, grouped by
 * the kind of value taken: output file, bounded whole number, word choice, flag or positive real.
 * Each row carries a pointer to the ExportOptions member it fills. ParseExportOptions registers
 * all rows with QCommandLineParser, then walks the same tables again to read and check the values,
 * writing them through those member pointers. Outputs() walks the file table to list what was
 * asked for, and the parser uses that list to reject two outputs that name one file. Any problem
 * returns a UsageError outcome with a pointer to --help instead of a partly filled result.
 */
#include "export_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// An option naming a file to write, and the output written there.
struct FileOption {
    const char* name;
    const char* description;
    // The ExportOptions member that receives this option's file name; Outputs and the parser both
    // reach it through this pointer.
    QString ExportOptions::*file;
    OutputWriter write;
};

// An option taking a whole number, from low to high.
struct NumberOption {
    const char* name;
    const char* description;
    std::int32_t ExportOptions::*number;
    // These defaults span the whole int32 range, so a row that names no bounds rejects only text
    // that toInt cannot read.
    std::int32_t low = std::numeric_limits<std::int32_t>::min();
    std::int32_t high = std::numeric_limits<std::int32_t>::max();
    // The placeholder shown in the help; every row keeps "N" except zoom, which shows "Z".
    const char* value = "N"; // the number's name in the help
};

// The order of these rows sets the order of the help text and of Outputs(), which is also the
// order in which RunExport writes the files and commits them.
const FileOption kFileOptions[] = {
    {"json", "Elements, scale, picture, settings and results as JSON.", &ExportOptions::json,
     WriteWorkJson},
    {"results", "The results list as shown: a row per line, cells joined by TAB, UTF-8.",
     &ExportOptions::results, WriteResultsText},
    {"project", "The work saved again as a project.", &ExportOptions::project, WriteProjectAgain},
    {"csv",
     "The results list for spreadsheets: CSV with ';' between cells and ',' in numbers, "
     "UTF-8 with byte-order mark, lines ending in CR LF.",
     &ExportOptions::csv, WriteResultsCsv},
    {"svg", "The line work as SVG in picture pixels, one group per element.", &ExportOptions::svg,
     WriteLinesSvg},
    {"png", "The picture with the line work as PNG at the picture's size.", &ExportOptions::png,
     WritePicturePng},
    {"png-lines", "The line work alone as PNG, transparent elsewhere.", &ExportOptions::pngLines,
     WriteLinesPng},
    {"pdf", "A printout as PDF (see --pdf-mode, --ratio, --page, --landscape).",
     &ExportOptions::pdf, WritePrintPdf},
    {"dxf-arcs", "Lines, curves and ellipses as DXF for CNC, circular arcs only.",
     &ExportOptions::dxfArcs, WriteDxfArcs},
    {"emf", "Lines, curves and ellipses as an enhanced metafile.", &ExportOptions::emf, WriteEmf},
    {"rectified",
     "The plane of the four-corner scale seen from above, with the line work: PNG, or JPEG for "
     ".jpg and .jpeg.",
     &ExportOptions::rectified, WriteRectifiedPicture},
};

// The defaults named in the descriptions come from the member initializers of ExportOptions. The
// parser skips any option that was not given, so those defaults stay in place.
const NumberOption kNumberOptions[] = {
    {"decimals-length", "Decimals of distances on the picture (default 2).",
     &ExportOptions::decimalsLength},
    {"decimals-other", "Decimals of every other value and of the results (default 4).",
     &ExportOptions::decimalsOther},
    {"divide", "Parts each curve of the DXF is cut into, 1 to 20 (default 4).",
     &ExportOptions::divide, 1, 20},
    {"zoom", "Zoom of the EMF in per cent, 10 to 30000 (default: the work's).",
     &ExportOptions::zoom, 10, 30000, "Z"},
    {"ratio", "For --pdf-mode scale: print at 1:N, 1 to 1000000 (default 1).",
     &ExportOptions::ratio, 1, 1000000},
};

// An option taking one of a few words.
struct ChoiceOption {
    const char* name;
    const char* description;
    const char* value;
    // False when the word is not one of the option's.
    bool (*take)(const QString& word, ExportOptions& options);
};

// The match is exact and case-sensitive, so "Lines" gets a usage error, unlike --page.
bool TakePdfMode(const QString& word, ExportOptions& options) {
    static const std::pair<const char*, ExportOptions::PdfMode> modes[] = {
        {"picture", ExportOptions::PdfMode::Picture},
        {"lines", ExportOptions::PdfMode::Lines},
        {"scale", ExportOptions::PdfMode::Scale},
    };
    for (const auto& [name, mode] : modes)
        if (word == QLatin1String(name)) {
            options.pdfMode = mode;
            return true;
        }
    return false;
}

// A paper size as Qt names it ("A4", "A3", "Letter", "Legal", …), in any case.
bool TakePage(const QString& word, ExportOptions& options) {
    // Walks every PageSizeId from 0 through LastPageSize and compares each id's Qt key to the
    // word, ignoring case; for example "letter" matches the key "Letter".
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto size = static_cast<QPageSize::PageSizeId>(id);
        // Custom is skipped, so it can never be chosen by name.
        if (size != QPageSize::Custom &&
            QPageSize::key(size).compare(word, Qt::CaseInsensitive) == 0) {
            options.page = size;
            return true;
        }
    }
    return false;
}

// The parser calls take only when the option is set, so leaving out --pdf-mode or --page keeps the
// default in ExportOptions.
const ChoiceOption kChoiceOptions[] = {
    {"pdf-mode",
     "What --pdf prints: picture (the picture with the line work, filling the page at its "
     "proportions; the default), lines (the line work alone), scale (at the set scale, "
     "reduced by --ratio, over as many pages as it takes).",
     "MODE", TakePdfMode},
    {"page", "Paper of --pdf: A4 (the default), A3, Letter, Legal, … with margins of 10 mm.",
     "SIZE", TakePage},
};

// An option that is set or not.
struct FlagOption {
    const char* name;
    const char* description;
    bool ExportOptions::*flag;
};

// A flag is assigned from isSet on every run, so it becomes false when the option is absent.
const FlagOption kFlagOptions[] = {
    {"landscape", "Paper of --pdf turned to landscape.", &ExportOptions::landscape},
};

// An option taking a positive number, decimals allowed.
struct RealOption {
    const char* name;
    const char* description;
    double ExportOptions::*number;
};

// Values must be finite and above 0. The 0 that ExportOptions uses for "the calibration's own
// resolution" can only be reached by leaving the option out.
const RealOption kRealOptions[] = {
    {"rectified-resolution",
     "Pixels per unit of the rectified picture (default: as many as the picture gives the "
     "calibration rectangle).",
     &ExportOptions::rectifiedResolution},
};

// Builds the usage-error outcome with options left default-constructed; main prints the text to
// standard error and exits with kExitUsage.
ParsedOptions Usage(const QString& problem) {
    ParsedOptions parsed;
    parsed.outcome = ParsedOptions::Outcome::UsageError;
    parsed.text = problem + QStringLiteral("\nTry 'tarnivo-export --help'.");
    return parsed;
}

} // namespace

// An empty name means the output was not asked for; for example, giving only --png yields a single
// Output named "png".
std::vector<ExportOptions::Output> ExportOptions::Outputs() const {
    std::vector<Output> outputs;
    for (const FileOption& option : kFileOptions)
        if (!(this->*option.file).isEmpty())
            outputs.push_back({QString::fromLatin1(option.name), this->*option.file, option.write});
    return outputs;
}

ParsedOptions ParseExportOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Opens a Tarnivo project or a picture the way the window does and writes "
                       "what it holds. Nothing is written when the input cannot be read."));
    // The parser uses parse(), not process(), so it never exits on its own. These handles are kept
    // so that isSet can test for help and version below.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const FileOption& option : kFileOptions)
        parser.addOption({QString::fromLatin1(option.name), QString::fromLatin1(option.description),
                          QStringLiteral("FILE")});
    for (const NumberOption& option : kNumberOptions)
        parser.addOption({QString::fromLatin1(option.name), QString::fromLatin1(option.description),
                          QString::fromLatin1(option.value)});
    for (const ChoiceOption& option : kChoiceOptions)
        parser.addOption({QString::fromLatin1(option.name), QString::fromLatin1(option.description),
                          QString::fromLatin1(option.value)});
    for (const FlagOption& option : kFlagOptions)
        parser.addOption(
            {QString::fromLatin1(option.name), QString::fromLatin1(option.description)});
    for (const RealOption& option : kRealOptions)
        parser.addOption({QString::fromLatin1(option.name), QString::fromLatin1(option.description),
                          QStringLiteral("N")});
    parser.addPositionalArgument(QStringLiteral("INPUT"),
                                 QStringLiteral("A project file (.ver) or a picture file."));

    // parse fails on an unknown option or a missing value, and its errorText becomes the usage
    // message.
    if (!parser.parse(arguments))
        return Usage(parser.errorText());
    ParsedOptions parsed;
    // Help is checked before version and before any other check, so "--help" with no input still
    // prints the help.
    if (parser.isSet(help)) {
        parsed.outcome = ParsedOptions::Outcome::Help;
        parsed.text = parser.helpText();
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.outcome = ParsedOptions::Outcome::Version;
        parsed.text = QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(),
                                                  QCoreApplication::applicationVersion());
        return parsed;
    }
    const QStringList inputs = parser.positionalArguments();
    if (inputs.size() != 1)
        return Usage(inputs.isEmpty() ? QStringLiteral("No input file given.")
                                      : QStringLiteral("Only one input file can be given."));
    ExportOptions& options = parsed.options;
    options.input = inputs.first();
    // Every file member is assigned. For an option that was not set, value() returns an empty
    // string, which Outputs treats as not asked for.
    for (const FileOption& option : kFileOptions)
        options.*option.file = parser.value(QString::fromLatin1(option.name));
    for (const NumberOption& option : kNumberOptions) {
        const QString name = QString::fromLatin1(option.name);
        if (!parser.isSet(name))
            continue;
        bool ok = false;
        // The member is written before the range check; when the check fails, the whole result is
        // dropped. For example, "--divide 25" reads as 25, fails the 1 to 20 range and gives
        // "--divide takes a number from 1 to 20, not '25'."
        options.*option.number = parser.value(name).toInt(&ok);
        if (!ok)
            return Usage(QStringLiteral("--%1 takes a whole number, not '%2'.")
                             .arg(name, parser.value(name)));
        if (options.*option.number < option.low || options.*option.number > option.high)
            return Usage(QStringLiteral("--%1 takes a number from %2 to %3, not '%4'.")
                             .arg(name)
                             .arg(option.low)
                             .arg(option.high)
                             .arg(parser.value(name)));
    }
    for (const ChoiceOption& option : kChoiceOptions) {
        const QString name = QString::fromLatin1(option.name);
        if (parser.isSet(name) && !option.take(parser.value(name), options))
            return Usage(QStringLiteral("--%1 does not take '%2'.").arg(name, parser.value(name)));
    }
    for (const FlagOption& option : kFlagOptions)
        options.*option.flag = parser.isSet(QString::fromLatin1(option.name));
    for (const RealOption& option : kRealOptions) {
        const QString name = QString::fromLatin1(option.name);
        if (!parser.isSet(name))
            continue;
        bool ok = false;
        const double number = parser.value(name).toDouble(&ok);
        // !(number > 0) also rejects NaN, and isfinite rejects infinite values.
        if (!ok || !(number > 0) || !std::isfinite(number))
            return Usage(QStringLiteral("--%1 takes a number above 0, not '%2'.")
                             .arg(name, parser.value(name)));
        options.*option.number = number;
    }
    // Output files are compared pairwise by absolute path, so "out.png" given to --png and
    // "./out.png" given to --png-lines count as the same file.
    const auto outputs = options.Outputs();
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t k = i + 1; k < outputs.size(); ++k)
            if (QFileInfo(outputs[i].file).absoluteFilePath() ==
                QFileInfo(outputs[k].file).absoluteFilePath())
                return Usage(QStringLiteral("--%1 and --%2 name the same file.")
                                 .arg(outputs[i].option, outputs[k].option));
    return parsed;
}
