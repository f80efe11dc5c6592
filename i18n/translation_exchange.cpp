/*
 * Moves texts between the editor's grid and plain text files through cell callbacks, so the code
 * here never touches the table itself. WriteExtractionFiles reads German texts out of the grid.
 * ReadExchangeLines turns a file into lines, and ImportTranslations matches those lines back to
 * grid rows and hands each match to setCell. Grid row 0 reaches the callbacks like any other row.
 */
#include "translation_exchange.h"

#include <QDir>
#include <QFile>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

// File names of the extraction, by column from 2 on, exactly as they have
// always been spelt.
const std::array<const char*, 18> LanguageNames = {"Frensh",
                                                   "Italian",
                                                   "Japanese",
                                                   "Espannol",
                                                   "Norsk",
                                                   "Castella",
                                                   "Nederlands",
                                                   "Finnish",
                                                   "Serbisch",
                                                   "Romance",
                                                   "Czech",
                                                   "Chinese traditional",
                                                   "Chinese simplified",
                                                   "Portuguese",
                                                   "Swedish",
                                                   "Polski",
                                                   "Brazilian",
                                                   "Russian"};

// Column of LanguageNames[0]. Name n belongs to column FirstColumn + n, so the 18 names cover
// columns 2 to 19.
constexpr int FirstColumn = 2;

} // namespace

QString LineBreaksToBlanks(QString text) {
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

QString WriteExtractionFiles(const QString& folder, int gridRows, const GridCellText& cell) {
    for (std::size_t n = 0; n < LanguageNames.size(); ++n) {
        const int column = FirstColumn + static_cast<int>(n);
        QFile file(QDir(folder).filePath(
            QStringLiteral("outtrans_%1.txt").arg(QString::fromLatin1(LanguageNames[n]))));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return file.fileName() + QStringLiteral(": ") + file.errorString();
        QStringEncoder encode(QStringConverter::System);
        QByteArray content;
        for (int row = 0; row < gridRows; ++row) {
            // A row is written when its target column is empty and its English column is not. E.g.
            // German "Datei" with English "File" and column 5 empty goes into the file of name 3.
            if (cell(column, row).isEmpty() && !cell(1, row).isEmpty())
                content += encode(LineBreaksToBlanks(cell(0, row)) + QStringLiteral("\r\n"));
        }
        if (file.write(content) != content.size() || !file.flush())
            return file.fileName() + QStringLiteral(": ") + file.errorString();
    }
    return QString();
}

bool ReadExchangeLines(const QString& path, QStringList& lines, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A read that broke off would import only the lines before the break.
    if (file.error() != QFileDevice::NoError) {
        error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    // Without a byte order mark encodingForData gives nothing, and the system code page is used.
    const auto encoding = QStringConverter::encodingForData(bytes);
    // The decoder drops the byte order mark.
    QStringDecoder decode(encoding.value_or(QStringConverter::System));
    QString text = decode(bytes);
    // Only CR LF pairs are merged, so a lone CR stays inside its line. E.g. "a", CR LF, "b", CR LF
    // splits into "a", "b" and an empty piece, which is dropped; an empty file gives no lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines = text.split(u'\n');
    // A line break at the end closes the last line; it does not start one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

QString ImportTranslations(const QStringList& sources, const QStringList& translations,
                           int gridRows, const GridCellText& cell,
                           const std::function<void(int row, const QString& text)>& setCell) {
    qsizetype i = 0;
    // Source lines must appear in grid order. With sources A, B and grid rows B, A, B, row 1 is
    // skipped, A matches row 2 and B matches row 3. A source line not found below the previous
    // match ends the scan, leaving it and all later lines unimported with no error.
    for (int row = 0; row < gridRows && i < sources.size(); ++row) {
        if (cell(0, row) != sources[i])
            continue;
        if (i >= translations.size())
            return QStringLiteral("List index out of bounds (%1)").arg(i);
        setCell(row, translations[i]);
        ++i;
    }
    return QString();
}
