/*
 * Builds the scale-print dialog. The reduction list comes from kPrintRatios, with each ratio
 * stored as item data, and the layOut callback supplies the pages a ratio makes. On every showing,
 * OfferFittingRatio may preselect a reduction unless the user picked one, and ShowPages then fills
 * the labels and sets OK. The printer set-up button runs ShowPages again, because the printer's
 * pages may have changed.
 */
#include "scale_print_form.h"

#include "core/object_name.h"
#include "document/number_format.h"
#include "i18n/translateunit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TScalePrintForm::TScalePrintForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ScalePrintForm"));
    setWindowTitle(QStringLiteral("Drucken im Maßstab"));
    setModal(true);

    Label1 = Named(new QLabel(QStringLiteral("Verkleinerung:"), this), "Label1");
    RatioBox = Named(new QComboBox(this), "RatioBox");
    for (const int ratio : kPrintRatios)
        RatioBox->addItem(QStringLiteral("1:%1").arg(ratio), ratio);
    SizeLabel = Named(new QLabel(this), "SizeLabel");
    PagesLabel = Named(new QLabel(this), "PagesLabel");
    PagesLabel->setWordWrap(true);
    PrintSetupBtn =
        Named(new QPushButton(QStringLiteral("Drucker &einrichten..."), this), "PrintSetupBtn");
    OkBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OkBtn");
    OkBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(QStringLiteral("A&bbrechen"), this), "CancelBtn");

    auto* form = new QFormLayout;
    form->addRow(Label1, RatioBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PrintSetupBtn);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(SizeLabel);
    layout->addWidget(PagesLabel);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(RatioBox, &QComboBox::currentIndexChanged, this, [this] { ShowPages(); });
    // activated fires only for a user's pick and not for setCurrentIndex, so SetRatio calls from
    // OfferFittingRatio leave chosen_ false.
    connect(RatioBox, &QComboBox::activated, this, [this] { chosen_ = true; });
    connect(PrintSetupBtn, &QPushButton::clicked, this, [this] {
        if (printerSetup)
            printerSetup();
        ShowPages();
    });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

int TScalePrintForm::Ratio() const {
    return RatioBox->currentData().toInt();
}

void TScalePrintForm::SetRatio(int ratio) {
    // A ratio that is not in the list leaves the current choice unchanged.
    const int index = RatioBox->findData(ratio);
    if (index >= 0)
        RatioBox->setCurrentIndex(index);
}

void TScalePrintForm::ShowPages() {
    // Without a layOut callback, the labels and OK stay as they are.
    if (!layOut)
        return;
    const TrueScalePages pages = layOut(Ratio());
    // A count of zero or less is taken to mean that no printer is set up.
    if (pages.Pages() <= 0) {
        SizeLabel->clear();
        PagesLabel->setText(TranslateText(QStringLiteral("Es ist kein Drucker eingerichtet.")));
        OkBtn->setEnabled(false);
        return;
    }
    SizeLabel->setText(
        TranslateText(QStringLiteral("Größe auf dem Papier: %1 × %2 mm"))
            .arg(FormatFixed(pages.drawing.width(), 1), FormatFixed(pages.drawing.height(), 1)));
    PagesLabel->setText(PagesText(pages));
    OkBtn->setEnabled(pages.Pages() <= kMaxPrintPages);
    // The texts may need another line.
    adjustSize();
}

void TScalePrintForm::OfferFittingRatio() {
    if (chosen_ || !layOut)
        return;
    // Ratios are tried in kPrintRatios order, and the first one that gives exactly one page wins
    // at once. For example, if the ratios give 0, 3 and 1 pages, the third one is taken; if they
    // give 0, 3 and 2, the second one is taken, provided 3 is within kMaxPrintPages. If no ratio
    // is within the limit, the choice stays as it is.
    int within = 0;
    for (const int ratio : kPrintRatios) {
        const long long pages = layOut(ratio).Pages();
        if (pages == 1) {
            SetRatio(ratio);
            return;
        }
        if (!within && pages > 0 && pages <= kMaxPrintPages)
            within = ratio;
    }
    if (within)
        SetRatio(within);
}

void TScalePrintForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The offer comes before ShowPages, so the labels describe the ratio actually shown.
    OfferFittingRatio();
    ShowPages();
}
