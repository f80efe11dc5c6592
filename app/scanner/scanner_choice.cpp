#include "scanner_choice.h"

namespace {

QString& Chosen() {
    static QString chosen;
    return chosen;
}

} // namespace

QString ChosenScanner() {
    return Chosen();
}

void RememberScanner(const QString& deviceName) {
    Chosen() = deviceName;
}
