#pragma once

#include "render/drawing_settings.h"

#include <QDialog>

class QFontDialog;
class TColorSwatch;

// The label font dialog: face, size and style from Qt's font chooser, plus the
// colour of the text, which belongs to the label font here.
class TLabelFontDialog : public QDialog {
public:
    TLabelFontDialog(const LabelFont& font, QWidget* parent = nullptr);

    LabelFont SelectedFont() const;

private:
    QFontDialog* chooser_;
    TColorSwatch* color_;
    LabelFont initial_;
    qreal shownSize_ = 0; // the size the chooser showed for initial_
};

// Conversions between the label font and Qt's font (pixel heights at the
// font's pixels per inch).
QFont ToQFont(const LabelFont& font);
LabelFont FromQFont(const QFont& font, const LabelFont& base);
