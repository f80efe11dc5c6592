/*
 * Builds the scan dialog's option fields from the options a ScannerHandle reports and sends each
 * edit straight back to the device. SetDevice stores the device and calls Refresh. Refresh
 * discards the previous fields and builds new ones. Options named in kMainOptions and kAreaOptions
 * go into the main form in table order. The remaining editable, non-advanced options go into the
 * scroll area of the checkable "Weitere Optionen" box, under their group headings. Each field's
 * signal calls Change or Press, which forward to the device and call Refresh again when the device
 * asks for a reload or refuses a value. shown_ records every non-button option that got a field,
 * and Values reads those options back from the device.
 */
#include "scan_form.h"

#include "dialog_buttons.h"

#include "i18n/translateunit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>
#include <span>

namespace {

// Every editor's object name is this prefix plus the option name, and OptionEditor looks fields up
// by that same pattern, so the two must stay in step.
const char* const kEditorPrefix = "ScanOption_";

// An option name paired with the German label shown for it; the label goes through TranslateText
// only when its row is added.
struct MainOption {
    const char* name;
    const char* label;
};

// The main options in the order the dialog shows them.
constexpr MainOption kMainOptions[] = {
    {"source", "Vorlage:"},
    {"mode", "Modus:"},
    {"depth", "Farbtiefe:"},
    {"resolution", "Auflösung:"},
    {"x-resolution", "Auflösung waagerecht:"},
    {"y-resolution", "Auflösung senkrecht:"},
};
// The scan-area coordinates go into their own "Scanbereich" group box instead of the main form.
constexpr MainOption kAreaOptions[] = {
    {"tl-x", "Links:"},
    {"tl-y", "Oben:"},
    {"br-x", "Rechts:"},
    {"br-y", "Unten:"},
};

// German names of the values devices commonly offer; others are shown as the
// device names them.
QString ShownValue(const QString& value) {
    // Matching is exact and case-sensitive, so a device value such as "color" is not found here
    // and is shown unchanged.
    static const std::pair<const char*, const char*> names[] = {
        {"Color", "Farbe"},
        {"Gray", "Graustufen"},
        {"Lineart", "Strichzeichnung"},
        {"Halftone", "Raster"},
        {"Flatbed", "Flachbett"},
        {"ADF", "Automatischer Einzug"},
        {"Automatic Document Feeder", "Automatischer Einzug"},
        {"Transparency Adapter", "Durchlichtaufsatz"},
    };
    for (const auto& [device, shown] : names)
        if (value == QLatin1String(device))
            return TranslateText(QString::fromUtf8(shown));
    return value;
}

// The suffix is appended to spin boxes and to number combo items; OptionUnit::None gives an empty
// string, so the number stands alone.
QString UnitSuffix(OptionUnit unit) {
    switch (unit) {
    case OptionUnit::Pixel:
        return QStringLiteral(" Pixel");
    case OptionUnit::Bit:
        return QStringLiteral(" Bit");
    case OptionUnit::Millimetre:
        return QStringLiteral(" mm");
    case OptionUnit::Dpi:
        return QStringLiteral(" dpi");
    case OptionUnit::Percent:
        return QStringLiteral(" %");
    case OptionUnit::Microsecond:
        return QStringLiteral(" µs");
    case OptionUnit::None:
        break;
    }
    return QString();
}

// Both tables are kept in one list so that Refresh and MainLabel walk them in the same order;
// Refresh tells them apart by comparing list.data() with kMainOptions.
const std::span<const MainOption> kOptionLists[] = {kMainOptions, kAreaOptions};

// Returns the table label for an option name, or nullptr. Refresh uses a non-null result only to
// keep main and area options out of the further options.
const char* MainLabel(const QString& name) {
    for (const std::span<const MainOption> list : kOptionLists)
        for (const MainOption& option : list)
            if (name == QLatin1String(option.name))
                return option.label;
    return nullptr;
}

// Options a user sets in the dialog: active, of one value, and a value, not a
// heading.
bool Editable(const ScanOption& option) {
    // Groups are headings that Refresh handles separately. SingleValue is required because each
    // editor holds exactly one value.
    return option.active && option.type != OptionType::Group && option.SingleValue() &&
           !option.name.isEmpty();
}

// Yields 0.0 when the value holds no double. A spin box then starts at 0, and a number combo shows
// no selection unless 0 is one of its items.
double NumberValue(const OptionValue& value) {
    const double* number = std::get_if<double>(&value);
    return number ? *number : 0.0;
}

} // namespace

// Builds the fixed frame of the dialog: the caption label, the bodyLayout_ slot that Refresh
// fills, the checkable box whose scroll area stays hidden until it is checked, and the buttons
// from ConfirmButtons, which receives ScanBtn and CancelBtn.
TScanForm::TScanForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ScanForm"));
    setWindowTitle(QStringLiteral("Scannen"));
    setModal(true);
    ScannerLabel = new QLabel(this);
    ScannerLabel->setObjectName(QStringLiteral("ScannerLabel"));
    QDialogButtonBox* buttons = ConfirmButtons(this, QStringLiteral("Scannen"),
                                               QStringLiteral("ScanBtn"), ScanBtn, CancelBtn);

    MoreOptionsBox = new QGroupBox(QStringLiteral("Weitere Optionen"), this);
    MoreOptionsBox->setObjectName(QStringLiteral("MoreOptionsBox"));
    MoreOptionsBox->setCheckable(true);
    MoreOptionsBox->setChecked(false);
    moreArea_ = new QScrollArea(MoreOptionsBox);
    moreArea_->setObjectName(QStringLiteral("MoreOptionsArea"));
    moreArea_->setWidgetResizable(true);
    moreArea_->setFrameShape(QFrame::NoFrame);
    moreArea_->setMinimumHeight(220);
    moreArea_->setVisible(false);
    auto* moreLayout = new QVBoxLayout(MoreOptionsBox);
    moreLayout->addWidget(moreArea_);
    // Checking or unchecking the box shows or hides the scroll area, and adjustSize resizes the
    // dialog to fit.
    connect(MoreOptionsBox, &QGroupBox::toggled, this, [this](bool on) {
        moreArea_->setVisible(on);
        adjustSize();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ScannerLabel);
    bodyLayout_ = new QVBoxLayout;
    layout->addLayout(bodyLayout_);
    layout->addWidget(MoreOptionsBox);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

// The fields are rebuilt at once. With a null device, Values returns nothing and Change ignores
// edits.
void TScanForm::SetDevice(ScannerHandle* device, const QString& caption) {
    device_ = device;
    ScannerLabel->setText(caption);
    Refresh();
}

// findChild searches all descendants, so one lookup covers the main form, the area box and the
// scroll area.
QWidget* TScanForm::OptionEditor(const QString& name) const {
    return findChild<QWidget*>(QLatin1String(kEditorPrefix) + name);
}

void TScanForm::Refresh() {
    // The fields being replaced may be the ones whose signal led here: they go
    // once that signal is over.
    if (body_) {
        // Hiding and detaching remove the old fields from view and from findChild at once; the
        // actual deletion waits until control returns to the event loop.
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    // The scroll area's previous content is taken out and deleted the same deferred way, then
    // replaced below by a fresh widget.
    if (QWidget* more = moreArea_->takeWidget())
        more->deleteLater();
    // shown_ is rebuilt together with the fields, so Values covers exactly what is displayed.
    shown_.clear();
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("MainOptions"));
    auto* mainForm = new QFormLayout(body_);
    mainForm->setContentsMargins(0, 0, 0, 0);
    // Made anew for every device, so their texts go through the lookup here.
    auto* area = new QGroupBox(TranslateText(QStringLiteral("Scanbereich")), body_);
    area->setObjectName(QStringLiteral("ScanAreaBox"));
    auto* areaForm = new QFormLayout(area);
    // This widget is created without a parent; setWidget below hands it to the scroll area.
    auto* more = new QWidget;
    more->setObjectName(QStringLiteral("MoreOptions"));
    auto* moreForm = new QFormLayout(more);
    bodyLayout_->addWidget(body_);
    moreArea_->setWidget(more);
    // With no device the empty forms stay in place, and MoreOptionsBox keeps whatever visibility
    // the last rebuild gave it.
    if (!device_)
        return;

    // Every field below is built from this one snapshot, so a device change caused during the
    // rebuild appears only on the next Refresh.
    const std::vector<ScanOption> options = device_->Options();
    // Creates one editor for an option, chosen by type and constraint in this order: button, bool,
    // string list, free string, number list, integer, and otherwise fractional. A non-button
    // option whose current value cannot be read is skipped entirely, so it gets no row and is not
    // added to shown_.
    auto add = [&](const ScanOption& option, QFormLayout* form, const QString& label) {
        OptionValue value;
        if (option.type != OptionType::Button && device_->Value(option, value) != ScanStatus::Good)
            return;
        QWidget* editor = nullptr;
        const QString suffix = UnitSuffix(option.unit);
        if (option.type == OptionType::Button) {
            auto* button = new QPushButton(option.title);
            // option is captured by value, so the lambda stays valid after a later Refresh
            // replaces the options and shown_.
            connect(button, &QPushButton::clicked, this, [this, option] { Press(option); });
            editor = button;
        } else if (option.type == OptionType::Bool) {
            auto* check = new QCheckBox;
            // A value that is not a bool leaves the box unchecked. The state is set before
            // connecting, so it is not echoed back through Change.
            check->setChecked(std::get_if<bool>(&value) && std::get<bool>(value));
            connect(check, &QCheckBox::toggled, this,
                    [this, option](bool on) { Change(option, on); });
            editor = check;
        } else if (option.type == OptionType::String &&
                   option.constraint == ScanOption::Constraint::Strings) {
            auto* combo = new QComboBox;
            for (const QString& item : option.strings)
                combo->addItem(ShownValue(item), item);
            const QString* current = std::get_if<QString>(&value);
            // Index -1 leaves the combo blank when the value is missing or not among the listed
            // strings.
            combo->setCurrentIndex(current ? combo->findData(*current) : -1);
            // activated fires only on a user choice, not on setCurrentIndex, so filling the combo
            // sends nothing to the device.
            connect(combo, &QComboBox::activated, this, [this, option, combo](int index) {
                Change(option, combo->itemData(index).toString());
            });
            editor = combo;
        } else if (option.type == OptionType::String) {
            auto* line =
                new QLineEdit(std::get_if<QString>(&value) ? std::get<QString>(value) : QString());
            // editingFinished sends the text once, on Enter or when focus leaves, rather than at
            // each keystroke.
            connect(line, &QLineEdit::editingFinished, this,
                    [this, option, line] { Change(option, line->text()); });
            editor = line;
        } else if (option.constraint == ScanOption::Constraint::Numbers) {
            auto* combo = new QComboBox;
            for (double number : option.numbers)
                combo->addItem(QString::number(number) + suffix, number);
            combo->setCurrentIndex(combo->findData(NumberValue(value)));
            connect(combo, &QComboBox::activated, this, [this, option, combo](int index) {
                Change(option, combo->itemData(index).toDouble());
            });
            editor = combo;
        } else if (option.type == OptionType::Int) {
            auto* spin = new QSpinBox;
            // Without keyboard tracking, valueChanged fires when typing ends rather than for each
            // digit, so the device sees one value per edit.
            spin->setKeyboardTracking(false);
            const bool ranged = option.constraint == ScanOption::Constraint::Range;
            // Unconstrained integers get the full int range. Range limits are truncated toward
            // zero by int(), so a maximum of 215.9 becomes 215.
            spin->setRange(ranged ? int(option.minimum) : std::numeric_limits<int>::min(),
                           ranged ? int(option.maximum) : std::numeric_limits<int>::max());
            // A quantum below 1, such as 0, falls back to a step of 1.
            spin->setSingleStep(option.quantum >= 1 ? int(option.quantum) : 1);
            spin->setSuffix(suffix);
            // The value is set before the connection is made, so the initial value is not sent
            // back to the device.
            spin->setValue(int(NumberValue(value)));
            connect(spin, &QSpinBox::valueChanged, this,
                    [this, option](int number) { Change(option, double(number)); });
            editor = spin;
        } else {
            auto* spin = new QDoubleSpinBox;
            spin->setKeyboardTracking(false);
            const bool ranged = option.constraint == ScanOption::Constraint::Range;
            // Decimals come before the range and the value because the spin box rounds both to its
            // decimals.
            spin->setDecimals(2);
            // Without a range, values are limited to -32768 through 32767, and setValue clamps a
            // device value outside the limits.
            spin->setRange(ranged ? option.minimum : -32768.0, ranged ? option.maximum : 32767.0);
            spin->setSingleStep(option.quantum > 0 ? option.quantum : 1.0);
            spin->setSuffix(suffix);
            spin->setValue(NumberValue(value));
            connect(spin, &QDoubleSpinBox::valueChanged, this,
                    [this, option](double number) { Change(option, number); });
            editor = spin;
        }
        // OptionEditor finds this field by the name given here.
        editor->setObjectName(QLatin1String(kEditorPrefix) + option.name);
        // Options that cannot be set still get a field, only disabled; Values leaves them out.
        editor->setEnabled(option.settable);
        editor->setToolTip(option.description);
        // A button fills the whole row, and its title is on the button itself.
        if (option.type == OptionType::Button)
            form->addRow(QString(), editor);
        else
            form->addRow(label, editor);
        // Buttons hold no value, so they stay out of shown_ and therefore out of Values.
        if (option.type != OptionType::Button)
            shown_.push_back(option);
    };

    // The outer loops follow the tables, not the device, so main fields appear in table order. A
    // name the device lacks, or one that is not editable, simply gives no row.
    for (const std::span<const MainOption> list : kOptionLists) {
        for (const MainOption& main : list) {
            for (const ScanOption& option : options)
                if (Editable(option) && option.name == QLatin1String(main.name))
                    add(option, list.data() == kMainOptions ? mainForm : areaForm,
                        TranslateText(QString::fromUtf8(main.label)));
        }
    }
    // The area box is added only when at least one coordinate got a row; otherwise it is deleted
    // with its empty form.
    if (areaForm->rowCount() > 0)
        mainForm->addRow(area);
    else
        delete area;

    // The device's other options, under their own headings; those it marks as
    // advanced are left to the device's defaults.
    QString heading;
    // heading keeps the latest group title until an option is actually added, so a group whose
    // options are all skipped leaves no heading behind.
    for (const ScanOption& option : options) {
        if (option.type == OptionType::Group) {
            heading = option.title;
            continue;
        }
        // MainLabel keeps options already placed in the main form or the area box from appearing a
        // second time.
        if (!Editable(option) || option.advanced || MainLabel(option.name))
            continue;
        if (!heading.isEmpty()) {
            // The device-supplied title is escaped because the label renders it as rich text.
            auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(heading.toHtmlEscaped()));
            moreForm->addRow(title);
            heading.clear();
        }
        // Buttons get an empty label. Other options use the device's title with a colon,
        // untranslated.
        add(option, moreForm,
            option.type == OptionType::Button ? QString() : option.title + QLatin1Char(':'));
    }
    // The box is hidden when no further option got a row.
    MoreOptionsBox->setVisible(moreForm->rowCount() > 0);
}

// Reads each value again from the device rather than from the fields. Options that cannot be set,
// or whose read fails, are left out. The order is that of shown_: table order for main and area
// options, then the device's order for the rest.
std::vector<std::pair<QString, OptionValue>> TScanForm::Values() const {
    std::vector<std::pair<QString, OptionValue>> values;
    if (!device_)
        return values;
    for (const ScanOption& option : shown_) {
        OptionValue value;
        if (option.settable && device_->Value(option, value) == ScanStatus::Good)
            values.emplace_back(option.name, value);
    }
    return values;
}

// Refresh can run here from inside the field's own signal, which is why Refresh defers deleting
// the old fields.
void TScanForm::Change(const ScanOption& option, const OptionValue& value) {
    if (!device_)
        return;
    bool reload = false;
    const ScanStatus status = device_->SetValue(option, value, &reload);
    // A refused value goes back to what the device has.
    if (reload || status != ScanStatus::Good)
        Refresh();
}

// Unlike Change, a failed press triggers no Refresh; only a successful press that asks for a
// reload rebuilds the fields.
void TScanForm::Press(const ScanOption& option) {
    bool reload = false;
    if (device_ && device_->Press(option, &reload) == ScanStatus::Good && reload)
        Refresh();
}
