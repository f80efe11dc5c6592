// Without a plane every value is exactly what it has always been: the values
// of 600 seeded elements of every measured kind under four plain scales are
// compared bit for bit with the recorded ones.
#include "document/measure.h"
#include "element_builders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <random>

namespace {

// Exactly the same numbers from any standard library: the generator's own
// output, its top 53 bits made a fraction.
class Numbers {
public:
    double Next(double range) {
        // Turns the top 53 bits into a fraction in [0, 1), then into [−range/4, 3·range/4), so
        // some coordinates lie on the negative side of the picture.
        return static_cast<double>(generator_() >> 11) * 0x1p-53 * range - range / 4;
    }
    // The generator's output modulo n, in [0, n).
    std::uint64_t Whole(std::uint64_t n) { return generator_() % n; }

private:
    // With a fixed seed every run draws the same sequence, and the recorded file depends on that.
    std::mt19937_64 generator_{20261209};
};

// Draws the kind first, then its coordinates. Changing the order or number of draws changes every
// later element and so every recorded line.
void AddRandomElement(TDocument& doc, Numbers& n) {
    constexpr std::int32_t kinds[] = {elRect,    elCircle,  elDimension, elMassstab,
                                      elPolygon, elStrecke, elAngle};
    const std::int32_t typ = kinds[n.Whole(std::size(kinds))];
    if (typ == elPolygon || typ == elStrecke || typ == elAngle) {
        std::vector<TVertex> vertices;
        // Angles get exactly three vertices; polygons and paths get two to seven.
        const std::uint64_t count = typ == elAngle ? 3 : 2 + n.Whole(6);
        for (std::uint64_t k = 0; k < count; ++k)
            vertices.push_back({n.Next(4000), n.Next(3000)});
        if (typ == elPolygon)
            vertices.push_back(vertices.front());
        AddVertices(doc, typ, vertices);
        return;
    }
    const auto i = AddBox(doc, typ, n.Next(4000), n.Next(3000), n.Next(4000), n.Next(3000));
    // About one distance in three gets an inclination in [−20, 60). The && short-circuits, so only
    // distances consume this draw.
    if (typ == elDimension && n.Whole(3) == 0)
        doc[i].x4 = n.Next(80);
    // Every box draws here, and one in twenty gets point 2 moved onto point 1.
    if (n.Whole(20) == 0) // coinciding points
        doc[i].x2 = doc[i].x1, doc[i].y2 = doc[i].y1;
}

QStringList ComputedValues() {
    TDocument doc;
    Numbers n;
    for (int k = 0; k < 150; ++k)
        AddRandomElement(doc, n);
    // Four plain scales, including a negative mas1 and a tiny mas1 with a huge mas2, so sign and
    // magnitude extremes are covered.
    const Scale scales[] = {{1, 1, QStringLiteral("Pixel")},
                            {123.4568, 50, QStringLiteral("cm")},
                            {-7, 3, QStringLiteral("m")},
                            {0.001, 1e6, QStringLiteral("km")}};
    QStringList lines;
    for (const Scale& scale : scales) {
        for (std::uint32_t i = 0; i < doc.count(); ++i) {
            VertexTotals calc;
            ComputeElementValues(doc, i, scale, calc);
            char line[160];
            // %a prints each double exactly in hexadecimal, so a change in the last bit shows as a
            // differing line.
            std::snprintf(line, sizeof line, "%d %a %a %a %a %a", doc[i].typ, doc[i].lang,
                          doc[i].flaeche, doc[i].winkel, calc.calcabst, calc.calcsum);
            lines << QString::fromLatin1(line);
        }
    }
    return lines;
}

} // namespace

TEST(PlainValues, EveryValueIsExactlyTodays) {
    const QString recorded = QStringLiteral(TARNIVO_TEST_DATA "/plain_values.txt");
    const QStringList computed = ComputedValues();
    // Recording anew is a deliberate act: TARNIVO_RECORD_VALUES=1.
    if (qEnvironmentVariableIsSet("TARNIVO_RECORD_VALUES")) {
        QFile out(recorded);
        // Writes the freshly computed lines, newline-terminated, and skips the comparison.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(computed.join(QLatin1Char('\n')).toLatin1() + '\n');
        GTEST_SKIP() << "recorded " << computed.size() << " lines";
    }
    QFile in(recorded);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << recorded.toStdString();
    const QStringList expected =
        QString::fromLatin1(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The counts must match first. After that the first differing line stops the test and reports
    // its 1-based number.
    ASSERT_EQ(expected.size(), computed.size());
    for (qsizetype k = 0; k < expected.size(); ++k)
        ASSERT_EQ(computed[k].toStdString(), expected[k].toStdString()) << "line " << k + 1;
}
