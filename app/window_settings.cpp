/*
 * Binds one window to its group in the settings store. An event filter restores the stored values
 * and placement when the window is shown, and saves them when it is hidden. The destructor saves
 * once more if a restore was not yet followed by a save. Each binding is a pair of callbacks over
 * GroupValues: Restore applies the placement and then runs the restorers in the order they were
 * added, while Save writes the placement (only once the window was shown), then every saver, then
 * commits. A static map from window to binder lets other code find a window's binder through Of.
 */
#include "window_settings.h"

#include "window_placement.h"

#include <QAbstractButton>
#include <QAction>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>

namespace {

// A single map for the whole program, keyed by window address; a later binder for the same window
// replaces the earlier one's entry.
QHash<const QWidget*, WindowSettings*>& Binders() {
    static QHash<const QWidget*, WindowSettings*> binders;
    return binders;
}

// The stored name follows the control's objectName, so renaming a control leaves its stored value
// behind under the old name.
QString ValueName(const QObject* control, const char* property) {
    return PropertyValueName(control->objectName(), QString::fromLatin1(property));
}

// The usable area of every attached screen, handed with the primary screen's area to
// PlacedOnScreens so a restored rectangle lands on a screen that exists now.
std::vector<QRect> AvailableScreens() {
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    return screens;
}

} // namespace

std::optional<int> GroupValues::IntegerIn(const QString& name, int minimum, int maximum) const {
    // Reads the 64-bit value first, so a stored 5000000000 fails the range test instead of
    // wrapping when narrowed to int.
    const auto value = Integer(name);
    if (!value || *value < minimum || *value > maximum)
        return std::nullopt;
    return static_cast<int>(*value);
}

WindowSettings::WindowSettings(QWidget& window, QString group, Placement placement)
    : window_(window), group_(std::move(group)), placement_(placement) {
    // The window is registered before the filter is installed, so Of finds the binder from the
    // first show on.
    Binders().insert(&window_, this);
    window_.installEventFilter(this);
}

WindowSettings::~WindowSettings() {
    // A hide already saves, so this writes only when a restore was not followed by any save, and
    // never for a window that was never restored.
    if (restored_ && !savedSinceRestore_)
        Save();
    window_.removeEventFilter(this);
    Binders().remove(&window_);
}

WindowSettings* WindowSettings::Of(const QWidget* window) {
    return Binders().value(window, nullptr);
}

void WindowSettings::Add(Restorer restore, Saver save) {
    bindings_.push_back({std::move(restore), std::move(save)});
}

namespace {

template <typename Checkable> void AddCheckedTo(WindowSettings& settings, Checkable* control) {
    const QString name = ValueName(control, "Checked");
    settings.Add(
        [control, name](const GroupValues& values) {
            // A missing or damaged flag leaves the check mark as the form set it.
            if (const auto checked = values.Flag(name))
                control->setChecked(*checked);
        },
        [control, name](GroupValues& values) { values.SetFlag(name, control->isChecked()); });
}

} // namespace

void WindowSettings::AddChecked(QAction* action) {
    AddCheckedTo(*this, action);
}

void WindowSettings::AddChecked(QAbstractButton* button) {
    AddCheckedTo(*this, button);
}

void WindowSettings::AddValue(QSpinBox* field) {
    const QString name = ValueName(field, "Value");
    Add(
        [field, name](const GroupValues& values) {
            if (const auto value = values.Integer(name))
                field->setValue(static_cast<int>(
                    std::clamp<std::int64_t>(*value, field->minimum(), field->maximum())));
        },
        [field, name](GroupValues& values) { values.SetInteger(name, field->value()); });
}

void WindowSettings::AddValue(QDoubleSpinBox* field) {
    const QString name = ValueName(field, "Value");
    Add(
        [field, name](const GroupValues& values) {
            if (const auto value = values.Number(name))
                field->setValue(*value);
        },
        [field, name](GroupValues& values) { values.SetNumber(name, field->value()); });
}

void WindowSettings::AddAlignment(QAbstractButton* button) {
    static const QString left = QStringLiteral("taLeftJustify");
    static const QString right = QStringLiteral("taRightJustify");
    const QString name = ValueName(button, "Alignment");
    Add(
        [button, name](const GroupValues& values) {
            const auto alignment = values.Text(name);
            // A missing text or any other name leaves the layout direction unchanged.
            if (alignment == left)
                button->setLayoutDirection(Qt::LeftToRight);
            else if (alignment == right)
                button->setLayoutDirection(Qt::RightToLeft);
        },
        [button, name](GroupValues& values) {
            // Every direction except right-to-left is written as left.
            values.SetText(name, button->layoutDirection() == Qt::RightToLeft ? right : left);
        });
}

void WindowSettings::Restore() {
    SettingsStore store;
    const GroupValues values(store, group_);
    // A group without a stored placement leaves the window where it is; only its values are
    // restored.
    if (const auto placement = store.Placement(group_))
        RestorePlacement(*placement);
    for (const Binding& binding : bindings_)
        if (binding.restore)
            binding.restore(values);
    // Clearing the save flag here means the destructor will save unless a hide does so first.
    restored_ = true;
    savedSinceRestore_ = false;
}

void WindowSettings::Save() {
    // Without a restore the controls hold only their defaults, and writing them would replace the
    // stored values.
    if (!restored_)
        return;
    SettingsStore store;
    // A window restored but never shown (the decimal places dialog at
    // start-up) has no placement of its own yet: the stored one stays.
    if (shown_)
        store.SetPlacement(group_, CurrentPlacement());
    GroupValues values(store, group_);
    for (const Binding& binding : bindings_)
        if (binding.save)
            binding.save(values);
    // All savers write into the one store before a single Commit.
    store.Commit();
    savedSinceRestore_ = true;
}

// A window closed minimised reopens in its normal state: starting hidden in
// the task bar helps nobody.
void WindowSettings::RestorePlacement(const WindowPlacement& placement) {
    // With StateOnly, or with no stored rectangle, position and size stay as they are and only the
    // state is set.
    if (placement_ == Placement::StateAndRectangle && placement.normal) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        window_.setGeometry(PlacedOnScreens(*placement.normal, AvailableScreens(),
                                            primary ? primary->availableGeometry() : QRect(),
                                            window_.minimumSize()));
    }
    // Clears minimised and maximised but keeps any other state bits, so a stored Minimized reopens
    // as a normal window.
    Qt::WindowStates states = window_.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (placement.state == WindowState::Maximized)
        states |= Qt::WindowMaximized;
    window_.setWindowState(states);
}

WindowPlacement WindowSettings::CurrentPlacement() const {
    WindowPlacement placement;
    if (window_.isMaximized())
        placement.state = WindowState::Maximized;
    else if (window_.isMinimized())
        placement.state = WindowState::Minimized;
    if (placement_ == Placement::StateAndRectangle) {
        // While maximised or minimised, geometry() is the current frame, so the rectangle the
        // window returns to is stored instead when Qt has a valid one.
        const QRect normal = window_.normalGeometry();
        placement.normal = placement.state != WindowState::Normal && normal.isValid()
                               ? normal
                               : window_.geometry();
    }
    return placement;
}

bool WindowSettings::eventFilter(QObject* watched, QEvent* event) {
    // Spontaneous show and hide events come from the window system, for example when minimising,
    // so only show(), hide() and close() restore or save.
    if (watched == &window_ && !event->spontaneous()) {
        if (event->type() == QEvent::Show) {
            Restore();
            // Set after Restore, so every later Save in this run writes a placement.
            shown_ = true;
        } else if (event->type() == QEvent::Hide)
            Save();
    }
    // The event is never consumed; the window still handles its own show and hide.
    return QObject::eventFilter(watched, event);
}
