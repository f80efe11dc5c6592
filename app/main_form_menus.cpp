// The menus of the command map: every entry with its text, check mark,
// shortcut and hidden state.
#include "main_form.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

// The object name, for example "Neu1", is kept apart from the visible text, for example "Linien
// Neu", so the name stays fixed when the text is translated. The returned action goes into the
// member the other files connect to.
QAction* Entry(QMenu* menu, const char* name, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Builds a plain entry, then makes it checkable with the given starting state. Qt toggles the mark
// itself on each trigger.
QAction* Check(QMenu* menu, const char* name, const QString& text, bool checked) {
    QAction* action = Entry(menu, name, text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

// Menus appear on the bar in the order they are added here: Datei, Bearbeiten, Einstellungen,
// Maßstab, Sprache, Hilfe. WireLanguages and WireOutput connect to the actions assigned here, so
// they must run after this method; Qt refuses a connection from a null sender.
void TMainForm::BuildMenus() {
    QMenu* datei = menuBar()->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("Datei1"));
    Neu1 = Entry(datei, "Neu1", QStringLiteral("Linien Neu"));
    datei->addSeparator();
    Bildffnen1 = Entry(datei, "Bildffnen1", QStringLiteral("Bild öffnen..."));
    // A standard key, so the actual binding follows the platform, such as Ctrl+O on most desktops.
    Bildffnen1->setShortcut(QKeySequence::Open);
    AlsBildspeichern1 =
        Entry(datei, "AlsBildspeichern1", QStringLiteral("Als Bild speichern mit Hintergrund..."));
    AlsBildspeichernnurLinien1 = Entry(datei, "AlsBildspeichernnurLinien1",
                                       QStringLiteral("Als Bild speichern nur Linien..."));
    datei->addSeparator();
    Projektffnen1 = Entry(datei, "Projektffnen1", QStringLiteral("Projekt öffnen..."));
    // Ctrl+Shift+O keeps opening a project apart from the Ctrl+O that opens a picture.
    Projektffnen1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    Projektspeichern1 = Entry(datei, "Projektspeichern1", QStringLiteral("Projekt speichern..."));
    // Standard Save and Print keys are used as well, so they follow the platform like Open does.
    Projektspeichern1->setShortcut(QKeySequence::Save);
    datei->addSeparator();
    MessergebnissealsCSVDateiexportieren1 =
        Entry(datei, "MessergebnissealsCSVDateiexportieren1",
              QStringLiteral("Messergebnisse als CSV Datei exportieren..."));
    datei->addSeparator();
    LinienalsSVGspeichern1 =
        Entry(datei, "LinienalsSVGspeichern1", QStringLiteral("Linien als SVG exportieren...."));
    LinienalsDXFexportieren1 =
        Entry(datei, "LinienalsDXFexportieren1", QStringLiteral("Linien als EMF exportieren..."));
    LinienDXFfrCNCexportierenKreisbgenkeineSplines1 =
        Entry(datei, "LinienDXFfrCNCexportierenKreisbgenkeineSplines1",
              QStringLiteral("Linien als DXF für CNC exportieren (Kreisbögen, keine Splines)..."));
    datei->addSeparator();
    Druckereinrichten1 =
        Entry(datei, "Druckereinrichten1", QStringLiteral("Drucker einrichten..."));
    Drucken1 = Entry(datei, "Drucken1", QStringLiteral("Drucken mit Bild..."));
    Drucken1->setShortcut(QKeySequence::Print);
    DruckenohneBild1 = Entry(datei, "DruckenohneBild1", QStringLiteral("Drucken ohne Bild..."));
    Druckenimeingestellten11Mastab1 =
        Entry(datei, "Druckenimeingestellten11Mastab1",
              QStringLiteral("Drucken im eingestellten Maßstab 1:1..."));
    datei->addSeparator();
    Scannen1 = Entry(datei, "Scannen1", QStringLiteral("Scannen..."));
    Scannerwhlen1 = Entry(datei, "Scannerwhlen1", QStringLiteral("Scanner wählen..."));
    datei->addSeparator();
    Beenen1 = Entry(datei, "Beenen1", QStringLiteral("Beenden"));
    // Ctrl+Q itself: some platforms give the standard Quit key no binding.
    Beenen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    bearbeiten->setObjectName(QStringLiteral("Bearbeiten1"));
    Kopieren1 = Entry(bearbeiten, "Kopieren1", QStringLiteral("Kopieren"));
    Einfgen1 = Entry(bearbeiten, "Einfgen1", QStringLiteral("Einfügen"));
    Lschen1 = Entry(bearbeiten, "Lschen1", QStringLiteral("Löschen"));
    // Only Delete gets a key in this menu; copy and paste here have none.
    Lschen1->setShortcut(QKeySequence(Qt::Key_Delete));
    bearbeiten->addSeparator();
    Beschreibungbearbeiten1 =
        Entry(bearbeiten, "Beschreibungbearbeiten1", QStringLiteral("Bezeichnung bearbeiten"));

    QMenu* einstellungen = menuBar()->addMenu(QStringLiteral("Einstellungen"));
    einstellungen->setObjectName(QStringLiteral("Einstellungen1"));
    Schriftart1 = Entry(einstellungen, "Schriftart1", QStringLiteral("Schriftart..."));
    Nachkommastellen1 =
        Entry(einstellungen, "Nachkommastellen1", QStringLiteral("Nachkommastellen..."));
    einstellungen->addSeparator();
    // These settings start checked, so sizes are fitted to each opened picture and a label is
    // asked for with each element until the user turns them off.
    PfeillngeundSchriftgrebeimffneneinesBildesautomatischvoreinstellen1 =
        Check(einstellungen, "PfeillngeundSchriftgrebeimffneneinesBildesautomatischvoreinstellen1",
              QStringLiteral("Pfeillänge und Schriftgröße dem Bild anpassen"), true);
    BezeichnungfrElementeeingebenlassen1 =
        Check(einstellungen, "BezeichnungfrElementeeingebenlassen1",
              QStringLiteral("Bezeichnung für Elemente gleich mit abfragen"), true);
    NachMessungwiederdenZeigerauswhlen1 =
        Check(einstellungen, "NachMessungwiederdenZeigerauswhlen1",
              QStringLiteral("Nach Messung wieder den Zeiger auswählen"), false);
    SchriftumrandenumdieLesbarkeitzuverbessern1 =
        Check(einstellungen, "SchriftumrandenumdieLesbarkeitzuverbessern1",
              QStringLiteral("Schrift umranden, um die Lesbarkeit zu verbessern"), false);
    einstellungen->addSeparator();
    // The results list is shown at start, matching the list pane that BuildLayout places in the
    // splitter.
    Ergebnisslisteanzeigen1 = Check(einstellungen, "Ergebnisslisteanzeigen1",
                                    QStringLiteral("Ergebnisliste anzeigen"), true);

    QMenu* massstab = menuBar()->addMenu(QStringLiteral("Maßstab"));
    massstab->setObjectName(QStringLiteral("Mastab1"));
    Grafisch1 = Entry(massstab, "Grafisch1", QStringLiteral("Grafisch"));
    Numerisch1 = Entry(massstab, "Numerisch1", QStringLiteral("Numerisch"));
    massstab->addSeparator();
    // The scale is shown by default.
    Anzeigen1 = Check(massstab, "Anzeigen1", QStringLiteral("Anzeigen"), true);

    QMenu* sprache = menuBar()->addMenu(QStringLiteral("Sprache"));
    sprache->setObjectName(QStringLiteral("Sprache1"));
    // German starts checked, matching the German texts given to every widget and entry in this
    // code.
    Deutsch1 = Check(sprache, "Deutsch1", QStringLiteral("Deutsch"), true);
    English1 = Check(sprache, "English1", QStringLiteral("English"), false);
    Italiano1 = Check(sprache, "Italiano1", QStringLiteral("Italiano"), false);
    // The exclusive group keeps exactly one language checked once one is set. The order Deutsch,
    // English, Italiano matches the indices 0, 1 and 2 that the language click handlers pass to
    // ChooseLanguage, and the LanguageEntries list in WireLanguages.
    auto* languages = new QActionGroup(this);
    languages->setExclusive(true);
    for (QAction* language : {Deutsch1, English1, Italiano1})
        languages->addAction(language);
    sprache->addSeparator();
    // Not checkable and outside the group, so opening the translation dialog never changes the
    // checked language.
    bersetzen1 = Entry(sprache, "bersetzen1", QStringLiteral("Übersetzen..."));

    QMenu* hilfe = menuBar()->addMenu(QStringLiteral("Hilfe"));
    hilfe->setObjectName(QStringLiteral("Hilfe1"));
    // The last menu on the bar.
    berdasProgramm1 = Entry(hilfe, "berdasProgramm1", QStringLiteral("Über das Programm"));
}
