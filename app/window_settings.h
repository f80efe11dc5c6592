#pragma once

#include "files/settings_store.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QAction;
class QDoubleSpinBox;
class QSpinBox;
class QWidget;

// The stored values of one window: its group of the settings store.
class GroupValues {
public:
    GroupValues(SettingsStore& store, QString group) : store_(store), group_(std::move(group)) {}

    std::optional<QString> Text(const QString& name) const { return store_.Text(group_, name); }
    std::optional<std::int64_t> Integer(const QString& name) const {
        return store_.Integer(group_, name);
    }
    // A whole number within minimum … maximum; nothing otherwise.
    std::optional<int> IntegerIn(const QString& name, int minimum, int maximum) const;
    std::optional<double> Number(const QString& name) const { return store_.Number(group_, name); }
    std::optional<bool> Flag(const QString& name) const { return store_.Flag(group_, name); }
    std::optional<std::uint32_t> Rgb(const QString& name) const { return store_.Rgb(group_, name); }

    void SetText(const QString& name, const QString& value) { store_.SetText(group_, name, value); }
    void SetInteger(const QString& name, std::int64_t value) {
        store_.SetInteger(group_, name, value);
    }
    void SetNumber(const QString& name, double value) { store_.SetNumber(group_, name, value); }
    void SetFlag(const QString& name, bool value) { store_.SetFlag(group_, name, value); }
    void SetRgb(const QString& name, std::uint32_t rgb) { store_.SetRgb(group_, name, rgb); }

private:
    SettingsStore& store_;
    QString group_;
};

// Keeps a window's chosen properties and its placement from one run to the
// next. The window's values are restored each time it is shown, before its
// own show handler runs, and saved when it is hidden after a close was
// accepted (a dialog closing, the main window closing), and once more when
// the binder goes, unless nothing changed hands since the last restore. A
// window never shown in this run saves nothing. A value that is missing or
// damaged leaves its property as it is.
//
// Windows map their controls by adding one binding per stored property; the
// ready-made ones name the value after the control's objectName.
class WindowSettings final : public QObject {
public:
    enum class Placement { StateAndRectangle, StateOnly };

    WindowSettings(QWidget& window, QString group, Placement placement);
    ~WindowSettings() override;

    using Restorer = std::function<void(const GroupValues&)>;
    using Saver = std::function<void(GroupValues&)>;
    // Either may be empty; restorers run in the order they were added.
    void Add(Restorer restore, Saver save);

    // "<name>_Checked" of a check mark or check box.
    void AddChecked(QAction* action);
    void AddChecked(QAbstractButton* button);
    // "<name>_Value" of a spin field; values outside its range are clamped
    // by the field.
    void AddValue(QSpinBox* field);
    void AddValue(QDoubleSpinBox* field);
    // "<name>_Alignment" of a choice's text: "taLeftJustify" or
    // "taRightJustify".
    void AddAlignment(QAbstractButton* button);

    void Restore();
    void Save();

    // The binder of window, if it has one.
    static WindowSettings* Of(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RestorePlacement(const WindowPlacement& placement);
    WindowPlacement CurrentPlacement() const;

    struct Binding {
        Restorer restore;
        Saver save;
    };
    QWidget& window_;
    QString group_;
    Placement placement_;
    std::vector<Binding> bindings_;
    bool restored_ = false;
    bool shown_ = false; // in this run
    bool savedSinceRestore_ = false;
};
