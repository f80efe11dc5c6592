/*
 * Builds the scale dialog and moves values between its fields and the calibration types. Fill puts
 * a Scale into the fields and Values reads them back, while SetNamedScales and NamedScales
 * exchange the stored rows as NamedScale texts. Storing appends a row formatted by MakeNamedScale.
 * Recalling parses the selected row with RecallNamedScale and overwrites only the fields whose
 * text parsed. Both recall and delete go through SelectedRowOrComplain, which shows message 29
 * when no row is selected.
 */
#include "massstab_form.h"

#include "shown_number_edit.h"

#include "core/object_name.h"
#include "core/prompts.h"
#include "i18n/message_catalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The starting client size in pixels; the constructor centres the window on its screen at this
// size.
constexpr int ClientWidth = 418;
constexpr int ClientHeight = 409;
constexpr int InitialDecimals = 4;

// The column order of the list. NewRow and RowTexts both follow it, so a NamedScale passes through
// a row and comes back unchanged.
enum Column { NameColumn, PixelColumn, WertColumn, EinheitColumn };

QTreeWidgetItem* NewRow(const NamedScale& scale) {
    return new QTreeWidgetItem(QStringList{scale.name, scale.pixel, scale.wert, scale.einheit});
}

NamedScale RowTexts(const QTreeWidgetItem& row) {
    return {row.text(NameColumn), row.text(PixelColumn), row.text(WertColumn),
            row.text(EinheitColumn)};
}

} // namespace

TmassstabForm::TmassstabForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("massstabForm"));
    setWindowTitle(QStringLiteral("Maßstab"));
    CreateComponents();
    LayOut();
    Connect();
    // Called once directly because KommaEd got its value in CreateComponents before Connect ran,
    // when no signal was connected yet. This gives both number fields the initial 4 decimals.
    KommaEdChange();

    resize(ClientWidth, ClientHeight);
    // screen() can be null before the window is on a screen; in that case the position is left as
    // it is.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

void TmassstabForm::CreateComponents() {
    Label1 = Named(new QLabel(QStringLiteral("Pixel"), this), "Label1");
    PixelEd = Named(new TShownNumberEdit(this), "PixelEd");
    Label2 = Named(new QLabel(QStringLiteral("Entsprechen:"), this), "Label2");
    entsprichted = Named(new TShownNumberEdit(this), "entsprichted");

    EinheitEd = Named(new QComboBox(this), "EinheitEd");
    EinheitEd->setEditable(true);
    // Units the user types are not added to the drop-down list.
    EinheitEd->setInsertPolicy(QComboBox::NoInsert);
    // The unit is free text: typing "m" must give "m", not the completion "mm".
    EinheitEd->setCompleter(nullptr);
    EinheitEd->addItems(OfferedUnits());
    // "mm" is only the starting text; Fill replaces it with the scale's unit.
    EinheitEd->setEditText(QStringLiteral("mm"));

    CheckBox1 = Named(new QCheckBox(QStringLiteral("Maßstab anzeigen"), this), "CheckBox1");
    BitBtn1 = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    BitBtn1->setDefault(true);

    Label3 = Named(new QLabel(QStringLiteral("Name zum Speichern des Maßstabs:"), this), "Label3");
    NameEd = Named(new QLineEdit(this), "NameEd");
    BitBtn2 = Named(new QPushButton(QStringLiteral("Maßstab speichern"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("Maßstab zurückholen"), this), "BitBtn3");
    BitBtn4 = Named(new QPushButton(QStringLiteral("Löschen"), this), "BitBtn4");

    ListView1 = Named(new QTreeWidget(this), "ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With single selection, SelectedRowOrComplain's first selected item is the only one.
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Pixel"),
                                QStringLiteral("Wert"), QStringLiteral("Einheit")});
    // The columns keep fixed widths of 100, 100, 100 and 90 instead of the last column filling the
    // rest.
    ListView1->header()->setStretchLastSection(false);
    ListView1->setColumnWidth(NameColumn, 100);
    ListView1->setColumnWidth(PixelColumn, 100);
    ListView1->setColumnWidth(WertColumn, 100);
    ListView1->setColumnWidth(EinheitColumn, 90);

    Label4 = Named(new QLabel(QStringLiteral("Anzahl der Nachkommastellen:"), this), "Label4");
    KommaEd = Named(new QSpinBox(this), "KommaEd");
    KommaEd->setLocale(QLocale::c());
    KommaEd->setRange(0, 20);
    KommaEd->setValue(InitialDecimals);
}

void TmassstabForm::LayOut() {
    auto* numbers = new QGridLayout;
    numbers->addWidget(Label1, 0, 0);
    numbers->addWidget(PixelEd, 0, 1);
    numbers->addWidget(Label2, 1, 0);
    numbers->addWidget(entsprichted, 1, 1);
    numbers->addWidget(EinheitEd, 1, 2);
    numbers->addWidget(CheckBox1, 2, 0, 1, 3);
    numbers->addWidget(Label4, 3, 0);
    numbers->addWidget(KommaEd, 3, 1);

    auto* store = new QHBoxLayout;
    store->addWidget(NameEd, 1);
    store->addWidget(BitBtn2);

    auto* recall = new QHBoxLayout;
    recall->addWidget(BitBtn3);
    recall->addWidget(BitBtn4);
    recall->addStretch(1);

    auto* close = new QHBoxLayout;
    close->addWidget(BitBtn1);
    close->addStretch(1);

    auto* form = new QVBoxLayout(this);
    form->addLayout(numbers);
    form->addWidget(Label3);
    form->addLayout(store);
    form->addWidget(ListView1, 1);
    form->addLayout(recall);
    form->addLayout(close);
}

void TmassstabForm::Connect() {
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(KommaEd, &QSpinBox::valueChanged, this, [this] { KommaEdChange(); });
}

void TmassstabForm::SetNamedScales(const std::vector<NamedScale>& scales) {
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(scales.size()));
    for (const NamedScale& scale : scales)
        rows.append(NewRow(scale));
    // Repaints are turned off while the old rows are cleared and the new batch is added, so the
    // list is drawn once.
    ListView1->setUpdatesEnabled(false);
    ListView1->clear();
    ListView1->addTopLevelItems(rows);
    ListView1->setUpdatesEnabled(true);
}

std::vector<NamedScale> TmassstabForm::NamedScales() const {
    std::vector<NamedScale> scales;
    const int count = ListView1->topLevelItemCount();
    scales.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        scales.push_back(RowTexts(*ListView1->topLevelItem(i)));
    return scales;
}

// The numbers appear with the decimals currently set; the check box only shows the state and does
// not change the scale line.
void TmassstabForm::Fill(const Scale& scale, bool showScaleLine) {
    PixelEd->setValue(scale.mas1);
    entsprichted->setValue(scale.mas2);
    EinheitEd->setEditText(scale.einh);
    CheckBox1->setChecked(showScaleLine);
}

void TmassstabForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    entsprichted->setFocus();
    entsprichted->selectAll();
}

// Gives the numbers as the fields hold them; ApplyScaleValues later turns a zero into 1.
ScaleDialogValues TmassstabForm::Values() const {
    return {PixelEd->value(), entsprichted->value(), EinheitEd->currentText(),
            CheckBox1->isChecked()};
}

// Appends at the end without checking the name: an empty name is allowed, and storing the same
// name twice gives two rows.
void TmassstabForm::BitBtn2Click() {
    ListView1->addTopLevelItem(NewRow(MakeNamedScale(
        NameEd->text(), PixelEd->value(), entsprichted->value(), EinheitEd->currentText())));
}

void TmassstabForm::BitBtn3Click() {
    const QTreeWidgetItem* row = SelectedRowOrComplain();
    if (!row)
        return;
    // RecallNamedScale stops at the first number it cannot read. A row with pixel "abc" sets only
    // the name. A row with pixel "10" and value "x" sets the name and the pixels but leaves the
    // value and the unit as they are.
    const RecalledScale recalled = RecallNamedScale(RowTexts(*row));
    NameEd->setText(recalled.name);
    if (recalled.pixel)
        PixelEd->setValue(*recalled.pixel);
    if (recalled.wert)
        entsprichted->setValue(*recalled.wert);
    if (recalled.einheit)
        EinheitEd->setEditText(*recalled.einheit);
}

void TmassstabForm::BitBtn4Click() {
    QTreeWidgetItem* row = SelectedRowOrComplain();
    if (!row)
        return;
    // Deleting a QTreeWidgetItem also takes it out of its tree.
    delete row;
    // As after any deletion, no row is selected: a second "Löschen" must not
    // silently take the neighbour.
    ListView1->clearSelection();
}

void TmassstabForm::KommaEdChange() {
    // Both fields always show the same number of decimals, taken from the spin box (0 to 20).
    PixelEd->setDecimals(KommaEd->value());
    entsprichted->setDecimals(KommaEd->value());
}

QTreeWidgetItem* TmassstabForm::SelectedRowOrComplain() {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (!selected.isEmpty())
        return selected.first();
    // Error icon with only OK; the caller then does nothing.
    CurrentPrompts().ShowMessage(GetMessageText(29), QString(), MessageIcon::Error,
                                 MessageButtons::Ok);
    return nullptr;
}
