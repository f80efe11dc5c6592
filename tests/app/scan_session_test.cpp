// Scans of SANE's test backend on a worker thread: the pictures it makes,
// cancelling, the memory check and the failures it simulates.
#include "app/scanner/scan_messages.h"
#include "app/scanner/scan_picture.h"
#include "app/scanner/scan_session.h"
#include "sane_reference.h"
#include "tests/support/sane_test_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <thread>

namespace {

// A budget so large that the memory check never refuses these scans.
constexpr std::int64_t kPlenty = std::int64_t(1) << 40;

// EXPECT records a failed open but still returns, with a null device, so each caller asserts on
// the result.
std::unique_ptr<ScannerHandle> OpenTestDevice() {
    std::unique_ptr<ScannerHandle> device;
    EXPECT_EQ(ScannerHandle::Open(QStringLiteral("test:0"), device), ScanStatus::Good);
    return device;
}

class ScanSessionTest : public ::testing::Test {
protected:
    // Every test stops at once when the backend cannot be used.
    void SetUp() override { ASSERT_TRUE(backend.Valid()); }
    SaneTestBackend backend;
};

// One setting of the test backend. bits is the bit count the picture record must have. pixelsLost,
// when above 0, goes to the ppl-loss option.
struct Setting {
    const char* name;
    const char* picture;
    const char* mode;
    double depth;
    double dpi;
    bool threePass = false;
    bool handScanner = false;
    double pixelsLost = 0;
    std::int32_t bits; // of the picture record
};

class ScanSessionPictures : public ScanSessionTest,
                            public ::testing::WithParamInterface<Setting> {};

TEST_P(ScanSessionPictures, ThePictureHoldsWhatTheDeviceDelivered) {
    const Setting s = GetParam();
    std::unique_ptr<ScannerHandle> device = OpenTestDevice();
    ASSERT_TRUE(device);
    // The options are set on the device before it is read here, and they stay set when the device
    // moves into the session.
    ASSERT_TRUE(SetOption(*device, "test-picture", QString::fromLatin1(s.picture)));
    ASSERT_TRUE(SetOption(*device, "mode", QString::fromLatin1(s.mode)));
    ASSERT_TRUE(SetOption(*device, "depth", s.depth));
    ASSERT_TRUE(SetOption(*device, "resolution", s.dpi));
    if (s.threePass) {
        ASSERT_TRUE(SetOption(*device, "three-pass", true));
    }
    if (s.handScanner) {
        ASSERT_TRUE(SetOption(*device, "hand-scanner", true));
    }
    if (s.pixelsLost > 0) {
        ASSERT_TRUE(SetOption(*device, "ppl-loss", s.pixelsLost));
    }

    // The reference reading comes first, through the same device. The comparison below needs the
    // session's scan to deliver the same page again.
    const RawScan raw = ReadRaw(*device);
    ASSERT_EQ(raw.status, ScanStatus::Good);
    ASSERT_GT(raw.Lines(), 0);
    // Three-pass colour delivers three frames, every other setting one.
    EXPECT_EQ(raw.frames.size(), s.threePass ? 3u : 1u);
    // A hand scanner announces -1 lines. Otherwise the announced count must match the lines
    // delivered.
    if (s.handScanner)
        EXPECT_EQ(raw.frames.front().lines, -1);
    else
        EXPECT_EQ(raw.frames.front().lines, raw.Lines());

    bool finished = false;
    // The session takes the device, asks the budget callback about memory, and calls the last
    // callback when it is done, which sets finished.
    ScanSession session(
        std::move(device), [] { return kPlenty; }, [&] { finished = true; });
    session.Start();
    // Join waits for the worker thread, so finished and the status are final afterwards.
    session.Join();
    EXPECT_TRUE(finished);
    ASSERT_EQ(session.Status(), ScanStatus::Good);
    dib picture = session.TakePicture();
    ASSERT_NE(picture.poi, nullptr);
    EXPECT_EQ(DibBitCount(picture), s.bits);
    EXPECT_EQ(DibWidth(picture), raw.Width());
    EXPECT_EQ(DibHeight(picture), raw.Lines());
    // Every pixel must equal the reference for each setting below, including 16-bit, lineart,
    // three-pass, hand scanner and padded lines.
    EXPECT_EQ(Differences(raw, picture), 0);
    EXPECT_GE(DistinctColors(picture), 2); // a pattern, not a blank page
    std::int32_t dpm[2];
    // Two 32-bit values are read from offset 24 of pmi, and both must equal DotsPerMetre of the
    // chosen resolution.
    std::memcpy(dpm, picture.pmi + 24, 8);
    EXPECT_EQ(dpm[0], DotsPerMetre(s.dpi));
    EXPECT_EQ(dpm[1], DotsPerMetre(s.dpi));
    EXPECT_EQ(session.LinesRead(), raw.Lines());
    FreeDib(picture);
}

INSTANTIATE_TEST_SUITE_P(
    TestBackend, ScanSessionPictures,
    ::testing::Values(
        Setting{"ColorPatternColor8", "Color pattern", "Color", 8, 50, false, false, 0, 24},
        Setting{"ColorPatternColor16", "Color pattern", "Color", 16, 75, false, false, 0, 24},
        Setting{"ColorPatternGray8", "Color pattern", "Gray", 8, 100, false, false, 0, 8},
        Setting{"ColorPatternGray16", "Color pattern", "Gray", 16, 50, false, false, 0, 8},
        Setting{"GridGray8", "Grid", "Gray", 8, 75, false, false, 0, 8},
        Setting{"GridColor16", "Grid", "Color", 16, 50, false, false, 0, 24},
        Setting{"GridLineart", "Grid", "Gray", 1, 100, false, false, 0, 1},
        Setting{"ColorPatternLineart", "Color pattern", "Gray", 1, 50, false, false, 0, 1},
        Setting{"ThreePassColor", "Color pattern", "Color", 8, 50, true, false, 0, 24},
        Setting{"ThreePassColor16", "Grid", "Color", 16, 75, true, false, 0, 24},
        Setting{"HandScannerGray", "Grid", "Gray", 8, 200, false, true, 0, 8},
        Setting{"HandScannerColor", "Color pattern", "Color", 8, 50, false, true, 0, 24},
        Setting{"PaddedLines", "Color pattern", "Color", 8, 50, false, false, 5, 24}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScanSessionTest, APictureBeyondTheMemoryIsRefusedBeforeTheScanStarts) {
    std::unique_ptr<ScannerHandle> device = OpenTestDevice();
    ASSERT_TRUE(device);
    ASSERT_TRUE(SetOption(*device, "mode", QStringLiteral("Color")));
    ASSERT_TRUE(SetOption(*device, "resolution", 300.0)); // about 3 MB
    // A 1048576-byte budget against about 3 MB of colour, with no done callback.
    ScanSession session(std::move(device), [] { return std::int64_t(1) << 20; }, {});
    session.Start();
    session.Join();
    EXPECT_EQ(session.Status(), ScanStatus::NoMemory);
    // The check stopped the scan, not the device, and no line was read.
    EXPECT_TRUE(session.RefusedBeforeStart());
    EXPECT_EQ(session.LinesRead(), 0);
    EXPECT_EQ(session.TakePicture().poi, nullptr);
}

TEST_F(ScanSessionTest, CancellingMidwayEndsTheScanWithoutAPicture) {
    std::unique_ptr<ScannerHandle> device = OpenTestDevice();
    ASSERT_TRUE(device);
    // MakeSlow keeps the scan running for seconds, so it can be cancelled partway.
    ASSERT_TRUE(MakeSlow(*device));
    ScanSession session(std::move(device), [] { return kPlenty; }, {});
    session.Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 5 ms until at least 3 lines are read, giving up after 20 seconds.
    while (session.LinesRead() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(session.LinesRead(), 3);
    // Cancel is requested from the test thread while the worker reads. Join then waits for the
    // worker to stop.
    session.Cancel();
    session.Join();
    EXPECT_EQ(session.Status(), ScanStatus::Cancelled);
    EXPECT_TRUE(session.CancelRequested());
    // Fewer lines read than expected shows the scan ended early.
    EXPECT_LT(session.LinesRead(), session.LinesExpected());
    EXPECT_EQ(session.TakePicture().poi, nullptr);
}

TEST_F(ScanSessionTest, DestroyingARunningScanCancelsAndWaitsForIt) {
    // Blocks are counted before the session exists, so its partial picture must be freed by the
    // time it is destroyed.
    const std::int64_t blocks = DibBlocksInUse();
    std::unique_ptr<ScannerHandle> device = OpenTestDevice();
    ASSERT_TRUE(device);
    ASSERT_TRUE(MakeSlow(*device));
    auto session = std::make_unique<ScanSession>(
        std::move(device), [] { return kPlenty; }, std::function<void()>{});
    session->Start();
    while (session->LinesRead() < 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Destroying the session while it reads must stop the worker and free what it has read.
    session.reset();
    EXPECT_EQ(DibBlocksInUse(), blocks);
}

struct Failure {
    // The string given to the backend's read-return-value option.
    const char* simulated; // what the backend's reads return
    ScanStatus status;
};

class ScanSessionFailures : public ScanSessionTest,
                            public ::testing::WithParamInterface<Failure> {};

TEST_P(ScanSessionFailures, TheDevicesAnswerIsTheOutcome) {
    const Failure f = GetParam();
    std::unique_ptr<ScannerHandle> device = OpenTestDevice();
    ASSERT_TRUE(device);
    ASSERT_TRUE(SetOption(*device, "read-return-value", QString::fromLatin1(f.simulated)));
    ScanSession session(std::move(device), [] { return kPlenty; }, {});
    session.Start();
    session.Join();
    EXPECT_EQ(session.Status(), f.status);
    // The device's own Cancelled answer is not a cancel the user asked for.
    EXPECT_FALSE(session.CancelRequested());
    // No failure leaves a picture behind.
    EXPECT_EQ(session.TakePicture().poi, nullptr);
}

// Each case is named by its status with the 12-character SANE_STATUS_ prefix cut off, for example
// DEVICE_BUSY.
INSTANTIATE_TEST_SUITE_P(
    TestBackend, ScanSessionFailures,
    ::testing::Values(Failure{"SANE_STATUS_DEVICE_BUSY", ScanStatus::DeviceBusy},
                      Failure{"SANE_STATUS_COVER_OPEN", ScanStatus::CoverOpen},
                      Failure{"SANE_STATUS_JAMMED", ScanStatus::Jammed},
                      Failure{"SANE_STATUS_NO_DOCS", ScanStatus::NoDocuments},
                      Failure{"SANE_STATUS_NO_MEM", ScanStatus::NoMemory},
                      Failure{"SANE_STATUS_CANCELLED", ScanStatus::Cancelled},
                      Failure{"SANE_STATUS_IO_ERROR", ScanStatus::IoError},
                      Failure{"SANE_STATUS_ACCESS_DENIED", ScanStatus::AccessDenied},
                      Failure{"SANE_STATUS_INVAL", ScanStatus::Invalid},
                      Failure{"SANE_STATUS_UNSUPPORTED", ScanStatus::Unsupported},
                      // An end before the first line: nothing was scanned.
                      Failure{"SANE_STATUS_EOF", ScanStatus::EndOfFile}),
    [](const auto& p) { return std::string(p.param.simulated).substr(12); });

TEST(ScanMessages, EveryFailureHasWordsOfItsOwn) {
    std::set<QString> texts;
    // Every status except Good must have a non-empty text that differs from all the others. The
    // set catches any repeat.
    for (ScanStatus status :
         {ScanStatus::Unsupported, ScanStatus::Cancelled, ScanStatus::DeviceBusy,
          ScanStatus::Invalid, ScanStatus::EndOfFile, ScanStatus::Jammed, ScanStatus::NoDocuments,
          ScanStatus::CoverOpen, ScanStatus::IoError, ScanStatus::NoMemory,
          ScanStatus::AccessDenied, ScanStatus::Unknown}) {
        const QString text = ScanStatusText(status);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_TRUE(texts.insert(text).second) << text.toStdString();
    }
    // Good needs no words.
    EXPECT_TRUE(ScanStatusText(ScanStatus::Good).isEmpty());
    EXPECT_EQ(ScanStatusText(ScanStatus::CoverOpen),
              QStringLiteral("Die Abdeckung des Scanners ist offen."));
    // OpenFailureText puts the device name in quotes within its text. Without a name, it falls
    // back to the plain status text.
    EXPECT_TRUE(OpenFailureText(ScanStatus::Invalid, QStringLiteral("test:7"))
                    .contains(QStringLiteral("„test:7“")));
    EXPECT_EQ(OpenFailureText(ScanStatus::DeviceBusy, QString()),
              ScanStatusText(ScanStatus::DeviceBusy));
}

} // namespace
