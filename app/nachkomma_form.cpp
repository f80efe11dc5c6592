/*
 * Builds the decimals dialog: two integer fields in a form above a single OK button, at a fixed
 * size. The fields start at 2 and 4.
 */
#include "nachkomma_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

QSpinBox* UnboundedSpin(QWidget* parent, const char* name, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setLocale(QLocale::c());
    // The full int range with the C locale, so the field imposes no limit of its own.
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    spin->setValue(value);
    return spin;
}

} // namespace

TNachkommaForm::TNachkommaForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NachkommaForm"));
    setWindowTitle(QStringLiteral("Nachkommastellen"));
    setModal(true);

    NachEd = UnboundedSpin(this, "NachEd", 2);
    Nach2Ed = UnboundedSpin(this, "Nach2Ed", 4);
    auto* label2 = new QLabel(QStringLiteral("Nachkommastellen für Strecken:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto* label1 = new QLabel(QStringLiteral("Nachkommastellen für alles andere:"), this);
    label1->setObjectName(QStringLiteral("Label1"));

    auto* form = new QFormLayout;
    form->addRow(label2, NachEd);
    form->addRow(label1, Nach2Ed);

    // Only OK is offered; closing the dialog any other way rejects it through QDialog's usual
    // handling.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtn1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Fixed to the size the finished layout asks for, so it cannot be resized.
    setFixedSize(sizeHint());
}
