/*
 * Builds two small modal input dialogs: one asks for a text label, the other for an angle in
 * degrees. Each constructor creates named widgets, stacks them vertically with the shared OK
 * button last, and fixes the dialog at its size hint. When shown, each dialog puts the focus on
 * its input field so the user can type at once.
 */
#include "label_dialogs.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives a button box holding only OK, named "BitBtn1" and made the default so Enter confirms. Only
// its accepted signal is connected, so the dialog has no cancel button and closing the window is
// the only other way out.
QDialogButtonBox* OkButton(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtn1"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return buttons;
}

} // namespace

TBezeichnungForm::TBezeichnungForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BezeichnungForm"));
    setWindowTitle(QStringLiteral("Bezeichnung eingeben"));
    setModal(true);
    auto* label = new QLabel(QStringLiteral("Bezeichnung eingeben:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(Edit1);
    layout->addWidget(OkButton(this));
    // Fixed at the size the layout asks for, so the user cannot resize the dialog.
    setFixedSize(sizeHint());
}

void TBezeichnungForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit1->setFocus();
}

TNeigungForm::TNeigungForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NeigungForm"));
    setWindowTitle(QStringLiteral("Neigungswinkel eingeben"));
    setModal(true);
    auto* label = new QLabel(QStringLiteral("Neigungswinkel eingeben:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    neiged = new QDoubleSpinBox(this);
    neiged->setObjectName(QStringLiteral("neiged"));
    // The C locale makes the field read and show "." as the decimal point, whatever the system
    // settings are.
    neiged->setLocale(QLocale::c());
    neiged->setDecimals(4);
    // Allows a full turn either way with four decimals, for example -12.5000 or 359.9999.
    neiged->setRange(-360, 360);
    neiged->setAlignment(Qt::AlignRight);
    auto* unit = new QLabel(QStringLiteral("°"), this);
    unit->setObjectName(QStringLiteral("Label2"));
    auto* row = new QHBoxLayout;
    row->addWidget(neiged, 1);
    row->addWidget(unit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(OkButton(this));
    setFixedSize(sizeHint());
}

void TNeigungForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    neiged->setFocus();
    // Selecting the whole value lets a typed number replace the shown one instead of being added
    // to it.
    neiged->selectAll();
}
