/*
 * Converts between the label font and QFont, and builds a dialog that holds Qt's font chooser as a
 * plain child widget, with a colour swatch and its own OK and Cancel below. The dialog keeps the
 * font it started with, so SelectedFont keeps fields the chooser cannot edit and the original
 * pixel height when the shown size was left alone.
 */
#include "font_dialog.h"

#include "color_swatch.h"

#include "core/rounding.h"
#include "i18n/translateunit.h"
#include "render/font_mapping.h"
#include "render/primitives.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QFont ToQFont(const LabelFont& font) {
    return ToQFont(LabelCanvasFont(font, font.height));
}

LabelFont FromQFont(const QFont& q, const LabelFont& base) {
    LabelFont font = base;
    font.face = q.family();
    // Heights are stored as negative pixel counts. A point size is converted at the font's pixels
    // per inch, for example 12 pt at 96 gives 12 * 96 / 72 = 16, stored as -16.
    if (q.pixelSize() > 0)
        font.height = -q.pixelSize();
    else
        font.height =
            -RoundHalfEven(static_cast<long double>(q.pointSizeF()) * base.pixelsPerInch / 72);
    font.bold = q.bold();
    font.italic = q.italic();
    font.underline = q.underline();
    font.strikeout = q.strikeOut();
    return font;
}

TLabelFontDialog::TLabelFontDialog(const LabelFont& font, QWidget* parent)
    : QDialog(parent), initial_(font) {
    setObjectName(QStringLiteral("FontDialog1"));
    setWindowTitle(TranslateText(QStringLiteral("Schriftart")));
    chooser_ = new QFontDialog(ToQFont(font), this);
    // NoButtons because this dialog brings its own buttons; the non-native chooser is the one that
    // can be embedded as a widget.
    chooser_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Qt::Widget turns the chooser from a top-level window into a child the layout can hold.
    chooser_->setWindowFlags(Qt::Widget);
    // Read back from the chooser, so this is the size as shown, which may be rounded; SelectedFont
    // compares against it.
    shownSize_ = chooser_->currentFont().pointSizeF();

    color_ = new TColorSwatch(this);
    color_->SetBrushColor(font.color);
    color_->onPressed = [this] {
        const QColor chosen =
            QColorDialog::getColor(ToQColor(color_->BrushColor()), this, QString());
        // An invalid colour means the colour dialog was cancelled, so the swatch keeps its colour.
        if (chosen.isValid())
            color_->SetBrushColor(FromQColor(chosen));
    };
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(TranslateText(QStringLiteral("Farbe:")), this));
    colorRow->addWidget(color_);
    colorRow->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chooser_);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

LabelFont TLabelFontDialog::SelectedFont() const {
    const QFont chosen = chooser_->currentFont();
    LabelFont font = FromQFont(chosen, initial_);
    // The dialog shows sizes in whole points; a size left as shown keeps the
    // pixel height it stood for, so confirming changes nothing unasked.
    if (chosen.pixelSize() <= 0 && chosen.pointSizeF() == shownSize_)
        font.height = initial_.height;
    font.color = color_->BrushColor();
    return font;
}
