/*
 * Reads the shipped translation table from UTF-8 text and merges its rows into a translation table
 * the user may already have edited. ParseShippedTranslations turns each line into a German,
 * English and Italian text, collecting a fault line for each row it skips. ShippedRowsOf reads the
 * same three columns back out of a loaded table. MergeShippedRows uses a TranslationIndex built
 * once from the table to find each German text, appends rows the table lacks, and fills only the
 * English and Italian slots that are still empty.
 */
#include "shipped_translations.h"

#include "translation_index.h"

#include <QSet>

#include <array>
#include <optional>

namespace {

constexpr int EnglishColumn = 1;
constexpr int ItalianColumn = 2;

// Resolves the four escapes; any other character after a backslash, or a backslash at the very
// end, gives nullopt. Example: "a\tb" (backslash, t) becomes "a", tab, "b", while "x\" gives
// nullopt.
std::optional<QString> Unescaped(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        const qsizetype escape = QStringView(u"tnr\\").indexOf(text[i]);
        if (escape < 0)
            return std::nullopt;
        out += QStringView(u"\t\n\r\\")[escape];
    }
    return out;
}

// Fills slot column of row with text when the slot is empty and text is not.
int FillEmpty(TranslationRow& row, int column, const QString& text) {
    // The old slot may hold an empty text rather than nothing, so it is freed before the copy goes
    // in. The 0 or 1 returned adds straight into the change count.
    if (text.isEmpty() || !SlotText(row, column).isEmpty())
        return 0;
    FreeText(row.columns[column]);
    row.columns[column] = NewTextCopy(text);
    return 1;
}

} // namespace

ShippedTable ParseShippedTranslations(QByteArrayView utf8) {
    ShippedTable table;
    QSet<QString> seen;
    // Stripping a final "\r" per line lets files with Windows line ends parse the same as "\n"
    // files.
    const QStringList lines = QString::fromUtf8(utf8).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Reported line numbers start at 1: the index n of the split lines plus one.
        const QString where = QStringLiteral("line %1: ").arg(n + 1);
        // Fields are split on real tabs before unescaping, so an escaped "\t" stays inside its
        // text. An empty English or Italian field is allowed; only the field count is checked.
        const QList<QStringView> fields = line.split(u'\t');
        if (fields.size() != 3) {
            table.faults << where + QStringLiteral("%1 columns instead of 3").arg(fields.size());
            continue;
        }
        std::array<QString, 3> texts;
        bool escapesValid = true;
        // All three fields are unescaped before the row is judged, so one fault line covers a row
        // with bad escapes in several columns.
        for (int c = 0; c < 3; ++c) {
            const std::optional<QString> text = Unescaped(fields[c]);
            escapesValid = escapesValid && text.has_value();
            texts[static_cast<std::size_t>(c)] = text.value_or(QString());
        }
        if (!escapesValid) {
            table.faults << where + QStringLiteral("unknown escape");
            continue;
        }
        if (texts[0].trimmed().isEmpty() || texts[0].startsWith(u' ') || texts[0].endsWith(u' ')) {
            // Lookups drop the caller's outer blanks, so such a key is never found.
            table.faults << where + QStringLiteral("German text empty or with outer blanks");
            continue;
        }
        // The first row with a German text is kept; each later row with the same German text is
        // reported and dropped.
        if (seen.contains(texts[0])) {
            table.faults << where + QStringLiteral("\"%1\" again").arg(texts[0]);
            continue;
        }
        seen.insert(texts[0]);
        table.rows.push_back({texts[0], texts[1], texts[2]});
    }
    return table;
}

std::vector<ShippedRow> ShippedRowsOf(const TranslationTable& table) {
    std::vector<ShippedRow> rows;
    rows.reserve(table.count());
    for (std::uint32_t r = 0; r < table.count(); ++r) {
        const TranslationRow& row = table.at(r);
        if (SlotText(row, 0).isEmpty())
            continue;
        rows.push_back({SlotText(row, 0).toString(), SlotText(row, EnglishColumn).toString(),
                        SlotText(row, ItalianColumn).toString()});
    }
    return rows;
}

int MergeShippedRows(TranslationTable& table, const std::vector<ShippedRow>& rows) {
    TranslationIndex index;
    index.Build(table);
    int changes = 0;
    for (const ShippedRow& shipped : rows) {
        // A negative result means no row has this German text yet.
        std::int32_t found = index.Find(shipped.german);
        if (found < 0) {
            TranslationRow* row = table.Add();
            if (!row)
                break;
            row->columns[0] = NewTextCopy(shipped.german);
            found = static_cast<std::int32_t>(table.count() - 1);
            ++changes;
            // The new row goes into the index at once, so the same German text appearing again
            // further down the shipped rows finds this row and is not added twice. The change
            // already counted for the added row stays in the result even if the loop stops here.
            if (!index.Append(shipped.german, found))
                break;
        }
        // Example: a row "Datei" with English "File" and an empty Italian slot, merged with
        // ("Datei", "Document", "File"), keeps "File" and gains the Italian text, adding 1 to
        // changes.
        TranslationRow& row = table.at(static_cast<std::uint32_t>(found));
        changes += FillEmpty(row, EnglishColumn, shipped.english);
        changes += FillEmpty(row, ItalianColumn, shipped.italian);
    }
    return changes;
}
