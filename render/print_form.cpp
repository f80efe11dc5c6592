/*
 * A modal dialog that lets the user size the picture for the printer page and shows the result in
 * a small preview image. The picture and the page size from printablePage feed Missing, which
 * decides whether anything can be laid out. PrintPaintBoxPaint then redraws preview_ with
 * PreviewPageRect and PlacePicture and enables OK. A change to either percentage goes through
 * Couple, whose inedit flag keeps the two spin boxes and the redraw from calling each other
 * without end.
 */
#include "print_form.h"

#include "dib_device.h"
#include "draw_dib.h"

#include "core/object_name.h"
#include "i18n/translateunit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 427;
constexpr int kClientHeight = 328;
// A fixed preview square; the 200 × 225 panel around it places it 5 pixels in from the left and
// top.
constexpr QSize kPreviewSize(190, 190);

// The preview surface: shows the picture the dialog drew last.
class PreviewBox final : public QWidget {
public:
    PreviewBox(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
        setFixedSize(kPreviewSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    // A reference to the dialog's preview_, so each repaint shows whatever that image holds at the
    // time.
    const QImage& image_;
};

QSpinBox* PercentField(QWidget* parent, const char* name) {
    auto* field = Named(new QSpinBox(parent), name);
    field->setLocale(QLocale::c());
    // 1 … 100, starting at 50, the same as the PrintChoices defaults.
    field->setRange(1, 100);
    field->setValue(50);
    return field;
}

} // namespace

TPrintForm::TPrintForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Bild drucken..."));
    setModal(true);
    preview_ = QImage(kPreviewSize, QImage::Format_RGB32);
    // Until the first draw the preview is plain window colour.
    preview_.fill(palette().color(QPalette::Window));

    RxLabel1 = Named(new QLabel(QStringLiteral("Vorschau:"), this), "RxLabel1");
    Panel1 = Named(new QFrame(this), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setFixedSize(200, 225);
    PrintPaintBox = Named(new PreviewBox(preview_, Panel1), "PrintPaintBox");
    PrintPaintBox->move(5, 5);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Druckgröße"), this), "GroupBox1");
    QGroupBox* size = GroupBox1;
    UseFullCheck =
        Named(new QRadioButton(QStringLiteral("Seite voll nutzen"), size), "UseFullCheck");
    UseFullCheck->setChecked(true);
    UserdefCheck =
        Named(new QRadioButton(QStringLiteral("Benutzerdefiniert"), size), "UserdefCheck");
    RxLabel2 = Named(new QLabel(QStringLiteral("Breite in %:"), size), "RxLabel2");
    BreitEdit = PercentField(size, "BreitEdit");
    RxLabel3 = Named(new QLabel(QStringLiteral("Höhe in %:"), size), "RxLabel3");
    HochEdit = PercentField(size, "HochEdit");
    auto* percentages = new QFormLayout;
    percentages->addRow(RxLabel2, BreitEdit);
    percentages->addRow(RxLabel3, HochEdit);
    auto* sizeLayout = new QVBoxLayout(size);
    sizeLayout->addWidget(UseFullCheck);
    sizeLayout->addWidget(UserdefCheck);
    sizeLayout->addLayout(percentages);

    GroupBox2 = Named(new QGroupBox(QStringLiteral("Druckoptionen"), this), "GroupBox2");
    QGroupBox* options = GroupBox2;
    SverhCheck =
        Named(new QCheckBox(QStringLiteral("Seitenverhältnis beibehalten"), options), "SverhCheck");
    SverhCheck->setChecked(true);
    ZentrCheck = Named(new QCheckBox(QStringLiteral("Zentrierte Ausgabe"), options), "ZentrCheck");
    ZentrCheck->setChecked(true);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(SverhCheck);
    optionsLayout->addWidget(ZentrCheck);

    OkBitBtn1 = Named(new QPushButton(QStringLiteral("&OK"), this), "OkBitBtn1");
    OkBitBtn1->setDefault(true);
    CancelBitBtn2 = Named(new QPushButton(QStringLiteral("A&bbrechen"), this), "CancelBitBtn2");
    PrintSetupBtn =
        Named(new QPushButton(QStringLiteral("Drucker &einrichten..."), this), "PrintSetupBtn");

    auto* left = new QVBoxLayout;
    left->addWidget(RxLabel1);
    left->addWidget(Panel1);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(size);
    right->addWidget(options);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PrintSetupBtn);
    buttons->addStretch();
    buttons->addWidget(OkBitBtn1);
    buttons->addWidget(CancelBitBtn2);
    right->addLayout(buttons);
    auto* client = new QWidget(this);
    client->setMinimumSize(kClientWidth, kClientHeight);
    auto* columns = new QHBoxLayout(client);
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client);
    // A dialog frame: as large as its texts need, in every language.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OkBitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(PrintSetupBtn, &QPushButton::clicked, this, [this] { PrintSetupBtnClick(); });
    connect(UserdefCheck, &QRadioButton::clicked, this, [this] { UserdefCheckClick(); });
    // UserdefCheck has its own handler because it also couples; these three buttons only redraw.
    for (QAbstractButton* redraws :
         {static_cast<QAbstractButton*>(UseFullCheck), static_cast<QAbstractButton*>(SverhCheck),
          static_cast<QAbstractButton*>(ZentrCheck)})
        connect(redraws, &QAbstractButton::clicked, this, [this] { PrintPaintBoxPaint(); });
    // Each change couples the other field; a change made by Couple itself comes back here and
    // stops at inedit.
    connect(BreitEdit, &QSpinBox::valueChanged, this, [this] { BreitEditChange(); });
    connect(HochEdit, &QSpinBox::valueChanged, this, [this] { HochEditChange(); });
}

TPrintForm::~TPrintForm() {
    FreeDib(di);
}

void TPrintForm::SetPicture(dib picture) {
    FreeDib(di);
    di = picture;
}

void TPrintForm::ReleasePicture() {
    FreeDib(di);
}

// Field order follows PrintChoices: full page, aspect, centred, width, height.
PrintChoices TPrintForm::Choices() const {
    return {UseFullCheck->isChecked(), SverhCheck->isChecked(), ZentrCheck->isChecked(),
            BreitEdit->value(), HochEdit->value()};
}

QSize TPrintForm::Page() const {
    // No callback counts as no printer.
    return printablePage ? printablePage() : QSize();
}

QSize TPrintForm::PictureSize() const {
    return QSize(DibWidth(di), DibHeight(di));
}

QString TPrintForm::Missing() const {
    // The picture is checked before the printer, so with neither, the picture message shows.
    if (!di.poi || PictureSize().isEmpty())
        return TranslateText(QStringLiteral("Es ist kein Bild zum Drucken da."));
    if (Page().isEmpty())
        return TranslateText(QStringLiteral("Es ist kein Drucker eingerichtet."));
    return QString();
}

void TPrintForm::PrintPaintBoxPaint() {
    const QString missing = Missing();
    {
        QPainter painter(&preview_);
        painter.fillRect(preview_.rect(), palette().color(QPalette::Window));
        // The page is centred in the preview box at the printer page's proportions; with no
        // printer it is empty and no white shows.
        const QRect page = PreviewPageRect(preview_.size(), Page());
        painter.fillRect(page, Qt::white);
        if (!missing.isEmpty()) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(preview_.rect().adjusted(8, 8, -8, -8),
                             Qt::AlignCenter | Qt::TextWordWrap, missing);
        }
    }
    // The QPainter above has ended by now; the picture goes into preview_ through DibDevice,
    // stretched from its full size into the placed rectangle.
    if (missing.isEmpty()) {
        const QRect page = PreviewPageRect(preview_.size(), Page());
        const QRect placed = PlacePicture(page, PictureSize(), Choices());
        DibDevice device(preview_);
        DrawDib(device, placed.x(), placed.y(), placed.width(), placed.height(), di, 0, 0,
                DibWidth(di), DibHeight(di), true);
    }
    // OK is available only when something could be laid out.
    OkBitBtn1->setEnabled(missing.isEmpty());
    PrintPaintBox->update();
    // Outside a coupling this runs Couple(true), which sets inedit and draws once more; inside
    // that draw this call returns at once, so the recursion stops after one level.
    BreitEditChange(); // nothing while a coupling draws
}

void TPrintForm::Couple(bool widthToHeight) {
    if (inedit)
        return;
    inedit = true;
    // Example: a 400 × 200 picture, a 4000 × 6000 page and a width of 50 %: the height is 200 × 50
    // ÷ 400 × 4000 ÷ 6000 = 16.67, truncated to 16. That gives 2000 × 960 pixels, close to the
    // picture's 2 : 1.
    if (SverhCheck->isChecked()) {
        const std::optional<int> other =
            widthToHeight ? CoupledHeightPercent(PictureSize(), Page(), BreitEdit->value())
                          : CoupledWidthPercent(PictureSize(), Page(), HochEdit->value());
        if (other)
            (widthToHeight ? HochEdit : BreitEdit)->setValue(*other); // the field clamps
    }
    PrintPaintBoxPaint();
    inedit = false;
}

void TPrintForm::BreitEditChange() {
    Couple(true);
}

void TPrintForm::HochEditChange() {
    Couple(false);
}

void TPrintForm::UserdefCheckClick() {
    // Only the switch to custom sizes acts; the draw after coupling repeats the one Couple already
    // made.
    if (!UserdefCheck->isChecked())
        return;
    BreitEditChange();
    PrintPaintBoxPaint();
}

void TPrintForm::PrintSetupBtnClick() {
    if (printerSetup)
        printerSetup();
    // The redraw asks for the page again, so a changed printer shows at once.
    PrintPaintBoxPaint();
}

void TPrintForm::FormShow() {
    // Couples height to width, which also draws the first preview.
    BreitEditChange();
}

void TPrintForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, which the window system sends on its own, do not redo the layout.
    if (!event->spontaneous())
        FormShow();
}
