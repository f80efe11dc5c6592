/*
 * Drives the language menu: it puts check marks without letting the commands act, switches and
 * saves the language, runs the translation editor, and translates every registered window. Until
 * SetWindows has run, the editor step is skipped and TranslateWindows reaches no window.
 */
#include "language_commands.h"

#include "qt_translations.h"

#include "core/prompts.h"
#include "i18n/message_catalogue.h"
#include "i18n/translate_components.h"
#include "i18n/translate_form.h"
#include "i18n/translateunit.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

#include <utility>

TLanguageCommands::TLanguageCommands(LanguageEntries entries, std::function<bool()> saveOptions,
                                     std::function<void(QDialog&)> run)
    : entries_(entries), saveOptions_(std::move(saveOptions)), run_(std::move(run)) {}

void TLanguageCommands::SetWindows(TTranslateForm* editor, QObjectList applicationWindows) {
    editor_ = editor;
    windows_ = std::move(applicationWindows);
}

void TLanguageCommands::TickLanguage(std::int32_t language) {
    QAction* const entries[] = {entries_.Deutsch1, entries_.English1, entries_.Italiano1};
    // While the flag is set, ChooseLanguage returns at once, so a check made here cannot start a
    // second language switch.
    dontchlang = true;
    // A number outside 0 to 2 leaves every check mark as it was.
    if (language >= 0 && language < 3)
        entries[language]->setChecked(true);
    dontchlang = false;
}

void TLanguageCommands::ChooseLanguage(std::int32_t language) {
    if (dontchlang)
        return;
    TickLanguage(language);
    // The language becomes active before the notice, so the notice's texts already come in the new
    // language.
    SetCurrentLanguage(language);
    saveOptions_();
    ShowRestartNotice();
}

void TLanguageCommands::bersetzen1Click() {
    if (editor_) {
        editor_->FillStringGrid();
        // The grid is filled just before the editor is shown, so it shows the current table each
        // time.
        run_(*editor_);
    }
    ShowRestartNotice();
}

void TLanguageCommands::ShowRestartNotice() {
    CurrentPrompts().ShowMessage(GetMessageText(1), GetMessageText(2), MessageIcon::Information,
                                 MessageButtons::Ok);
}

void TLanguageCommands::TranslateWindows() {
    UseQtTranslations(CurrentLanguage());
    // Qt's own translations are installed first, then the texts of every window in the list.
    TranslateComponents(QCoreApplication::instance(), ComponentTree(windows_));
    for (QObject* window : std::as_const(windows_)) {
        if (auto* widget = qobject_cast<QWidget*>(window))
            FitWindowToTexts(widget);
    }
}
