/*
 * Modal list of the scanners found, shown in three columns with the device name in the third,
 * which is what SelectedName reads back. SetDevices rebuilds the list and preselects the
 * remembered device, or the first row; OK is enabled only while a row is current, and a
 * double-click accepts.
 */
#include "scanner_select_form.h"

#include "dialog_buttons.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TScannerSelectForm::TScannerSelectForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ScannerSelectForm"));
    setWindowTitle(QStringLiteral("Scanner wählen"));
    setModal(true);
    auto* label = new QLabel(QStringLiteral("Verfügbare Scanner:"), this);
    label->setObjectName(QStringLiteral("ScannerListLabel"));
    ScannerList = new QTreeWidget(this);
    ScannerList->setObjectName(QStringLiteral("ScannerList"));
    ScannerList->setRootIsDecorated(false);
    ScannerList->setAllColumnsShowFocus(true);
    ScannerList->setHeaderLabels(
        {QStringLiteral("Hersteller"), QStringLiteral("Modell"), QStringLiteral("Name")});
    ScannerList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ScannerList->setMinimumSize(460, 160);
    label->setBuddy(ScannerList);

    QDialogButtonBox* buttons =
        ConfirmButtons(this, QStringLiteral("OK"), QStringLiteral("OkBtn"), OkBtn, CancelBtn);
    connect(ScannerList, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    // Keeps OK disabled whenever no row is current.
    connect(ScannerList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OkBtn->setEnabled(current != nullptr); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(ScannerList, 1);
    layout->addWidget(buttons);
}

void TScannerSelectForm::SetDevices(const std::vector<ScannerDevice>& devices,
                                    const QString& chosen) {
    ScannerList->clear();
    QTreeWidgetItem* first = nullptr;
    QTreeWidgetItem* match = nullptr;
    for (const ScannerDevice& device : devices) {
        auto* item = new QTreeWidgetItem(ScannerList, {device.vendor, device.model, device.name});
        item->setToolTip(2, device.type);
        if (!first)
            first = item;
        // When several rows carry the chosen name, the last one is selected.
        if (device.name == chosen)
            match = item;
    }
    ScannerList->setCurrentItem(match ? match : first);
    // An empty device list leaves no current row, so OK starts disabled.
    OkBtn->setEnabled(ScannerList->currentItem() != nullptr);
}

QString TScannerSelectForm::SelectedName() const {
    const QTreeWidgetItem* item = ScannerList->currentItem();
    // Column 2 holds device.name, as filled in by SetDevices.
    return item ? item->text(2) : QString();
}
