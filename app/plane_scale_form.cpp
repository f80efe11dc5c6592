/*
 * Builds the dialog for a perspective rectangle's real size: width, height, a free-text unit and
 * whether to show the scale line. Fill puts a PlaneSize into the fields, and Values reads them
 * back in the same order. showEvent focuses the width each time the dialog appears.
 */
#include "plane_scale_form.h"

#include "scanner/dialog_buttons.h"

#include "core/object_name.h"
#include "document/length_units.h"
#include "editor/scale_calibration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDoubleSpinBox* SizeField(QWidget* parent, const char* name) {
    auto* field = Named(new QDoubleSpinBox(parent), name);
    field->setLocale(QLocale::c());
    field->setDecimals(4);
    // The lower bound keeps a size from ever being zero; a value set below it, such as 0, is
    // clamped to 0.0001.
    field->setRange(0.0001, 1e9);
    field->setAlignment(Qt::AlignRight);
    field->setMinimumWidth(140);
    return field;
}

} // namespace

TPlaneScaleForm::TPlaneScaleForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PlaneScaleForm"));
    setWindowTitle(QStringLiteral("Perspektivischer Maßstab"));
    setModal(true);
    Label1 = Named(new QLabel(QStringLiteral("Breite (obere Seite):"), this), "Label1");
    BreiteEd = SizeField(this, "BreiteEd");
    Label2 = Named(new QLabel(QStringLiteral("Höhe (linke Seite):"), this), "Label2");
    HoeheEd = SizeField(this, "HoeheEd");
    Label3 = Named(new QLabel(QStringLiteral("Einheit:"), this), "Label3");
    // Editable, but typed text is not added to the list and is not auto-completed. Values takes
    // currentText, so a unit outside the list still counts.
    EinheitEd = Named(new QComboBox(this), "EinheitEd");
    EinheitEd->setEditable(true);
    EinheitEd->setInsertPolicy(QComboBox::NoInsert);
    EinheitEd->setCompleter(nullptr);
    EinheitEd->addItems(LengthUnitNames());
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Maßstab anzeigen"), this), "CheckBox1");
    // A pixel off at the corners of a small rectangle costs percents far
    // from it: the hint to take a large one.
    Label4 = Named(new QLabel(QStringLiteral("Alle Werte werden in der Ebene dieses Rechtecks "
                                             "gemessen. Die Ecken lassen sich später mit dem "
                                             "Zeiger verschieben. Je größer das Rechteck und je "
                                             "genauer die Ecken, desto genauer die Werte weit "
                                             "außerhalb davon."),
                              this),
                   "Label4");
    Label4->setWordWrap(true);

    auto* fields = new QFormLayout;
    fields->addRow(Label1, BreiteEd);
    fields->addRow(Label2, HoeheEd);
    fields->addRow(Label3, EinheitEd);
    auto* form = new QVBoxLayout(this);
    form->addLayout(fields);
    form->addWidget(CheckBox1);
    form->addWidget(Label4);
    form->addWidget(
        ConfirmButtons(this, QStringLiteral("OK"), QStringLiteral("OkBtn"), OkBtn, CancelBtn));
    setMinimumWidth(360);
}

void TPlaneScaleForm::Fill(const PlaneSize& size) {
    BreiteEd->setValue(size.width);
    HoeheEd->setValue(size.height);
    // setEditText shows the stored unit even when it is not one of the listed names.
    EinheitEd->setEditText(size.unit);
    CheckBox1->setChecked(size.showScaleLine);
}

PlaneSize TPlaneScaleForm::Values() const {
    return {BreiteEd->value(), HoeheEd->value(), EinheitEd->currentText(), CheckBox1->isChecked()};
}

// Focus and selection come after the base show, so typing replaces the whole width straight away.
void TPlaneScaleForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    BreiteEd->setFocus();
    BreiteEd->selectAll();
}
