// Scanning through the real main window with SANE's test backend: choosing
// the scanner, the options dialog, the picture arriving as event 1025,
// cancelling, failures and closing the window during a scan.
#include "window_fixture.h"

#include "app/number_spin.h"
#include "app/paint_box.h"
#include "app/scanner/scan_form.h"
#include "app/scanner/scan_messages.h"
#include "app/scanner/scan_progress_form.h"
#include "app/scanner/scanned_dib.h"
#include "app/scanner/scanner_choice.h"
#include "app/scanner/scanner_library.h"
#include "app/scanner/scanner_select_form.h"
#include "core/image_library.h"
#include "sane_reference.h"
#include "tests/support/sane_test_backend.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <utility>
#include <vector>

namespace {

using Settings = std::vector<std::pair<const char*, OptionValue>>;

// Sets an option through its field, as the user would.
void SetField(TScanForm& form, const char* name, const OptionValue& value) {
    // The editor of the named option. The test fails here when the form has none.
    QWidget* field = form.OptionEditor(QString::fromLatin1(name));
    ASSERT_NE(field, nullptr) << name;
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        const QString* text = std::get_if<QString>(&value);
        // Combo entries are found by their data: text values by string, all other values by
        // number.
        const int index = text ? combo->findData(*text) : combo->findData(std::get<double>(value));
        ASSERT_GE(index, 0) << name;
        combo->setCurrentIndex(index);
        // Qt sends activated only for user choices, not for setCurrentIndex. It is emitted by hand
        // so the form reacts as it would to a click.
        emit combo->activated(index);
    } else if (auto* check = qobject_cast<QCheckBox*>(field)) {
        check->setChecked(std::get<bool>(value));
    } else if (auto* spin = qobject_cast<QSpinBox*>(field)) {
        // A whole-number spin box takes the value truncated to int.
        spin->setValue(int(std::get<double>(value)));
    } else if (auto* number = qobject_cast<QDoubleSpinBox*>(field)) {
        number->setValue(std::get<double>(value));
    } else {
        FAIL() << name;
    }
}

// Colour pattern in 8-bit colour at 50 dpi.
const Settings kColorPattern = {{"test-picture", QStringLiteral("Color pattern")},
                                {"mode", QStringLiteral("Color")},
                                {"depth", 8.0},
                                {"resolution", 50.0}};
// Grid in 16-bit grey at 100 dpi, differing from kColorPattern in mode, depth and size.
const Settings kGrid = {{"test-picture", QStringLiteral("Grid")},
                        {"mode", QStringLiteral("Gray")},
                        {"depth", 16.0},
                        {"resolution", 100.0}};
// The same slowing options as MakeSlow, but set through the dialog fields.
const Settings kSlow = {{"read-limit", true},
                        {"read-limit-size", 64.0},
                        {"read-delay", true},
                        {"read-delay-duration", 200000.0}};

// Counts the events of the scanned pictures that reach the window.
class ScanEventCounter final : public QObject {
public:
    int seen = 0;
    // Only events of type 1025 are counted. Returning false lets each event still reach the
    // window.
    bool eventFilter(QObject*, QEvent* event) override {
        seen += event->type() == QEvent::Type(1025);
        return false;
    }
};

class ScanningTest : public WindowTest {
protected:
    void SetUp() override {
        // A test backend that cannot be used stops the test before the window is built.
        ASSERT_TRUE(backend.Valid());
        WindowTest::SetUp(); // a settings file of its own: no scanner chosen yet
        // Every modal dialog the window runs is answered by Answer instead of waiting for the
        // user.
        dialogs.onRun = [this](QDialog& dialog) { return Answer(dialog); };
    }

    bool Answer(QDialog& dialog) {
        // For the scanner choice, each listed row is recorded as its three columns joined by "|".
        // The row whose third column is pick is selected, and the dialog is accepted only when
        // pick is not empty.
        if (auto* select = dynamic_cast<TScannerSelectForm*>(&dialog)) {
            ++selectRuns;
            listed.clear();
            for (int row = 0; row < select->ScannerList->topLevelItemCount(); ++row) {
                const QTreeWidgetItem* item = select->ScannerList->topLevelItem(row);
                listed << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
                if (item->text(2) == pick)
                    select->ScannerList->setCurrentItem(select->ScannerList->topLevelItem(row));
            }
            return !pick.isEmpty();
        }
        if (auto* form = dynamic_cast<TScanForm*>(&dialog)) {
            ++scanRuns;
            // Records the resolution the form shows before the settings are applied, or -1 when
            // the form has no resolution field.
            shownResolution = form->OptionEditor(QStringLiteral("resolution"))
                                  ? qobject_cast<QDoubleSpinBox*>(
                                        form->OptionEditor(QStringLiteral("resolution")))
                                        ->value()
                                  : -1;
            for (const auto& [name, value] : settings)
                SetField(*form, name, value);
            return confirmScan;
        }
        // Any other dialog is rejected.
        return false;
    }

    // Starts a scan with these settings and waits until it is over and the
    // window has had its events.
    void Scan(const Settings& with, bool wait = true) {
        settings = with;
        // Triggering the menu action runs the same path a click would, including the dialogs
        // answered above.
        Main().Scannen1->trigger();
        if (wait)
            WaitForScan();
    }
    void WaitForScan() {
        // Waits up to 30 seconds until the scanner reports it is no longer scanning. processEvents
        // then lets the window handle the posted event.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Main().Scanner().Scanning(); }, 30000));
        QCoreApplication::processEvents();
    }

    // What the device delivers with these settings, read without the window.
    RawScan Reference(const Settings& with) {
        std::unique_ptr<ScannerHandle> device;
        EXPECT_EQ(ScannerHandle::Open(QStringLiteral("test:0"), device), ScanStatus::Good);
        // With no device, the empty RawScan makes Differences report at least 1.
        if (!device)
            return {};
        for (const auto& [name, value] : with)
            EXPECT_TRUE(SetOption(*device, name, value)) << name;
        return ReadRaw(*device);
    }

    TScanProgressForm& Progress() { return *Main().Scanner().ProgressForm; }

    SaneTestBackend backend;
    QString pick = QStringLiteral("test:0");
    Settings settings;
    bool confirmScan = true;
    int selectRuns = 0;
    int scanRuns = 0;
    double shownResolution = 0;
    QStringList listed;
};

TEST_F(ScanningTest, ChoosingAScannerListsTheDevicesAndDoesNothingElse) {
    // The picture's pixel pointer, kept to show that the choice leaves the picture untouched.
    const std::uint8_t* picture = Main().di.poi;
    pick = QStringLiteral("test:1");
    Main().Scannerwhlen1->trigger();
    EXPECT_EQ(selectRuns, 1);
    // Both devices of the test backend are listed, in this order.
    EXPECT_EQ(listed, QStringList({QStringLiteral("Noname|frontend-tester|test:0"),
                                   QStringLiteral("Noname|frontend-tester|test:1")}));
    EXPECT_EQ(ChosenScanner(), QStringLiteral("test:1"));
    EXPECT_EQ(Main().di.poi, picture);
    EXPECT_EQ(scanRuns, 0);
    EXPECT_TRUE(messages.texts.isEmpty());

    // The choice outlasts the run, is offered again, and cancelling keeps it.
    Stop();
    // Restarting the window shows the choice outlasts one run. The dialog hook is set again for
    // the new window.
    Start();
    dialogs.onRun = [this](QDialog& dialog) { return Answer(dialog); };
    // An empty pick cancels the dialog. The form still preselects test:1, and the chosen scanner
    // stays.
    pick.clear();
    Main().Scannerwhlen1->trigger();
    EXPECT_EQ(Main().Scanner().SelectForm->SelectedName(), QStringLiteral("test:1"));
    EXPECT_EQ(ChosenScanner(), QStringLiteral("test:1"));
}

TEST_F(ScanningTest, WithoutAnyScannerTheUserIsToldSo) {
    // While this object lives, the backend offers no device. Both actions then give only the
    // no-scanner message, and the 320-pixel-wide picture stays.
    SaneTestBackend none(false);
    Main().Scannerwhlen1->trigger();
    Main().Scannen1->trigger();
    EXPECT_EQ(selectRuns, 0);
    EXPECT_EQ(scanRuns, 0);
    EXPECT_EQ(messages.texts, QStringList({NoScannerText(), NoScannerText()}));
    EXPECT_EQ(DibWidth(Main().di), 320);
}

TEST_F(ScanningTest, TheScannedPictureArrivesAsEvent1025AndKeepsZoomArrowsAndFont) {
    ScanEventCounter events;
    // The filter sees each event before the window handles it.
    Main().installEventFilter(&events);
    // Zoom, arrow length, label font and scale are set or noted, so the test can show that a scan
    // leaves them as they were.
    Main().zoomed->setValue(150);
    Main().PfeillangEd->setValue(12.5);
    const std::int32_t fontHeight = Main().labelFont.height;
    const Scale scale = Main().scale;

    Scan(kColorPattern);
    // With two devices and none chosen, the select dialog runs before the scan form.
    EXPECT_EQ(selectRuns, 1); // two scanners and none chosen yet: asked first
    EXPECT_EQ(scanRuns, 1);
    EXPECT_EQ(events.seen, 1);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(Progress().isVisible());
    // Reference reads the same settings again, straight from the device.
    const RawScan raw = Reference(kColorPattern);
    EXPECT_EQ(DibWidth(Main().di), 157); // 80 × 100 mm at 50 dpi
    EXPECT_EQ(DibHeight(Main().di), 196);
    EXPECT_EQ(DibBitCount(Main().di), 24);
    EXPECT_EQ(Differences(raw, Main().di), 0);
    EXPECT_EQ(Main().zoomed->value(), 150);
    EXPECT_DOUBLE_EQ(Main().PfeillangEd->value(), 12.5);
    EXPECT_EQ(Main().labelFont.height, fontHeight);
    EXPECT_EQ(Main().scale.einh, scale.einh);
    // The back buffer shows the new picture.
    EXPECT_EQ(Main().bit.pixel(0, 0), QColor(QRgb(DibColor(Main().di, 0, 0))).rgb());
    Main().removeEventFilter(&events);
}

TEST_F(ScanningTest, ASecondScanReplacesTheFirstAndStartsFromItsSettings) {
    Scan(kColorPattern);
    const std::uint8_t* first = Main().di.poi;
    Scan(kGrid);
    // The scan form opens with the resolution the first scan used, not the one about to be set.
    EXPECT_EQ(shownResolution, 50.0); // what the first scan used
    EXPECT_EQ(selectRuns, 1);         // the chosen scanner is kept
    EXPECT_EQ(DibWidth(Main().di), 314);
    EXPECT_EQ(DibHeight(Main().di), 393);
    EXPECT_EQ(DibBitCount(Main().di), 8);
    EXPECT_EQ(Differences(Reference(kGrid), Main().di), 0);
    // Each scan is a step of the history: undo brings the first picture back.
    Main().Rueckgaengig1Click();
    EXPECT_EQ(Main().di.poi, first);
    EXPECT_EQ(DibWidth(Main().di), 157);
}

TEST_F(ScanningTest, CancellingTheOptionsDialogScansNothing) {
    // The scan form will be rejected.
    confirmScan = false;
    const std::uint8_t* picture = Main().di.poi;
    Scan(kColorPattern);
    EXPECT_EQ(scanRuns, 1);
    EXPECT_FALSE(Main().Scanner().Scanning());
    EXPECT_EQ(Main().di.poi, picture);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ScanningTest, CancellingMidwayKeepsTheOldPictureAndTheWindowStaysUsable) {
    Settings slow = kColorPattern;
    slow.insert(slow.end(), kSlow.begin(), kSlow.end());
    // Starts without waiting, so the test can act while lines arrive.
    Scan(slow, false);
    ASSERT_TRUE(Main().Scanner().Scanning());
    const std::uint8_t* picture = Main().di.poi;
    EXPECT_TRUE(Progress().isVisible());
    // The progress form is shown without any modal dialog, so the window stays usable.
    EXPECT_FALSE(Progress().isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Waits up to 20 seconds for two lines. The bar's maximum is the 196 lines the frame
    // announces.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Progress().ProgressBar->value() >= 2; }, 20000));
    EXPECT_EQ(Progress().ProgressBar->maximum(), 196);
    EXPECT_TRUE(Progress().ProgressLabel->text().startsWith(QStringLiteral("Gelesene Zeilen: ")));

    // Meanwhile the window works, and another scan only shows the running one.
    Main().zoomed->setValue(200);
    EXPECT_EQ(Main().bit.width(), Main().PaintBox1->width());
    // Triggering a scan again while one runs opens no second scan form.
    Main().Scannen1->trigger();
    EXPECT_EQ(scanRuns, 1);

    // Clicking the progress form's cancel button ends the scan.
    QTest::mouseClick(Progress().CancelBtn, Qt::LeftButton);
    WaitForScan();
    EXPECT_EQ(Main().di.poi, picture);
    EXPECT_EQ(DibWidth(Main().di), 320);
    EXPECT_TRUE(messages.texts.isEmpty()); // the user's own cancel needs no message
    EXPECT_FALSE(Progress().isVisible());
}

TEST_F(ScanningTest, APictureTooLargeForTheMemoryIsRefusedBeforeItStarts) {
    // A 90000-byte budget against the 92552 bytes the colour pattern picture needs.
    Main().Scanner().SetAvailableMemory([] { return std::int64_t(90000); });
    Scan(kColorPattern); // 92552 bytes
    EXPECT_EQ(messages.texts, QStringList(ScanTooLargeText()));
    EXPECT_EQ(DibWidth(Main().di), 320);
}

TEST_F(ScanningTest, EventsWithoutAPictureAreIgnoredAndUntakenPicturesReleased) {
    const std::uint8_t* picture = Main().di.poi;
    // An event whose number names no kept picture changes nothing.
    ScanDoneEvent nothing(987654321);
    QCoreApplication::sendEvent(&Main(), &nothing);
    EXPECT_EQ(Main().di.poi, picture);

    dib small = newdib(10, 12, 24, {}, 0);
    // KeepScannedDib keeps the record and returns the number the event carries. The window takes
    // the picture when it handles the event.
    ScanDoneEvent arrived(KeepScannedDib(small));
    QCoreApplication::sendEvent(&Main(), &arrived);
    EXPECT_EQ(DibWidth(Main().di), 10);
    EXPECT_EQ(DibHeight(Main().di), 12);
    // The same number a second time finds nothing, so the picture from the first event stays.
    ScanDoneEvent again(arrived.wParam()); // already taken
    QCoreApplication::sendEvent(&Main(), &again);
    EXPECT_EQ(Main().di.poi, small.poi);

    Stop();
    // Blocks are counted while no window runs, so the window's own records are left out.
    const std::int64_t blocks = DibBlocksInUse();
    Start();
    QCoreApplication::postEvent(&Main(), new ScanDoneEvent(KeepScannedDib(newdib(5, 5, 8, {}, 0))));
    // Stopping before the posted event is handled must still free the kept record.
    Stop(); // before the event was handled
    EXPECT_EQ(DibBlocksInUse(), blocks);
}

TEST_F(ScanningTest, ClosingTheWindowDuringAScanCancelsItAndReleasesEverything) {
    // Restarts so the blocks can be counted without a window, then sets the dialog hook again for
    // the new window.
    Stop();
    const std::int64_t blocks = DibBlocksInUse();
    Start();
    dialogs.onRun = [this](QDialog& dialog) { return Answer(dialog); };
    Settings slow = kGrid;
    slow.insert(slow.end(), kSlow.begin(), kSlow.end());
    Scan(slow, false);
    ASSERT_TRUE(Main().Scanner().Scanning());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Progress().ProgressBar->value() >= 1; }, 20000));
    // Closing the window while the scan reads must cancel it, free everything and show no message.
    Stop();
    EXPECT_EQ(DibBlocksInUse(), blocks);
    EXPECT_TRUE(messages.texts.isEmpty());
}

struct Failure {
    const char* simulated;
    ScanStatus status;
};

class ScanningFailures : public ScanningTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(ScanningFailures, AreToldInWordsAndKeepThePicture) {
    // Only the read answer differs between cases. The grid picture is small, so each failing scan
    // is quick.
    Settings failing = {{"test-picture", QStringLiteral("Grid")}}; // grey, 30 KB
    failing.emplace_back("read-return-value", QString::fromLatin1(GetParam().simulated));
    const std::uint8_t* picture = Main().di.poi;
    Scan(failing);
    // Each simulated answer gives exactly its own status text, and the old picture stays.
    EXPECT_EQ(messages.texts, QStringList(ScanStatusText(GetParam().status)));
    EXPECT_EQ(Main().di.poi, picture);
}

INSTANTIATE_TEST_SUITE_P(TestBackend, ScanningFailures,
                         ::testing::Values(Failure{"SANE_STATUS_DEVICE_BUSY",
                                                   ScanStatus::DeviceBusy},
                                           Failure{"SANE_STATUS_COVER_OPEN", ScanStatus::CoverOpen},
                                           Failure{"SANE_STATUS_JAMMED", ScanStatus::Jammed},
                                           Failure{"SANE_STATUS_NO_MEM", ScanStatus::NoMemory},
                                           Failure{"SANE_STATUS_NO_DOCS", ScanStatus::NoDocuments},
                                           // Cancelled by the device, not by the user.
                                           Failure{"SANE_STATUS_CANCELLED", ScanStatus::Cancelled},
                                           Failure{"SANE_STATUS_EOF", ScanStatus::EndOfFile}),
                         [](const auto& p) { return std::string(p.param.simulated).substr(12); });

} // namespace
