/*
 * Builds the dialog for saving the rectified picture and keeps its size text and OK button in step
 * with the resolution field. Fill stores the plane, the picture size and the unit. ShowSize passes
 * these, with the current resolution, to LayoutRectified. When no layout comes back, OK is
 * disabled and the label names the largest side allowed.
 */
#include "rectify_form.h"

#include "scanner/dialog_buttons.h"

#include "core/object_name.h"
#include "document/number_format.h"
#include "i18n/translateunit.h"
#include "render/rectified_picture.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TRectifyForm::TRectifyForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RectifyForm"));
    setWindowTitle(QStringLiteral("Entzerrtes Bild speichern"));
    setModal(true);
    Label1 = Named(new QLabel(QStringLiteral("Auflösung in Pixel je Einheit:"), this), "Label1");
    AufloesungEd = Named(new QDoubleSpinBox(this), "AufloesungEd");
    // The C locale makes the field use a decimal point on every system. The lower bound keeps the
    // resolution above zero.
    AufloesungEd->setLocale(QLocale::c());
    AufloesungEd->setDecimals(4);
    AufloesungEd->setRange(0.0001, 1e9);
    AufloesungEd->setAlignment(Qt::AlignRight);
    AufloesungEd->setMinimumWidth(140);
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Messungen einzeichnen"), this), "CheckBox1");
    CheckBox1->setChecked(true);
    GroesseLabel = Named(new QLabel(this), "GroesseLabel");
    GroesseLabel->setWordWrap(true);

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(AufloesungEd, 1);
    auto* form = new QVBoxLayout(this);
    form->addLayout(row);
    form->addWidget(CheckBox1);
    form->addWidget(GroesseLabel);
    form->addWidget(ConfirmButtons(this, QStringLiteral("Speichern..."), QStringLiteral("OkBtn"),
                                   OkBtn, CancelBtn));
    setMinimumWidth(400);
    // ShowSize uses OkBtn, so this connection is made only after ConfirmButtons has filled the
    // button pointers.
    connect(AufloesungEd, &QDoubleSpinBox::valueChanged, this, [this] { ShowSize(); });
}

void TRectifyForm::Fill(const PlaneScale& plane, QSize picture, const QString& unit,
                        double resolution, bool lineWork) {
    // The members are stored before setValue, because a changed value emits valueChanged and
    // ShowSize must already see the new plane. The ShowSize call at the end covers a value that
    // stays the same, which emits nothing.
    plane_ = plane;
    picture_ = picture;
    unit_ = unit;
    AufloesungEd->setValue(resolution);
    CheckBox1->setChecked(lineWork);
    ShowSize();
}

double TRectifyForm::Resolution() const {
    return AufloesungEd->value();
}

bool TRectifyForm::LineWork() const {
    return CheckBox1->isChecked();
}

void TRectifyForm::ShowSize() {
    const std::optional<RectifiedLayout> layout =
        LayoutRectified(plane_, picture_, AufloesungEd->value());
    OkBtn->setEnabled(layout.has_value());
    if (!layout) {
        GroesseLabel->setText(
            TranslateText(QStringLiteral("Das Bild würde zu groß (höchstens %1 Pixel je Seite): "
                                         "wählen Sie eine kleinere Auflösung."))
                .arg(kMostRectifiedSide));
        return;
    }
    GroesseLabel->setText(
        TranslateText(QStringLiteral("Bildgröße: %1 × %2 Pixel, zeigt %3 × %4 %5 der Ebene."))
            .arg(layout->size.width())
            .arg(layout->size.height())
            .arg(FormatFixed(layout->region.width(), 2), FormatFixed(layout->region.height(), 2),
                 unit_));
}
