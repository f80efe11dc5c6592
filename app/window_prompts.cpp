#include "window_prompts.h"

#include <QDialog>
#include <QFileDialog>

bool DialogWindowPrompts::Run(QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

QString DialogWindowPrompts::OpenFileName(QWidget* parent, const QString& filter,
                                          const QString& defaultSuffix) {
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
