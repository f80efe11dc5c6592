// The plane scale through the real window: "Perspektivisch..." and its size
// dialog, the marked results, a plain scale taking its place as one step,
// and "Entzerrtes Bild speichern...".
#include "window_fixture.h"

#include "app/plane_scale_form.h"
#include "app/rectify_form.h"
#include "document/results_model.h"
#include "document/results_rows.h"
#include "editor/massstab_form.h"
#include "editor/shown_number_edit.h"
#include "render/rectified_picture.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// CalibrateOnWindow sets up a plane scale. TypeCell reads the type column, where results under a
// plane scale begin with kPlaneMarker.
class PlaneWindowTest : public WindowTest {
protected:
    // A 2 × 1 m window clicked as a 200 × 100 pixel rectangle, crosswise.
    void CalibrateOnWindow() {
        // The size dialog is answered with 2 × 1 m in metres; any other dialog is cancelled.
        dialogs.onRun = [](QDialog& dialog) {
            auto* form = dynamic_cast<TPlaneScaleForm*>(&dialog);
            if (!form)
                return false;
            form->BreiteEd->setValue(2);
            form->HoeheEd->setValue(1);
            form->EinheitEd->setEditText(QStringLiteral("m"));
            return true;
        };
        // The command runs the size dialog first; the four clicks after it mark the corners.
        Main().Perspektivisch1->trigger();
        // The corners span window pixels (50,50) to (250,150) and are clicked crosswise rather
        // than around the edge.
        Click(250, 150), Click(50, 50), Click(250, 50), Click(50, 150);
    }
    QString TypeCell(int row) { return Main().results->index(row, kColumnTyp).data().toString(); }
};

} // namespace

TEST_F(PlaneWindowTest, TheEntryCalibratesAndAPlainScaleReplacesItAsOneStep) {
    Start();
    CalibrateOnWindow();
    EXPECT_TRUE(Main().PerspektiveBtn->isChecked());
    ASSERT_TRUE(Main().scale.plane);
    EXPECT_EQ(Main().scale.einh, QStringLiteral("m"));
    // Calibrating is one undoable step, named in the undo entry.
    EXPECT_EQ(Main().Rueckgaengig1->text(),
              QStringLiteral("Rückgängig: Maßstab perspektivisch ermitteln"));
    // Copied so the corners can be compared after the scale is replaced and restored.
    const auto corners = Main().scale.plane->corners;
    const ViewTransform view = Main().View();
    // Corners are kept in picture coordinates and not in click order: the first corner has the x
    // of the click at window x 50, although the first click was at 250.
    EXPECT_DOUBLE_EQ(corners[0].x(), view.ToPictureX(50));
    EXPECT_DOUBLE_EQ(corners[2].y(), view.ToPictureY(150));

    // A 100 × 50 pixel polygon inside the 200 × 100 calibrated rectangle; the right click closes
    // it.
    QTest::mouseClick(Main().PolygonBtn, Qt::LeftButton);
    Click(60, 60), Click(160, 60), Click(160, 110), Click(60, 110);
    Click(60, 110, Qt::RightButton);
    ASSERT_EQ(Main().results->rowCount(), 1);
    EXPECT_TRUE(TypeCell(0).startsWith(QChar(kPlaneMarker))) << TypeCell(0).toStdString();
    // Worked: half the width and half the height of the 2 × 1 m window give 1 × 0.5 = 0.5 m².
    EXPECT_NEAR(Main().document[0].flaeche, 0.5, 1e-9) << "1 × 0.5 m in the window's plane";

    // The plain scale dialog is given 4 and accepted.
    dialogs.onRun = [](QDialog& dialog) {
        if (auto* form = dynamic_cast<TmassstabForm*>(&dialog)) {
            form->entsprichted->setValue(4);
            return true;
        }
        return false;
    };
    Main().Numerisch1->trigger();
    // The plain scale removes the plane, and with it the marker in the results.
    EXPECT_FALSE(Main().scale.plane);
    EXPECT_FALSE(TypeCell(0).startsWith(QChar(kPlaneMarker)));
    // A single undo brings back the plane with the same corners, and the marker with it.
    Main().Rueckgaengig1->trigger();
    ASSERT_TRUE(Main().scale.plane) << "one step brings the plane back";
    EXPECT_EQ(Main().scale.plane->corners, corners);
    EXPECT_TRUE(TypeCell(0).startsWith(QChar(kPlaneMarker)));
}

TEST_F(PlaneWindowTest, TheRectifiedPictureIsSavedAtTheChosenResolution) {
    Start();
    Main().EntzerrtesBildspeichern1->trigger();
    ASSERT_EQ(messages.texts.size(), 1) << "no plane yet: the entry says what to do";
    // No dialog ran.
    EXPECT_EQ(dialogs.runs, 0);

    CalibrateOnWindow();
    double shownResolution = 0;
    // Captured by reference to read back the resolution the dialog proposed; then 50 per metre is
    // set.
    dialogs.onRun = [&](QDialog& dialog) {
        auto* form = dynamic_cast<TRectifyForm*>(&dialog);
        if (!form)
            return false;
        shownResolution = form->AufloesungEd->value();
        form->AufloesungEd->setValue(50);
        return true;
    };
    dialogs.saveAnswer = TempPath("top.png");
    Main().EntzerrtesBildspeichern1->trigger();
    EXPECT_DOUBLE_EQ(shownResolution, 100) << "the picture's own 100 px per m";
    const QImage top(TempPath("top.png"));
    ASSERT_FALSE(top.isNull());
    // The expected size comes from the same layout function, given the plane, the picture's size
    // and 50 per metre.
    const std::optional<RectifiedLayout> layout =
        LayoutRectified(*Main().scale.plane, QSize(DibWidth(Main().di), DibHeight(Main().di)), 50);
    ASSERT_TRUE(layout);
    EXPECT_EQ(top.size(), layout->size);
    // Still only the one message from the first attempt.
    EXPECT_EQ(messages.texts.size(), 1) << "written without a message";

    // A resolution too large for any picture: the dialog keeps its button off.
    dialogs.onRun = [](QDialog& dialog) {
        auto* form = dynamic_cast<TRectifyForm*>(&dialog);
        if (!form)
            return false;
        // At 1e6 per metre OK cannot be pressed, so the hook answers cancel.
        form->AufloesungEd->setValue(1e6);
        EXPECT_FALSE(form->OkBtn->isEnabled());
        return false;
    };
    dialogs.saveAnswer = TempPath("huge.png");
    Main().EntzerrtesBildspeichern1->trigger();
    // A cancelled dialog writes nothing.
    EXPECT_FALSE(QFile::exists(TempPath("huge.png")));
}

TEST_F(PlaneWindowTest, ASavedPlaneComesBackWithTheSameValuesAndADamagedOneKeepsTheWork) {
    Start();
    CalibrateOnWindow();
    // Three clicks make one dimension element across the plane.
    QTest::mouseClick(Main().DimensionBtn, Qt::LeftButton);
    Click(40, 160), Click(230, 40), Click(240, 160);
    ASSERT_EQ(Main().document.count(), 1u);
    // Its length under the plane, kept to compare exactly after reopening.
    const double value = Main().document[0].lang;
    const PlaneScale plane = *Main().scale.plane;
    dialogs.saveAnswer = TempPath("plane.ver");
    Main().Projektspeichern1->trigger();
    ASSERT_TRUE(QFile::exists(TempPath("plane.ver")));

    // A copy whose block is damaged: refused with the file's message, and
    // the work in the window stays as it is.
    QFile saved(TempPath("plane.ver"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QByteArray bytes = saved.readAll();
    saved.close();
    // The last occurrence of the block's tag is used; the assertion requires that one to lie after
    // the file's first byte.
    const qsizetype block = bytes.lastIndexOf("TVPLANE1");
    ASSERT_GT(block, 0);
    // Only the copy is damaged; plane.ver stays intact for the reopen below.
    bytes[block + 12 + 64 + 7] = char(0xff); // the width: no positive number
    QFile damaged(TempPath("damaged.ver"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
    damaged.close();
    dialogs.openAnswer = TempPath("damaged.ver");
    Main().Projektffnen1->trigger();
    // One message, and the plane and the element from before the open both remain.
    EXPECT_EQ(messages.texts.size(), 1);
    ASSERT_TRUE(Main().scale.plane);
    EXPECT_EQ(*Main().scale.plane, plane);
    EXPECT_EQ(Main().document.count(), 1u);

    // Reopened after starting afresh: the same plane and the same value.
    Stop();
    Start();
    EXPECT_FALSE(Main().scale.plane);
    messages.texts.clear();
    dialogs.openAnswer = TempPath("plane.ver");
    Main().Projektffnen1->trigger();
    EXPECT_TRUE(messages.texts.isEmpty());
    ASSERT_TRUE(Main().scale.plane);
    EXPECT_EQ(*Main().scale.plane, plane);
    ASSERT_EQ(Main().document.count(), 1u);
    // Exact equality: the saved plane gives back the very same length, not merely a close one.
    EXPECT_EQ(Main().document[0].lang, value);
    EXPECT_TRUE(TypeCell(0).startsWith(QChar(kPlaneMarker)));
}
