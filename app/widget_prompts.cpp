/*
 * Maps the prompt interface's icon and button choices onto a QMessageBox run modally, and maps the
 * pressed button back to an answer.
 */
#include "widget_prompts.h"

#include <QApplication>
#include <QMessageBox>

MessageAnswer WidgetPrompts::ShowMessage(const QString& text, const QString& caption,
                                         MessageIcon icon, MessageButtons buttons) {
    // Parented to the active window so the box sits over it; with no active window, the box is
    // top-level.
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    // An empty caption leaves the title to the program name, as the system would.
    box.setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
    switch (icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Ok has no case of its own and falls to the default, which answers Ok for an Ok-only box; any
    // other unlisted result, such as a Yes/No box closed without a choice, answers Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
}
