#pragma once

#include <QRect>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>

class QSettings;

// The persisted window settings: an INI file of the user's configuration
// folder ("Orvane/Tarnivo.ini"), one group per window class, one value per
// stored property. Value names are the component name, "_" and the property
// name ("WidthEd_Value"); a property that is itself an object stores one value
// per part, its name appended without separator ("Shape1_BrushColor"). The
// store knows plain values and the window placement; the windows map their
// controls to them.

// The groups, named by the window classes.
inline const QString kMainFormGroup = QStringLiteral("TMainForm");
inline const QString kNachkommaFormGroup = QStringLiteral("TNachkommaForm");
inline const QString kMassstabFormGroup = QStringLiteral("TmassstabForm");
inline const QString kPrintFormGroup = QStringLiteral("TPrintForm");

QString PropertyValueName(QStringView component, QStringView property);
QString SubPropertyValueName(QStringView component, QStringView property, QStringView part);

// Where a window stands: its state and, for windows that keep them, the
// position and size of its normal (not maximised) rectangle.
enum class WindowState { Normal, Minimized, Maximized };

struct WindowPlacement {
    WindowState state = WindowState::Normal;
    std::optional<QRect> normal;

    bool operator==(const WindowPlacement&) const = default;
};

// The text forms of the stored values. Each parser gives nothing for text
// that is not exactly such a value (blanks around it are allowed).
std::optional<std::int64_t> ParseInteger(QStringView text);
// Decimal numbers with ".", finite only.
std::optional<double> ParseNumber(QStringView text);
// "true"/"false" in any case, or "1"/"0".
std::optional<bool> ParseFlag(QStringView text);
// "#rrggbb" to 0xRRGGBB.
std::optional<std::uint32_t> ParseRgb(QStringView text);
// The normal rectangle as "left,top,right,bottom" (right and bottom
// exclusive); empty or absurd rectangles give nothing.
std::optional<QRect> ParseNormalRect(QStringView text);

QString FormatNumber(double value); // shortest text that reads back exactly
QString FormatRgb(std::uint32_t rgb);
QString FormatNormalRect(const QRect& rect);

// The settings file: $XDG_CONFIG_HOME (or ~/.config) + "/Orvane/Tarnivo.ini".
QString SettingsFilePath();
// Points the store at another file (tests use a temporary one); nullopt
// returns to the user's file.
void SetSettingsFile(std::optional<QString> path);

// One reading or writing of the settings file. Reading never fails: a value
// that is missing, damaged or of the wrong form reads as nothing. Changes are
// kept until Commit writes them.
class SettingsStore {
public:
    explicit SettingsStore(const QString& path = SettingsFilePath());
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const QString& Path() const { return path_; }

    std::optional<QString> Text(const QString& group, const QString& name) const;
    std::optional<std::int64_t> Integer(const QString& group, const QString& name) const;
    std::optional<double> Number(const QString& group, const QString& name) const;
    std::optional<bool> Flag(const QString& group, const QString& name) const;
    std::optional<std::uint32_t> Rgb(const QString& group, const QString& name) const;
    // Nothing when the state is missing or damaged; without a readable normal
    // rectangle the state alone.
    std::optional<WindowPlacement> Placement(const QString& group) const;

    void SetText(const QString& group, const QString& name, const QString& value);
    void SetInteger(const QString& group, const QString& name, std::int64_t value);
    void SetNumber(const QString& group, const QString& name, double value);
    void SetFlag(const QString& group, const QString& name, bool value);
    void SetRgb(const QString& group, const QString& name, std::uint32_t rgb);
    // Writes the state, and the normal rectangle when there is one.
    void SetPlacement(const QString& group, const WindowPlacement& placement);

    // Writes the changes, merged with the other groups of the file, through a
    // temporary file that replaces the old one only once it is complete
    // (folders are created as needed). A damaged file is replaced by a sound
    // one. On failure the old file stays as it was, the reason goes to
    // standard error, and the result is false; the user is not bothered.
    bool Commit();

private:
    QString path_;
    std::unique_ptr<QSettings> settings_;
};
