// Project files through the real window: the two commands, the question
// before unsaved work is given up, and a damaged file that changes nothing.
#include "window_fixture.h"

#include "app/color_swatch.h"
#include "app/number_spin.h"
#include "app/paint_box.h"
#include "core/owned_text.h"
#include "document/results_model.h"
#include "document/setting_limits.h"
#include "document/work_snapshot.h"
#include "editor/label_dialogs.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

// The question asked before unsaved work would be given up, by opening, closing or starting anew.
const QString kQuestion =
    QStringLiteral("Die Messungen sind noch nicht gespeichert. Wollen Sie das Projekt speichern?");

// Every cell of the results list, a row per line.
QStringList ResultCells(const ResultsModel& results) {
    // The cells of each row are joined by tabs, the same form the export tool's results file is
    // compared against.
    QStringList rows;
    for (int row = 0; row < results.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < results.columnCount(); ++column)
            cells << results.CellText(row, column);
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows;
}

// Draw makes four labelled elements. Closes closes the window and drops it only when the close
// went through.
class ProjectTest : public WindowTest {
protected:
    void Choose(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A distance, a rectangle, a polygon and a text, each labelled.
    void Draw() {
        // Every label dialog is answered with "Küche".
        dialogs.onRun = [](QDialog& dialog) {
            if (auto* label = dynamic_cast<TBezeichnungForm*>(&dialog)) {
                label->Edit1->setText(QStringLiteral("Küche"));
                return true;
            }
            return false;
        };
        Choose(Main().DimensionBtn);
        // Two ends 100 pixels apart, then a third click.
        Click(10, 10), Click(110, 10), Click(60, 0);
        Choose(Main().RectBtn);
        Click(10, 100), Click(60, 150);
        Choose(Main().PolygonBtn);
        // The right click closes the three-point polygon.
        Click(300, 100), Click(380, 100), Click(380, 180), Click(0, 0, Qt::RightButton);
        Choose(Main().TextBtn);
        Click(20, 250);
        ASSERT_EQ(Main().document.count(), 4u);
    }

    bool Closes() {
        // close returns false when the question or the save dialog was cancelled; the window is
        // then kept so the test can go on with it.
        const bool closed = Main().close();
        if (closed)
            windows.reset();
        return closed;
    }
};

TEST_F(ProjectTest, TheSurfaceOfAFreshWindowIsAsWideAsTheExportToolAssumes) {
    // kFreshSurfaceWidth is the width the export tool uses, as it has no window to measure.
    EXPECT_EQ(Main().PaintBox1->width(), kFreshSurfaceWidth);
}

TEST_F(ProjectTest, DrawSaveStartAnewOpenAndTheResultsAreTheSame) {
    TMainForm& m = Main();
    Draw();
    Choose(m.ZeigerBtn);
    Click(35, 100); // on the rectangle's top side: selects it
    // Worked: 200 pixels are 5 m, so the 100 pixel distance is 2.5 m, as the first result row
    // shows.
    m.scale = {200, 5, QStringLiteral("m")};
    // Settings changed before saving; each one is checked after the open to see that it came back.
    m.WidthEd->setValue(3.5);
    m.Shape1->SetBrushColor(0x00336699);
    m.SchriftumrandenumdieLesbarkeitzuverbessern1->setChecked(true);
    m.BezeichnungfrElementeeingebenlassen1->setChecked(false);
    m.zoomed->setValue(150);
    m.labelFont.height = -20;
    m.labelFont.bold = true;
    m.PaintBox1Paint();
    const QStringList results = ResultCells(*m.results);
    // Four elements but three rows: the text gives no result row.
    ASSERT_EQ(results.size(), 3);
    EXPECT_TRUE(results[0].startsWith(QStringLiteral("Abstand\tKüche\t2.5000")));

    dialogs.saveAnswer = TempPath("plan.ver");
    m.Projektspeichern1->trigger();
    EXPECT_EQ(dialogs.lastQuestion.dialogName, QStringLiteral("SaveDialog3"));
    EXPECT_EQ(dialogs.lastQuestion.filter, QStringLiteral("Vermessungsprojekt (*.ver)"));
    EXPECT_EQ(dialogs.lastQuestion.defaultSuffix, QStringLiteral("ver"));
    ASSERT_TRUE(QFile::exists(TempPath("plan.ver")));
    // The title ends with the saved file's name.
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Orvane Tarnivo 1.0 - plan.ver"));

    // Nothing is lost: "Linien Neu" asks as it always has.
    messages.answers = {MessageAnswer::Yes};
    // The drawing was just saved, so Linien Neu asks only its own question and not kQuestion.
    m.Neu1->trigger();
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Wollen Sie wirklich neu anfangen?")});
    EXPECT_EQ(m.document.count(), 0u);
    EXPECT_EQ(m.results->rowCount(), 0);
    // Changed after Linien Neu, so the window holds unsaved work when the project is opened.
    m.scale = {1, 1, QStringLiteral("m")};
    m.WidthEd->setValue(1);
    m.zoomed->setValue(100);
    m.SchriftumrandenumdieLesbarkeitzuverbessern1->setChecked(false);

    // The scale changed since the save: opening asks first; "No" gives it up.
    messages.texts.clear();
    messages.answers = {MessageAnswer::No};
    // With the save answer empty, the "No" path must not need a save dialog.
    dialogs.saveAnswer.clear();
    dialogs.openAnswer = TempPath("plan.ver");
    m.Projektffnen1->trigger();
    // "No" gives up the current work, and the open goes on.
    EXPECT_EQ(messages.texts, QStringList{kQuestion});
    EXPECT_EQ(dialogs.lastQuestion.dialogName, QStringLiteral("OpenDialog2"));
    // The open dialog starts at the temp folder.
    EXPECT_EQ(dialogs.lastQuestion.startAt, dir.path());
    EXPECT_EQ(ResultCells(*m.results), results);
    EXPECT_DOUBLE_EQ(m.WidthEd->value(), 3.5);
    EXPECT_EQ(m.Shape1->BrushColor(), 0x00336699u);
    EXPECT_TRUE(m.SchriftumrandenumdieLesbarkeitzuverbessern1->isChecked());
    EXPECT_FALSE(m.BezeichnungfrElementeeingebenlassen1->isChecked());
    EXPECT_EQ(m.zoomed->value(), 150);
    EXPECT_EQ(m.labelFont.height, -20);
    EXPECT_TRUE(m.labelFont.bold);
    EXPECT_EQ(m.scale.einh, QStringLiteral("m"));
    EXPECT_DOUBLE_EQ(m.scale.mas1, 200);
    EXPECT_TRUE(m.document[1].selected) << "the selection comes back";
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Orvane Tarnivo 1.0 - plan.ver"));
    // The next save starts at the last project.
    m.Projektspeichern1->trigger();
    // The save dialog now starts at the opened project's file.
    EXPECT_EQ(dialogs.lastQuestion.startAt, TempPath("plan.ver"));
}

TEST_F(ProjectTest, ClosingWithUnsavedWorkAsksAndRightAfterASaveDoesNot) {
    Draw();
    messages.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(Closes()) << "cancelled: the window stays";
    EXPECT_EQ(messages.texts, QStringList{kQuestion});

    // "Yes" saves first; a cancelled save dialog keeps the window open.
    messages.answers = {MessageAnswer::Yes};
    // "Yes" runs the save dialog, which the empty answer cancels, so the window stays; saves
    // counts save dialogs.
    EXPECT_FALSE(Closes());
    EXPECT_EQ(dialogs.saves, 1);

    messages.texts.clear();
    messages.answers = {MessageAnswer::Yes};
    // With a file to save into, "Yes" saves, and the window closes after the same single question.
    dialogs.saveAnswer = TempPath("closing.ver");
    EXPECT_TRUE(Closes());
    EXPECT_EQ(messages.texts, QStringList{kQuestion});
    EXPECT_TRUE(QFile::exists(TempPath("closing.ver")));

    // A fresh window to open the saved project into.
    Start();
    messages.texts.clear();
    dialogs.openAnswer = TempPath("closing.ver");
    ASSERT_TRUE(Main().Projektffnen1Click()) << "a fresh start has nothing to lose";
    ASSERT_EQ(Main().document.count(), 4u);
    Choose(Main().ZeigerBtn);
    Click(35, 100); // selecting changes no measurement
    ASSERT_TRUE(Main().document[1].selected);
    // Selecting alone leaves the work saved, so closing asks nothing.
    EXPECT_TRUE(Closes());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ProjectTest, LinienNeuWithUnsavedElementsOffersToSaveThem) {
    Draw();
    messages.answers = {MessageAnswer::Cancel};
    // Cancel keeps all four elements.
    Main().Neu1->trigger();
    EXPECT_EQ(Main().document.count(), 4u);
    messages.answers = {MessageAnswer::No};
    // "No" discards them without saving.
    Main().Neu1->trigger();
    EXPECT_EQ(Main().document.count(), 0u);
    EXPECT_EQ(messages.texts, (QStringList{kQuestion, kQuestion}))
        << "one question, not a second one after it";
}

TEST_F(ProjectTest, ADamagedOrMissingProjectChangesNothing) {
    TMainForm& m = Main();
    Draw();
    dialogs.saveAnswer = TempPath("good.ver");
    // The save gives a good file to cut, and it sets the title that is checked below.
    ASSERT_TRUE(m.Projektspeichern1Click());
    QFile good(TempPath("good.ver"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QFile cut(TempPath("cut.ver"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(good.readAll().chopped(40)); // ends inside the font
    cut.close();

    // Work done after the save, which a failed open must not touch.
    m.document.SetLabel(0, u"Flur");
    m.zoomed->setValue(250);
    m.WidthEd->setValue(4);
    m.scale.einh = QStringLiteral("cm");
    const WorkSnapshot before = SnapshotOf(m.document, m.scale);
    // The picture's pixel pointer, to show that a failed open loaded no other picture.
    const std::uint8_t* picture = m.di.pmi;
    const QStringList results = ResultCells(*m.results);

    // Both failures call openprojekt directly, without the dialogs. Each must give its own message
    // and leave all of the work and the title unchanged.
    for (const auto& [file, message] :
         {std::pair{QStringLiteral("cut.ver"), QStringLiteral("E/A-Fehler 100")},
          std::pair{QStringLiteral("missing.ver"), QStringLiteral("Konnte Datei nicht öffnen.")}}) {
        messages.texts.clear();
        EXPECT_FALSE(m.openprojekt(TempPath(file)));
        EXPECT_EQ(messages.texts, QStringList{message});
        const WorkSnapshot after = SnapshotOf(m.document, m.scale);
        EXPECT_TRUE(after.SameElements(before));
        EXPECT_TRUE(after.SameScale(before));
        EXPECT_EQ(m.di.pmi, picture);
        EXPECT_EQ(m.zoomed->value(), 250);
        EXPECT_DOUBLE_EQ(m.WidthEd->value(), 4);
        EXPECT_EQ(ResultCells(*m.results), results);
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Orvane Tarnivo 1.0 - good.ver"));
    }
}

TEST_F(ProjectTest, AFailedSaveSaysSoAndKeepsTheTitle) {
    Draw();
    // A folder that does not exist cannot be written to.
    dialogs.saveAnswer = TempPath("no/such/folder/plan.ver");
    EXPECT_FALSE(Main().Projektspeichern1Click());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Konnte Datei nicht erzeugen.")});
    // The title shows no file name, because nothing was saved.
    EXPECT_EQ(Main().windowTitle(), QStringLiteral("Orvane Tarnivo 1.0"));
}

TEST_F(ProjectTest, OpeningAProjectEndsAGestureInProgress) {
    Draw();
    dialogs.saveAnswer = TempPath("plan.ver");
    ASSERT_TRUE(Main().Projektspeichern1Click());
    Choose(Main().PolygonBtn);
    // Two clicks of a polygon already add an element, so there are five.
    Click(400, 300), Click(450, 300); // a polygon begun
    ASSERT_EQ(Main().document.count(), 5u);
    // Opening replaces the elements with the four that were saved.
    ASSERT_TRUE(Main().openprojekt(TempPath("plan.ver")));
    // A click after the open adds neither a vertex to the opened polygon nor a new element.
    Click(450, 350);
    EXPECT_EQ(Main().document.count(), 4u);
    EXPECT_EQ(VertexCount(Main().document[3]), 0u) << "no vertex lands on an opened element";
}

// A double-click on a project in the file manager starts the program with
// the project as its argument: it opens as "Projekt öffnen..." opens it, and
// a damaged one is reported with its own message. Only the suffix tells.
TEST_F(ProjectTest, AProjectGivenOnTheCommandLineOpensAsTheOpenCommandWould) {
    Draw();
    dialogs.saveAnswer = TempPath("plan.ver");
    ASSERT_TRUE(Main().Projektspeichern1Click());
    Main().PaintBox1Paint();
    const QStringList results = ResultCells(*Main().results);
    // The same project under an upper-case name: the suffix is matched without regard to case.
    QFile::copy(TempPath("plan.ver"), TempPath("PLAN.VER"));
    QFile saved(TempPath("plan.ver"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QFile cut(TempPath("cut.ver"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(saved.readAll().chopped(40));
    cut.close();
    // A picture saved under the project suffix is opened as a project and refused.
    ASSERT_TRUE(WritePicture(TempPath("picture.ver"), 400, 300));
    // Closed before each start; no question, since the work was just saved.
    ASSERT_TRUE(Closes());

    for (const QString name : {"plan.ver", "PLAN.VER"}) {
        messages.texts.clear();
        // Started with an argument list as a command line gives it: the program name, then the
        // file.
        Start({QStringLiteral("tarnivo"), TempPath(name)});
        EXPECT_EQ(Main().document.count(), 4u) << name.toStdString();
        EXPECT_EQ(ResultCells(*Main().results), results);
        EXPECT_EQ(Main().windowTitle(), QStringLiteral("Orvane Tarnivo 1.0 - ") + name);
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_TRUE(Closes()) << "opened work is saved work: no question";
        EXPECT_TRUE(messages.texts.isEmpty());
    }
    for (const auto& [name, message] : {std::pair{"cut.ver", "E/A-Fehler 100"},
                                        std::pair{"missing.ver", "Konnte Datei nicht öffnen."},
                                        std::pair{"picture.ver", "E/A-Fehler 100"}}) {
        messages.texts.clear();
        Start({QStringLiteral("tarnivo"), TempPath(name)});
        // Each bad file gives its own message and opens nothing.
        EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(message)}) << name;
        EXPECT_EQ(Main().document.count(), 0u);
        // The window keeps the picture that a fresh start has.
        EXPECT_EQ(DibWidth(Main().di), 320);
        EXPECT_EQ(Main().windowTitle(), QStringLiteral("Orvane Tarnivo 1.0"));
        ASSERT_TRUE(Closes());
    }
}

// The fields take values as the rules without a window say they do.
TEST(NumberFields, TakeValuesAsTheirRulesSay) {
    // Fields built with the same limits and decimals that the rule functions use.
    TFloatSpinEdit width(kLineWidthMin, kLineWidthMax, 1, kLengthFieldDecimals);
    TFloatSpinEdit arrow(kArrowLengthMin, kArrowLengthMax, 1, kLengthFieldDecimals);
    TIntSpinEdit zoom(kZoomMin, kZoomMax, 10);
    // Values inside and outside the ranges, halfway cases for the decimals, and 1e300.
    for (const double v : {2.0, 12.5, 0.05, -3.0, 2.675, 3.14159, 107.142857, 5000.0, 0.104, 0.105,
                           999.995, 1e300}) {
        width.setValue(v);
        arrow.setValue(v);
        EXPECT_EQ(width.value(), ClampLineWidth(v)) << v;
        EXPECT_EQ(arrow.value(), ClampArrowLength(v)) << v;
        // The value is clamped to ±1e9 before the cast to int, so the conversion stays in range.
        // The expected value truncates in the same way the cast does.
        zoom.setValue(static_cast<int>(std::clamp(v, -1e9, 1e9)));
        EXPECT_EQ(zoom.value(), ClampZoom(std::trunc(std::clamp(v, -1e9, 1e9)))) << v;
    }
}

} // namespace

// The real tarnivo-export on the project the window saved gives the results
// list the window shows, and the derived values the window's repaint left.
TEST_F(ProjectTest, TheExportToolGivesWhatTheWindowShows) {
    TMainForm& m = Main();
    Draw();
    Choose(m.AngleBtn);
    // Three clicks make an angle.
    Click(200, 300), Click(260, 300), Click(260, 250);
    // 37 pixels are 1.5 m, and other values get three decimals.
    m.scale = {37, 1.5, QStringLiteral("m")};
    m.DecimalsOther = 3;
    m.zoomed->setValue(170);
    m.labelFont.height = -54; // stored as 40 points, which open as −53 pixels
    m.PaintBox1Paint();
    dialogs.saveAnswer = TempPath("plan.ver");
    ASSERT_TRUE(m.Projektspeichern1Click());
    const QStringList shown = ResultCells(*m.results);
    // The derived values to compare are those of the repaint after an open.
    ASSERT_TRUE(m.openprojekt(TempPath("plan.ver")));
    ASSERT_EQ(m.labelFont.height, -53);
    EXPECT_EQ(ResultCells(*m.results), shown);

    QProcess tool;
    tool.start(QStringLiteral(TARNIVO_EXPORT_PROGRAM),
               {TempPath("plan.ver"), "--results", TempPath("results.txt"), "--json",
                TempPath("work.json"), "--decimals-other", "3"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
    // Nothing is written to standard error.
    EXPECT_TRUE(tool.readAllStandardError().isEmpty());

    QFile results(TempPath("results.txt"));
    ASSERT_TRUE(results.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(results.readAll());
    // One tab-joined row per line, with a newline after each row, including the last.
    EXPECT_EQ(text, ResultCells(*m.results).join(QLatin1Char('\n')) + QLatin1Char('\n'));

    QFile work(TempPath("work.json"));
    ASSERT_TRUE(work.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(work.readAll()).object();
    const QJsonArray elements = json[QStringLiteral("elements")].toArray();
    ASSERT_EQ(elements.size(), qsizetype(m.document.count()));
    // Each element's derived values must equal the window's exactly, as doubles; SCOPED_TRACE
    // names the element when one fails.
    for (std::uint32_t i = 0; i < m.document.count(); ++i) {
        SCOPED_TRACE(i);
        const Telemente& e = m.document[i];
        const QJsonObject element = elements[qsizetype(i)].toObject();
        for (const auto& [key, value] :
             {std::pair{"lang", e.lang}, std::pair{"flaeche", e.flaeche},
              std::pair{"winkel", e.winkel}, std::pair{"x1", e.x1}, std::pair{"y1", e.y1},
              std::pair{"x2", e.x2}, std::pair{"y2", e.y2}})
            EXPECT_EQ(element[QLatin1String(key)].toDouble(), value) << key;
        EXPECT_EQ(element[QStringLiteral("label")].toString(), TextView(e.name).toString());
    }
    const QJsonObject settings = json[QStringLiteral("settings")].toObject();
    // The settings too: the zoom, the line width and the reopened font height.
    EXPECT_EQ(settings[QStringLiteral("zoom")].toInt(), 170);
    EXPECT_EQ(settings[QStringLiteral("line_width")].toDouble(), m.WidthEd->value());
    EXPECT_EQ(settings[QStringLiteral("font")].toObject()[QStringLiteral("height")].toInt(), -53);
}
