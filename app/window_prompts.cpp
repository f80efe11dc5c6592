/*
 * Runs dialogs modally and asks for file names through one QFileDialog helper shared by opening
 * and saving, which differ only in accept mode and file mode. An empty string means the user gave
 * no file.
 */
#include "window_prompts.h"

#include <QDialog>
#include <QFileDialog>

namespace {

QString AskFileName(QWidget* parent, const FileQuestion& question, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, QString(), question.startAt, question.filter);
    dialog.setObjectName(question.dialogName);
    dialog.setAcceptMode(mode);
    // Saving asks before it replaces a file, which is the dialog's default.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The suffix is added only when the name typed has none.
    dialog.setDefaultSuffix(question.defaultSuffix);
    // An accepted dialog with no selection also yields an empty name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

bool DialogWindowPrompts::Run(QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

QString DialogWindowPrompts::OpenFileName(QWidget* parent, const FileQuestion& question) {
    return AskFileName(parent, question, QFileDialog::AcceptOpen);
}

QString DialogWindowPrompts::SaveFileName(QWidget* parent, const FileQuestion& question) {
    return AskFileName(parent, question, QFileDialog::AcceptSave);
}
