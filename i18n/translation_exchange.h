#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The two maintenance operations of the translation editor: texts still to be
// translated go out to plain text files, one per language, and a translated
// file comes back. Both work on the grid as the editor shows it (row 0 is the
// header) through these callbacks.
using GridCellText = std::function<QString(int column, int row)>;

// Every CR and LF code unit replaced by one blank.
QString LineBreaksToBlanks(QString text);

// Writes "outtrans_" + language name + ".txt" into folder for the columns 2 to
// 19: the German texts of the rows that have an English translation and none
// in that column, one per line ended by CR LF, in the system's 8-bit code
// page. Stops at the first file that cannot be written and gives the
// platform's message; files written before stay. Empty when all went well.
QString WriteExtractionFiles(const QString& folder, int gridRows, const GridCellText& cell);

// The lines of a text file: the encoding is taken from a byte order mark,
// otherwise the system's 8-bit code page. False when the file cannot be
// opened, with the platform's message in error.
bool ReadExchangeLines(const QString& path, QStringList& lines, QString& error);

// Puts translation line i into column 15 of the grid row whose German text
// equals source line i, scanning the grid once from the top; setCell applies
// each as an edit of the cell. Gives an error text when the translations end
// before a line that is needed, else an empty text.
QString ImportTranslations(const QStringList& sources, const QStringList& translations,
                           int gridRows, const GridCellText& cell,
                           const std::function<void(int row, const QString& text)>& setCell);

// Column of the Portuguese translations that the import fills.
inline constexpr int ImportColumn = 15;
