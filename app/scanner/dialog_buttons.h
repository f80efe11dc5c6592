#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QPushButton;

// The buttons of the scanner dialogs: the confirming one (the default) and
// "Abbrechen", named and wired to accept and reject.
QDialogButtonBox* ConfirmButtons(QDialog* dialog, const QString& confirmText,
                                 const QString& confirmName, QPushButton*& confirm,
                                 QPushButton*& cancel);
