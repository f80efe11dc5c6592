#include "settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

std::optional<QString> settingsFileOverride;

// Placement values as the window system names them: the show command of the
// window and its normal rectangle.
const QString kShowCmd = QStringLiteral("ShowCmd");
const QString kNormPos = QStringLiteral("NormPos");
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;

// Far beyond any desktop, yet safe to add and subtract in 32 bits.
constexpr std::int64_t kCoordinateLimit = 1'000'000;

QString Key(const QString& group, const QString& name) {
    return group + QLatin1Char('/') + name;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What earlier writes killed midway left beside the settings file.
// - Qt guards each write with a lock file that names the process holding it.
//   A lock whose process is gone is cleared by the next write; but one left
//   empty (its process was killed right after creating it) names nobody and
//   would hold every later write for half a minute. A living writer fills its
//   lock within microseconds, so an empty one is abandoned.
// - Qt names the new file after the settings file and six random letters for
//   an instant before renaming it over the old one. The settings folder is the
//   program's own, so such files are removed.
void RemoveAbandonedWrites(const QString& path) {
    const QFileInfo file(path);
    const QString lock = path + QStringLiteral(".lock");
    if (QFileInfo(lock).size() == 0)
        QFile::remove(lock);
    const QRegularExpression copy(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(file.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    QDir folder = file.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (copy.match(name).hasMatch())
            folder.remove(name);
}

} // namespace

QString PropertyValueName(QStringView component, QStringView property) {
    return component.toString() + QLatin1Char('_') + property.toString();
}

QString SubPropertyValueName(QStringView component, QStringView property, QStringView part) {
    return PropertyValueName(component, property) + part.toString();
}

std::optional<std::int64_t> ParseInteger(QStringView text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(QStringView text) {
    const QStringView trimmed = text.trimmed();
    // Only plain decimal notation: no hexadecimal, no "inf" or "nan".
    for (const QChar c : trimmed)
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
            return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> ParseFlag(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0 || trimmed == u"1")
        return true;
    if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0 || trimmed == u"0")
        return false;
    return std::nullopt;
}

std::optional<std::uint32_t> ParseRgb(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.size() != 7 || trimmed[0] != u'#')
        return std::nullopt;
    std::uint32_t value = 0;
    for (const QChar c : trimmed.mid(1)) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + std::uint32_t(digit);
    }
    return value;
}

std::optional<QRect> ParseNormalRect(QStringView text) {
    const QList<QStringView> parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    std::int64_t v[4];
    for (int k = 0; k < 4; ++k) {
        const auto value = ParseInteger(parts[k]);
        if (!value || *value < -kCoordinateLimit || *value > kCoordinateLimit)
            return std::nullopt;
        v[k] = *value;
    }
    if (v[2] <= v[0] || v[3] <= v[1])
        return std::nullopt;
    return QRect(QPoint(int(v[0]), int(v[1])), QSize(int(v[2] - v[0]), int(v[3] - v[1])));
}

QString FormatNumber(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString FormatRgb(std::uint32_t rgb) {
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

QString FormatNormalRect(const QRect& rect) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.left() + rect.width())
        .arg(rect.top() + rect.height());
}

QString SettingsFilePath() {
    if (settingsFileOverride)
        return *settingsFileOverride;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/Orvane/Tarnivo.ini");
}

void SetSettingsFile(std::optional<QString> path) {
    settingsFileOverride = std::move(path);
}

SettingsStore::SettingsStore(const QString& path)
    : path_(path), settings_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {
    settings_->setAtomicSyncRequired(true);
    // Qt parses the sections of a file on first look-up, each alone; where a
    // damaged section header runs into the next ones, what a look-up finds
    // then depends on what was looked up before. Parsed whole at once, the
    // file reads the same whatever is asked first, and as it reads once
    // written anew.
    settings_->allKeys();
}

SettingsStore::~SettingsStore() = default;

std::optional<QString> SettingsStore::Text(const QString& group, const QString& name) const {
    const QVariant value = settings_->value(Key(group, name));
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList: // an unquoted text with commas
        return value.toStringList().join(QLatin1Char(','));
    default: // missing, or a typed value this program never writes
        return std::nullopt;
    }
}

std::optional<std::int64_t> SettingsStore::Integer(const QString& group,
                                                   const QString& name) const {
    const auto text = Text(group, name);
    return text ? ParseInteger(*text) : std::nullopt;
}

std::optional<double> SettingsStore::Number(const QString& group, const QString& name) const {
    const auto text = Text(group, name);
    return text ? ParseNumber(*text) : std::nullopt;
}

std::optional<bool> SettingsStore::Flag(const QString& group, const QString& name) const {
    const auto text = Text(group, name);
    return text ? ParseFlag(*text) : std::nullopt;
}

std::optional<std::uint32_t> SettingsStore::Rgb(const QString& group, const QString& name) const {
    const auto text = Text(group, name);
    return text ? ParseRgb(*text) : std::nullopt;
}

std::optional<WindowPlacement> SettingsStore::Placement(const QString& group) const {
    const auto showCmd = Integer(group, kShowCmd);
    if (!showCmd)
        return std::nullopt;
    WindowPlacement placement;
    switch (*showCmd) {
    case kShowNormal:
        placement.state = WindowState::Normal;
        break;
    case kShowMinimized:
        placement.state = WindowState::Minimized;
        break;
    case kShowMaximized:
        placement.state = WindowState::Maximized;
        break;
    default:
        return std::nullopt;
    }
    if (const auto normal = Text(group, kNormPos))
        placement.normal = ParseNormalRect(*normal);
    return placement;
}

void SettingsStore::SetText(const QString& group, const QString& name, const QString& value) {
    settings_->setValue(Key(group, name), value);
}

void SettingsStore::SetInteger(const QString& group, const QString& name, std::int64_t value) {
    SetText(group, name, QString::number(value));
}

void SettingsStore::SetNumber(const QString& group, const QString& name, double value) {
    SetText(group, name, FormatNumber(value));
}

void SettingsStore::SetFlag(const QString& group, const QString& name, bool value) {
    SetText(group, name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void SettingsStore::SetRgb(const QString& group, const QString& name, std::uint32_t rgb) {
    SetText(group, name, FormatRgb(rgb));
}

void SettingsStore::SetPlacement(const QString& group, const WindowPlacement& placement) {
    const int showCmd = placement.state == WindowState::Maximized   ? kShowMaximized
                        : placement.state == WindowState::Minimized ? kShowMinimized
                                                                    : kShowNormal;
    SetInteger(group, kShowCmd, showCmd);
    if (placement.normal)
        SetText(group, kNormPos, FormatNormalRect(*placement.normal));
}

bool SettingsStore::Commit() {
    const QByteArray before = FileBytes(path_);
    QDir().mkpath(QFileInfo(path_).absolutePath());
    RemoveAbandonedWrites(path_);
    settings_->sync();
    // Qt reports only the first fault: a damaged file read before hides a
    // failed write, so then the file itself tells whether it was replaced.
    const QSettings::Status status = settings_->status();
    const bool written = status == QSettings::NoError ||
                         (status == QSettings::FormatError && FileBytes(path_) != before);
    if (!written)
        qWarning("Tarnivo: the window settings could not be written to %s",
                 qPrintable(QDir::toNativeSeparators(path_)));
    return written;
}
