#include "results_rows.h"

#include "number_format.h"

#include "core/owned_text.h"
#include "i18n/message_catalogue.h"

namespace {

bool IsListed(std::int32_t typ) {
    switch (typ) {
    case elDimension:
    case elPolygon:
    case elStrecke:
    case elAngle:
    case elRect:
    case elCircle:
        return true;
    default:
        return false;
    }
}

} // namespace

QString ResultColumnTitle(int column) {
    static const std::array<QString, kResultColumns> titles = {
        QStringLiteral("Typ"), QStringLiteral("Bezeichnung"), QStringLiteral("Länge/Umfang"),
        QStringLiteral("Flächeninhalt"), QStringLiteral("Winkel")};
    return column >= 0 && column < kResultColumns ? titles[static_cast<std::size_t>(column)]
                                                  : QString();
}

ResultTypeNames ResultTypeNames::Current() {
    return {GetMessageText(18), GetMessageText(19), GetMessageText(20),
            GetMessageText(21), GetMessageText(22), GetMessageText(30)};
}

const QString& ResultTypeNames::For(std::int32_t typ) const {
    static const QString none;
    switch (typ) {
    case elDimension:
        return abstand;
    case elPolygon:
        return polygon;
    case elStrecke:
        return strecke;
    case elRect:
        return rechteck;
    case elCircle:
        return ellipse;
    case elAngle:
        return winkel;
    default:
        return none;
    }
}

std::vector<ResultRow> BuildResultRows(const TDocument& document) {
    std::vector<ResultRow> rows;
    rows.reserve(document.count());
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        const Telemente& e = document[i];
        if (!IsListed(e.typ))
            continue;
        rows.push_back({e.typ, TextView(e.name).toString(), e.lang, e.flaeche, e.winkel});
    }
    return rows;
}

QString ResultCellText(const ResultRow& row, int column, const ResultTypeNames& names,
                       int decimals) {
    switch (column) {
    case kColumnTyp:
        return names.For(row.typ);
    case kColumnBezeichnung:
        return row.label;
    case kColumnLaenge:
        return row.typ == elAngle ? QString() : FormatFixed(row.lang, decimals);
    case kColumnFlaeche:
        return row.typ == elAngle || row.typ == elDimension ? QString()
                                                            : FormatFixed(row.flaeche, decimals);
    case kColumnWinkel:
        if (row.typ == elDimension)
            return FormatFixed(row.winkel, decimals);
        if (row.typ == elAngle)
            return FormatFixed(row.winkel, decimals) + QStringLiteral("° / ") +
                   FormatFixed(360 - row.winkel, decimals) + QStringLiteral("°");
        return QString();
    default:
        return QString();
    }
}
