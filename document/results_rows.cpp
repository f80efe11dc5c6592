/*
 * Turns document elements into ResultRow values and formats their cells. kListed pairs each listed
 * kind with a message number, and ListedIndex finds a kind's position in it. That position both
 * filters elements and indexes the names that ResultTypeNames::Current fetches in the same order.
 * BuildResultRows copies raw values, and ResultCellText decides per column and kind which value
 * shows.
 */
#include "results_rows.h"

#include "number_format.h"

#include "core/owned_text.h"
#include "i18n/message_catalogue.h"

namespace {

// Each listed kind with the message that names it.
struct ListedKind {
    std::int32_t typ;
    int message;
};
// A kind's position here is its index into ResultTypeNames::names, so the two orders must agree.
constexpr std::array<ListedKind, kListedKinds> kListed = {{
    {elDimension, 18},
    {elPolygon, 19},
    {elStrecke, 20},
    {elRect, 21},
    {elCircle, 22},
    {elAngle, 30},
}};

// Position of typ among the listed kinds, or -1.
int ListedIndex(std::int32_t typ) {
    // A linear search over the six entries.
    for (std::size_t k = 0; k < kListed.size(); ++k)
        if (kListed[k].typ == typ)
            return static_cast<int>(k);
    return -1;
}

} // namespace

QString ResultColumnTitle(int column) {
    static const std::array<QString, kResultColumns> titles = {
        QStringLiteral("Typ"), QStringLiteral("Bezeichnung"), QStringLiteral("Länge/Umfang"),
        QStringLiteral("Flächeninhalt"), QStringLiteral("Winkel")};
    // A column out of range gives an empty title.
    return column >= 0 && column < kResultColumns ? titles[static_cast<std::size_t>(column)]
                                                  : QString();
}

ResultTypeNames ResultTypeNames::Current() {
    ResultTypeNames current;
    for (std::size_t k = 0; k < kListed.size(); ++k)
        current.names[k] = GetMessageText(kListed[k].message);
    return current;
}

const QString& ResultTypeNames::For(std::int32_t typ) const {
    // A static empty string lets an unlisted kind still be answered by reference.
    static const QString none;
    const int k = ListedIndex(typ);
    return k < 0 ? none : names[static_cast<std::size_t>(k)];
}

std::vector<ResultRow> BuildResultRows(const TDocument& document, bool inPlane) {
    std::vector<ResultRow> rows;
    // Reserves for every element. Unlisted kinds are skipped, so fewer rows may follow.
    rows.reserve(document.count());
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        const Telemente& e = document[i];
        if (ListedIndex(e.typ) < 0)
            continue;
        // Keeping i lets a row lead back to its document element.
        rows.push_back({e.typ, TextView(e.name).toString(), e.lang, e.flaeche, e.winkel, i,
                        e.selected, inPlane});
    }
    return rows;
}

QString ResultCellText(const ResultRow& row, int column, const ResultTypeNames& names,
                       int decimals) {
    switch (column) {
    case kColumnTyp:
        // In front: the narrow column cuts off the end of a type name.
        return row.inPlane ? QChar(kPlaneMarker) + QLatin1Char(' ') + names.For(row.typ)
                           : names.For(row.typ);
    case kColumnBezeichnung:
        return row.label;
    case kColumnLaenge:
        // An angle has no length.
        return row.typ == elAngle ? QString() : FormatFixed(row.lang, decimals);
    case kColumnFlaeche:
        // Neither an angle nor a dimension has an area.
        return row.typ == elAngle || row.typ == elDimension ? QString()
                                                            : FormatFixed(row.flaeche, decimals);
    case kColumnWinkel:
        // A dimension shows its angle alone.
        if (row.typ == elDimension)
            return FormatFixed(row.winkel, decimals);
        // An angle shows itself and its complement to 360: 90 pairs with 270.
        if (row.typ == elAngle)
            return FormatFixed(row.winkel, decimals) + QStringLiteral("° / ") +
                   FormatFixed(360 - row.winkel, decimals) + QStringLiteral("°");
        return QString();
    // Any other column is empty.
    default:
        return QString();
    }
}
