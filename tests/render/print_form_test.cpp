// The print layout dialog as the user sees it: preview, couplings, clamps,
// printer set-up, and a dialog without picture or printer.
#include "render/print_form.h"

#include "core/image_library.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

constexpr QSize kPortrait(4800, 6800);

// The dialog with a grey picture of that size on the portrait page.
struct Dialog {
    TPrintForm form;
    QSize page = kPortrait;
    int setups = 0;

    explicit Dialog(QSize picture) {
        dib di = newdib(picture.width(), picture.height(), 24, {}, 0);
        for (std::int64_t k = 0; k < std::int64_t(di.bytew) * picture.height(); ++k)
            di.poi[k] = 0x40;
        form.SetPicture(di);
        form.printablePage = [this] { return page; };
        form.printerSetup = [this] { ++setups; };
    }
    QRgb At(int x, int y) const { return form.Preview().pixel(x, y); }
    bool Grey(int x, int y) const { return At(x, y) == qRgb(0x40, 0x40, 0x40); }
    bool White(int x, int y) const { return At(x, y) == qRgb(255, 255, 255); }
};

} // namespace

TEST(PrintForm, StartsAsDesigned) {
    TPrintForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Bild drucken..."));
    EXPECT_TRUE(form.UseFullCheck->isChecked());
    EXPECT_FALSE(form.UserdefCheck->isChecked());
    EXPECT_TRUE(form.SverhCheck->isChecked());
    EXPECT_TRUE(form.ZentrCheck->isChecked());
    EXPECT_EQ(form.BreitEdit->value(), 50);
    EXPECT_EQ(form.HochEdit->value(), 50);
    EXPECT_EQ(form.BreitEdit->minimum(), 1);
    EXPECT_EQ(form.BreitEdit->maximum(), 100);
    EXPECT_EQ(form.PrintPaintBox->size(), QSize(190, 190));
    EXPECT_FALSE(form.inedit);
    form.show();
    EXPECT_GE(form.width(), 427);
    EXPECT_GE(form.height(), 328);
    form.hide();
}

TEST(PrintForm, ThePreviewShowsThePageAndThePictureOnIt) {
    Dialog d(QSize(1000, 500));
    d.form.show(); // the first coupling draws the preview
    // Page from x 28 to 161, full height; picture 134 × 67 at y 61.
    EXPECT_FALSE(d.White(27, 100));
    EXPECT_TRUE(d.White(30, 10));
    EXPECT_TRUE(d.White(160, 180));
    EXPECT_FALSE(d.White(162, 100));
    EXPECT_TRUE(d.Grey(28, 61));
    EXPECT_TRUE(d.Grey(161, 127));
    EXPECT_TRUE(d.White(100, 60));
    EXPECT_TRUE(d.White(100, 128));
    // Showing derived the height from the width: 17 %.
    EXPECT_EQ(d.form.HochEdit->value(), 17);

    // Not centred: at the page's top-left corner.
    d.form.ZentrCheck->click();
    EXPECT_TRUE(d.Grey(28, 0));
    EXPECT_TRUE(d.White(100, 70));
    // Aspect not kept: the page filled, distorted.
    d.form.SverhCheck->click();
    EXPECT_TRUE(d.Grey(28, 189));
    EXPECT_TRUE(d.Grey(161, 0));
    d.form.hide();
}

TEST(PrintForm, WidthAndHeightFollowEachOtherWhileTheAspectIsKept) {
    Dialog d(QSize(1000, 500));
    d.form.show();
    d.form.UserdefCheck->click();
    d.form.BreitEdit->setValue(50);
    EXPECT_EQ(d.form.HochEdit->value(), 17);
    // 50 % of 134 wide, 17 % of 190 high: Round(32.3) = 32 rows.
    EXPECT_TRUE(d.Grey(61, 79));
    EXPECT_TRUE(d.Grey(127, 110));
    EXPECT_TRUE(d.White(61, 78));
    EXPECT_TRUE(d.White(61, 111));

    d.form.HochEdit->setValue(20); // trunc(1000 × 20 / 500 × 6800 / 4800) = 56
    EXPECT_EQ(d.form.BreitEdit->value(), 56);
    EXPECT_EQ(d.form.HochEdit->value(), 20) << "the edited field keeps its value";
    EXPECT_FALSE(d.form.inedit);

    // Without the aspect the other field stays; the preview follows.
    d.form.SverhCheck->click();
    d.form.BreitEdit->setValue(80);
    EXPECT_EQ(d.form.HochEdit->value(), 20);
    EXPECT_TRUE(d.Grey(28 + (134 - 107) / 2, 76));
    d.form.hide();
}

TEST(PrintForm, AComputedPercentageBeyondTheFieldIsClamped) {
    Dialog d(QSize(100, 1000)); // very tall
    d.form.show();
    d.form.UserdefCheck->click();
    d.form.BreitEdit->setValue(100);
    EXPECT_EQ(d.form.HochEdit->value(), 100) << "705 clamped";
    EXPECT_EQ(d.form.BreitEdit->value(), 100) << "not carried back";
    d.form.BreitEdit->setValue(1); // 7.05 gives 7
    EXPECT_EQ(d.form.HochEdit->value(), 7);
    d.form.hide();
}

TEST(PrintForm, PrinterSetUpRedrawsWhateverItsAnswer) {
    Dialog d(QSize(1000, 500));
    d.form.show();
    EXPECT_TRUE(d.White(30, 10));
    // The set-up turns the page to landscape: the preview follows at once.
    d.form.printerSetup = [&d] {
        ++d.setups;
        d.page = QSize(6800, 4800);
    };
    d.form.PrintSetupBtn->click();
    EXPECT_EQ(d.setups, 1);
    EXPECT_TRUE(d.White(0, 40)) << "the page now fills the width";
    EXPECT_FALSE(d.White(0, 20));
    // Checking the aspect again derives the height anew for this page.
    d.form.UserdefCheck->click();
    d.form.BreitEdit->setValue(50);
    EXPECT_EQ(d.form.HochEdit->value(), 35); // trunc(25 × 6800 / 4800)
    d.form.hide();
}

TEST(PrintForm, WithoutPictureOrPrinterItSaysWhatIsMissing) {
    Dialog noPrinter(QSize(1000, 500));
    noPrinter.page = QSize();
    noPrinter.form.show();
    EXPECT_EQ(noPrinter.form.Missing(), QStringLiteral("Es ist kein Drucker eingerichtet."));
    EXPECT_FALSE(noPrinter.form.OkBitBtn1->isEnabled());
    noPrinter.form.BreitEdit->setValue(70);
    noPrinter.form.HochEdit->setValue(30);
    EXPECT_EQ(noPrinter.form.HochEdit->value(), 30) << "nothing to derive it from";
    noPrinter.form.hide();

    TPrintForm empty;
    empty.printablePage = [] { return kPortrait; };
    empty.show();
    EXPECT_EQ(empty.Missing(), QStringLiteral("Es ist kein Bild zum Drucken da."));
    EXPECT_FALSE(empty.OkBitBtn1->isEnabled());
    empty.UserdefCheck->click();
    empty.BreitEdit->setValue(100);
    empty.hide();

    // Once both are there, OK can be chosen.
    Dialog both(QSize(10, 10));
    both.form.show();
    EXPECT_TRUE(both.form.Missing().isEmpty());
    EXPECT_TRUE(both.form.OkBitBtn1->isEnabled());
    both.form.hide();
}
