/*
 * Maps scanner status codes and a few fixed situations to German messages for the user, each
 * passed through TranslateText. OpenFailureText gives three statuses a message that names the
 * device and leaves the rest to ScanStatusText.
 */
#include "scan_messages.h"

#include "i18n/translateunit.h"

QString ScanStatusText(ScanStatus status) {
    // The unknown-error text is the default, kept for ScanStatus::Unknown and for any value
    // outside the listed cases.
    const char* text = "Beim Scannen ist ein unbekannter Fehler aufgetreten.";
    switch (status) {
    case ScanStatus::Good:
        // Good has no message, and its empty string bypasses translation.
        return QString();
    case ScanStatus::Unsupported:
        text = "Der Scanner liefert das Bild in einer Form, die nicht unterstützt wird.";
        break;
    case ScanStatus::Cancelled:
        text = "Der Scanvorgang wurde abgebrochen.";
        break;
    case ScanStatus::DeviceBusy:
        text = "Der Scanner ist belegt. Bitte versuchen Sie es später noch einmal.";
        break;
    case ScanStatus::Invalid:
        text = "Der Scanner hat die Einstellungen nicht angenommen.";
        break;
    case ScanStatus::EndOfFile:
        text = "Der Scanner hat kein Bild geliefert.";
        break;
    case ScanStatus::Jammed:
        text = "Im Scanner ist ein Papierstau.";
        break;
    case ScanStatus::NoDocuments:
        text = "Im Einzug des Scanners liegt kein Papier.";
        break;
    case ScanStatus::CoverOpen:
        text = "Die Abdeckung des Scanners ist offen.";
        break;
    case ScanStatus::IoError:
        text = "Die Verbindung zum Scanner ist gestört.";
        break;
    case ScanStatus::NoMemory:
        text = "Für den Scan ist nicht genügend Speicher frei.";
        break;
    case ScanStatus::AccessDenied:
        text = "Der Zugriff auf den Scanner wurde verweigert.";
        break;
    case ScanStatus::Unknown:
        break;
    }
    // The texts are stored as UTF-8 bytes, so they are converted before the lookup.
    return TranslateText(QString::fromUtf8(text));
}

QString ScanTooLargeText() {
    return TranslateText(
        QStringLiteral("Das Bild wäre mit diesen Einstellungen zu groß für den freien Speicher. "
                       "Bitte wählen Sie eine kleinere Auflösung oder einen kleineren Bereich."));
}

QString NoScannerText() {
    return TranslateText(QStringLiteral("Es wurde kein Scanner gefunden."));
}

QString OpenFailureText(ScanStatus status, const QString& deviceName) {
    switch (status) {
    case ScanStatus::Invalid:
    case ScanStatus::Unsupported:
    case ScanStatus::IoError:
        // SANE's answer for a device that is no longer there.
        return TranslateText(QStringLiteral("Der Scanner „%1“ ist nicht erreichbar."))
            .arg(deviceName);
    default:
        return ScanStatusText(status);
    }
}
