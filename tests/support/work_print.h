#pragma once

#include "core/dib.h"
#include "core/owned_text.h"
#include "document/measure.h"

#include <QString>
#include <QStringList>

// The work as a user would miss it, as text to compare: every element's
// kind, chain number, closing flag, points, vertices and label (none differs
// from empty), the scale and which picture is shown. Left out is what looking
// at the work changes: selection and drag marks, derived values, the working
// points that drawing and hit testing keep in vertex lists, and the text box
// a pass measures for a label.
inline QString WorkPrint(const TDocument& document, const Scale& scale,
                         const dib* picture = nullptr) {
    QStringList lines;
    const auto number = [](double v) { return QString::number(v, 'g', 17); };
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        const Telemente& e = document[i];
        const bool vertexKind = e.typ == elAngle || e.typ == elPolygon || e.typ == elStrecke;
        QStringList fields{QString::number(e.typ), QString::number(e.nr),
                           QString::number(e.closed)};
        if (!vertexKind)
            fields << number(e.x1) << number(e.y1);
        if (!vertexKind && e.typ != elText)
            fields << number(e.x2) << number(e.y2);
        fields << number(e.x3) << number(e.y3) << number(e.x4) << number(e.y4);
        for (std::uint32_t k = 0; k < VertexCount(e); ++k)
            fields << number(VertexAt(e, k).x) + QLatin1Char(',') + number(VertexAt(e, k).y);
        fields << (e.name ? QLatin1Char('"') + TextView(e.name).toString() + QLatin1Char('"')
                          : QStringLiteral("-"));
        lines << fields.join(QLatin1Char(' '));
    }
    lines << number(scale.mas1) + QLatin1Char(' ') + number(scale.mas2) + QLatin1Char(' ') +
                 scale.einh;
    if (picture)
        lines << QString::number(reinterpret_cast<quintptr>(picture->poi), 16) + QLatin1Char(' ') +
                     QString::number(DibWidth(*picture));
    return lines.join(QLatin1Char('\n'));
}
