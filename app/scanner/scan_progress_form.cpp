/*
 * Non-modal progress dialog for a running scan. Begin resets it to a busy bar, Show is called
 * repeatedly with the line counts, and the cancel button, Escape and the close box all lead into
 * CancelClick. The cancel button's enabled state doubles as the "stopping" flag: once it is
 * disabled, Show stops overwriting the label and further cancels are ignored, until Begin enables
 * it again.
 */
#include "scan_progress_form.h"

#include "i18n/translateunit.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TScanProgressForm::TScanProgressForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ScanProgressForm"));
    setWindowTitle(QStringLiteral("Scannen"));
    setModal(false);
    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    ProgressLabel->setMinimumWidth(300);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressLabel);
    layout->addWidget(ProgressBar);
    layout->addWidget(CancelBtn, 0, Qt::AlignRight);
}

void TScanProgressForm::Begin() {
    CancelBtn->setEnabled(true);
    ProgressLabel->setText(TranslateText(QStringLiteral("Der Scanner wird gestartet …")));
    // A range of 0 to 0 turns the bar into an indeterminate busy indicator until a frame's line
    // count is known.
    ProgressBar->setRange(0, 0);
}

void TScanProgressForm::Show(std::int64_t lines, std::int32_t expected) {
    if (!CancelBtn->isEnabled())
        return; // keeps saying that it is stopping
    if (expected > 0) {
        ProgressLabel->setText(
            QStringLiteral("Gelesene Zeilen: %1 von %2").arg(lines).arg(expected));
        ProgressBar->setRange(0, expected);
        // Clamped so that a device delivering more lines than it announced shows a full bar: 1210
        // lines of 1200 sets the value to 1200.
        ProgressBar->setValue(int(std::min<std::int64_t>(lines, expected)));
    } else {
        ProgressLabel->setText(TranslateText(QStringLiteral("Gelesene Zeilen: %1")).arg(lines));
        ProgressBar->setRange(0, 0);
    }
}

void TScanProgressForm::reject() {
    CancelClick(); // Escape and the close box cancel; the scan's end closes the window
}

void TScanProgressForm::CancelClick() {
    if (!CancelBtn->isEnabled())
        return;
    // Disabling first sends a second click or Escape back through the early return above, so
    // onCancel fires once per scan.
    CancelBtn->setEnabled(false);
    ProgressLabel->setText(TranslateText(QStringLiteral("Der Scanvorgang wird abgebrochen …")));
    if (onCancel)
        onCancel();
}
