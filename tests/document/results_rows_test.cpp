/*
 * Checks how BuildResultRows turns a TDocument's elements into rows, how ResultCellText formats
 * each cell by element kind with a given number of decimals, and how ResultsModel presents rows
 * passed to SetRows. Add appends elements with set values, and kNames supplies the type names
 * shown in the first column. The tests pin which kinds are listed, which cells each kind fills,
 * how rows measured in a plane are marked, and that a full rebuild resets the model once.
 */
#include "document/results_model.h"
#include "document/results_rows.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Appends through AppendElement and returns the element by reference, so a caller can change it
// further, as the label is set later.
Telemente& Add(TDocument& document, std::int32_t typ, double lang, double flaeche, double winkel) {
    Telemente* e = document.AppendElement();
    e->typ = typ;
    e->lang = lang;
    e->flaeche = flaeche;
    e->winkel = winkel;
    return *e;
}

// The type names the expected type cells use below.
const ResultTypeNames kNames{{QStringLiteral("Abstand"), QStringLiteral("Polygon"),
                              QStringLiteral("Strecke"), QStringLiteral("Rechteck"),
                              QStringLiteral("Ellipse"), QStringLiteral("Winkel")}};

// Text, scale-line, line and cubic-curve elements yield no rows, even when they carry a length.
TEST(ResultRows, TextLabelsScaleLinesAndLineElementsAreNotListed) {
    TDocument document;
    Add(document, elText, 0, 0, 0);
    Add(document, elMassstab, 300, 0, 0);
    Add(document, elLine, 1, 0, 0);
    Add(document, elCubicCurve, 1, 0, 0);
    EXPECT_TRUE(BuildResultRows(document).empty());

    Add(document, elCircle, 3, 4, 0);
    // Element 4 is the circle, the only listed element, and its row takes the label.
    document.SetLabel(4, u"Rohr");
    const std::vector<ResultRow> rows = BuildResultRows(document);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].label, QStringLiteral("Rohr"));
}

TEST(ResultRows, CellsByKind) {
    TDocument document;
    Add(document, elDimension, 300, 7, 12.5);
    Add(document, elPolygon, 40, 100, 3);
    Add(document, elAngle, 0, 0, 90);
    Add(document, elAngle, 0, 0, 0);
    Add(document, elRect, -2.5, -6.25, 0);
    const std::vector<ResultRow> rows = BuildResultRows(document);
    ASSERT_EQ(rows.size(), 5u);
    // Collects every column of row r. Empty strings are cells that kind leaves blank.
    auto cells = [&](std::size_t r, int decimals) {
        QStringList texts;
        for (int c = 0; c < kResultColumns; ++c)
            texts << ResultCellText(rows[r], c, kNames, decimals);
        return texts;
    };
    // A distance shows its length and direction but not its area of 7. A polygon shows length and
    // area but not its angle of 3.
    EXPECT_EQ(cells(0, 4), (QStringList{"Abstand", "", "300.0000", "", "12.5000"}));
    EXPECT_EQ(cells(1, 4), (QStringList{"Polygon", "", "40.0000", "100.0000", ""}));
    // An angle shows itself and 360 minus itself with degree signs: 90 / 270 and 0 / 360.
    EXPECT_EQ(cells(2, 4), (QStringList{"Winkel", "", "", "", "90.0000° / 270.0000°"}));
    EXPECT_EQ(cells(3, 4), (QStringList{"Winkel", "", "", "", "0.0000° / 360.0000°"}));
    // At one decimal, −6.25 rounds away from zero to −6.3.
    EXPECT_EQ(cells(4, 1), (QStringList{"Rechteck", "", "-2.5", "-6.3", ""}));
    // At 0 decimals, 12.5 rounds away from zero to 13.
    EXPECT_EQ(ResultCellText(rows[0], kColumnWinkel, kNames, 0), QStringLiteral("13"));
}

TEST(ResultRows, ValuesMeasuredInAPlaneCarryTheirMarkAndFlag) {
    TDocument document;
    Add(document, elDimension, 3, 0, 0);
    Add(document, elPolygon, 4, 1, 0);
    // Rows built with inPlane carry the flag, a kPlaneMarker prefix on the type text and a
    // tooltip. Without it the type cell has no tooltip. The number cells are the same either way.
    for (const bool inPlane : {false, true}) {
        SCOPED_TRACE(inPlane);
        ResultsModel model;
        model.SetRows(BuildResultRows(document, inPlane), kNames, 2);
        ASSERT_EQ(model.rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            const QString type = model.data(model.index(row, kColumnTyp)).toString();
            EXPECT_EQ(type.startsWith(QChar(kPlaneMarker)), inPlane) << type.toStdString();
            EXPECT_TRUE(type.endsWith(row ? QStringLiteral("Polygon") : QStringLiteral("Abstand")));
            EXPECT_EQ(model.data(model.index(row, kColumnTyp), Qt::ToolTipRole).isValid(), inPlane);
            // The numbers stay as they are, for a CSV column of their own.
            EXPECT_EQ(model.data(model.index(row, kColumnLaenge)).toString(),
                      row ? QStringLiteral("4.00") : QStringLiteral("3.00"));
        }
        for (const ResultRow& row : BuildResultRows(document, inPlane))
            EXPECT_EQ(row.inPlane, inPlane);
    }
}

TEST(ResultsModel, ARebuildIsOneResetAndCellsFormatOnDemand) {
    TDocument document;
    for (int i = 0; i < 1000; ++i)
        Add(document, elDimension, i, 0, 0);
    ResultsModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // A rebuild with 1000 rows emits one modelReset and no rowsInserted. data() formats the last
    // value, 999, with the 2 decimals given to SetRows.
    model.SetRows(BuildResultRows(document), kNames, 2);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.data(model.index(999, kColumnLaenge)).toString(), QStringLiteral("999.00"));
    EXPECT_EQ(model.headerData(kColumnFlaeche, Qt::Horizontal).toString(),
              QStringLiteral("Flächeninhalt"));
    // setHeaderData replaces a header text and returns true.
    EXPECT_TRUE(model.setHeaderData(kColumnTyp, Qt::Horizontal, QStringLiteral("Type")));
    EXPECT_EQ(model.headerData(kColumnTyp, Qt::Horizontal).toString(), QStringLiteral("Type"));
}

} // namespace
