#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QAction;
class QDialog;
class TTranslateForm;

// The entries of the language menu, one per language number.
struct LanguageEntries {
    QAction* Deutsch1 = nullptr;  // 0
    QAction* English1 = nullptr;  // 1
    QAction* Italiano1 = nullptr; // 2
};

// The language menu: its check marks, the three language commands and the
// translation editor, and the translation of every window at start-up. The
// chosen language is saved at once and takes effect at the next start;
// messages follow it at once.
class TLanguageCommands {
public:
    // saveOptions writes the options file with the active language; run shows
    // a dialog modally.
    TLanguageCommands(LanguageEntries entries, std::function<bool()> saveOptions,
                      std::function<void(QDialog&)> run);

    // The editor and every window of the program in the order of creation.
    void SetWindows(TTranslateForm* editor, QObjectList applicationWindows);

    // Ticks the entry of a stored language while the commands are kept from
    // acting; a language without an entry ticks nothing.
    void TickLanguage(std::int32_t language);

    // Language command for language: tick, make it active, save the options
    // and tell the user to restart (in the new language). Does nothing while
    // dontchlang is set.
    void ChooseLanguage(std::int32_t language);

    // "Übersetzen...": the editor, then the same notice.
    void bersetzen1Click();

    // Translates every window into the active language (start-up, when the
    // stored language is not German), Qt's own texts included, and lets the
    // windows grow with the longer texts.
    void TranslateWindows();

    // Set while code puts the check marks; the commands do nothing then.
    bool dontchlang = false;

private:
    void ShowRestartNotice();

    LanguageEntries entries_;
    std::function<bool()> saveOptions_;
    std::function<void(QDialog&)> run_;
    TTranslateForm* editor_ = nullptr;
    QObjectList windows_;
};
