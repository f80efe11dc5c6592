/*
 * Reads and writes the chosen device name under one settings group and key; remembering commits at
 * once.
 */
#include "scanner_choice.h"

#include "files/settings_store.h"

namespace {

const QString kScannerGroup = QStringLiteral("Scanner");
const QString kDeviceName = QStringLiteral("DeviceName");

} // namespace

QString ChosenScanner() {
    return SettingsStore().Text(kScannerGroup, kDeviceName).value_or(QString());
}

void RememberScanner(const QString& deviceName) {
    SettingsStore store;
    store.SetText(kScannerGroup, kDeviceName, deviceName);
    store.Commit();
}
