/*
 * Holds the German default texts of numbered messages and passes each one through TranslateText
 * into the caller's string. A number outside 1 to MessageCount leaves the caller's string as it
 * was. TranslateMessages asks for every number once and drops the results.
 */
#include "message_catalogue.h"

#include "translateunit.h"

#include <array>

namespace {

constexpr int MessageCount = 30;

// German default texts, indexed by message number; numbers without a message
// hold an empty text.
constexpr std::array<QStringView, MessageCount + 1> MessageCatalogue = {
    u"",
    u"Bitte schließen Sie das Programm und starten Sie es erneut.", // 1
    u"Übersetzen",
    u"Pixel",
    u"",
    u"Konnte das Bild nicht laden.", // 5
    u"Neigung",
    u"Beschriftung",
    u"Wollen Sie wirklich neu anfangen?",
    u"Neu",
    u"", // 10
    u"",
    u"M",
    u"Ausdruck Tarnivo",
    u"Konnte Datei nicht erzeugen.",
    u"Konnte Datei nicht öffnen.", // 15
    u"",
    u"Konnte diese Datei nicht erstellen:",
    u"Abstand",
    u"Polygon",
    u"Strecke", // 20
    u"Rechteck",
    u"Ellipse",
    u"",
    u"",
    u"Wollen Sie die Zeile wirklich löschen?", // 25
    u"Weiter suchen?",
    u"Suchen",
    u"Die angegebene Maßeinheit konnte nicht verarbeitet werden.",
    u"Sie müssen zuerst einen Eintrag aus der Liste auswählen.",
    u"Winkel", // 30
};

} // namespace

void GetMessageText(std::int32_t n, QString& text) {
    // For n = 0 or 31 the text is left alone, so the returning overload gives an empty QString.
    if (n < 1 || n > MessageCount)
        return;
    // The catalogue texts are constants: wrapping them allocates nothing.
    const QStringView message = MessageCatalogue[n];
    TranslateText(QString::fromRawData(message.data(), message.size()), text);
}

QString GetMessageText(std::int32_t n) {
    QString text;
    GetMessageText(n, text);
    return text;
}

// Runs all 30 defaults through TranslateText, the empty ones included, and discards what comes
// back.
void TranslateMessages() {
    QString discarded;
    for (std::int32_t n = 1; n <= MessageCount; ++n)
        GetMessageText(n, discarded);
}
