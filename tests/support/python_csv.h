#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

// A CSV file as Python's csv module reads it (UTF-8 with its byte-order
// mark, RFC 4180 quoting, delimiter as given): every row with its cells.
// Empty when Python failed; error then says why.
inline std::vector<QStringList> ReadCsvWithPython(const QString& file, QChar delimiter,
                                                  QString* error) {
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
        "    raw = f.read()\n"
        "assert raw.endswith('\\r\\n'), 'lines end in CR LF'\n"
        "rows = list(csv.reader(raw.splitlines(keepends=True), delimiter=sys.argv[2],\n"
        "                       strict=True))\n"
        "print(json.dumps(rows))\n");
    QProcess process;
    process.start(python, {QStringLiteral("-c"), script, file, QString(delimiter)});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    std::vector<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows.push_back(cells);
    }
    return rows;
}
