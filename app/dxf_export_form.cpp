/*
 * Builds the modal DXF export dialog: a row with a label, the spin box for parts per curve and a
 * second label, then an OK button that accepts. DivideEd is public so its value can be read once
 * the dialog returns.
 */
#include "dxf_export_form.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TDXFExportForm::TDXFExportForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DXFExportForm"));
    setWindowTitle(QStringLiteral("DXF Export"));
    setModal(true);

    auto* label1 = new QLabel(QStringLiteral("Splines teilen in:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    DivideEd = new QSpinBox(this);
    DivideEd->setObjectName(QStringLiteral("DivideEd"));
    // With the C locale the number looks the same whatever language the interface uses.
    DivideEd->setLocale(QLocale::c());
    DivideEd->setRange(1, 20);
    // Values outside 1 to 20 are clamped by the spin box, so the export never sees zero parts.
    DivideEd->setValue(4);
    label1->setBuddy(DivideEd);
    auto* label2 = new QLabel(QStringLiteral("Kreisbögen/Linien"), this);
    label2->setObjectName(QStringLiteral("Label2"));

    auto* row = new QHBoxLayout;
    row->addWidget(label1);
    row->addWidget(DivideEd);
    row->addWidget(label2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtn1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Fixed after the layout is complete, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}
