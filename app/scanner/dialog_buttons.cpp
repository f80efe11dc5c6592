/*
 * Creates a button box with a confirm button and a cancel button, returns both through the
 * reference parameters, and connects the box to the dialog's accept and reject.
 */
#include "dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* ConfirmButtons(QDialog* dialog, const QString& confirmText,
                                 const QString& confirmName, QPushButton*& confirm,
                                 QPushButton*& cancel) {
    auto* buttons = new QDialogButtonBox(dialog);
    confirm = buttons->addButton(confirmText, QDialogButtonBox::AcceptRole);
    confirm->setObjectName(confirmName);
    // Being the default button, it is the one that Enter triggers.
    confirm->setDefault(true);
    cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
