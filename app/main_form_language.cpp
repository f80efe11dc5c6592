// The main window's language menu and the translation of the windows at the
// first show; the commands live in TLanguageCommands.
#include "main_form.h"

#include "language_commands.h"

#include "core/image_library.h"
#include "document/results_rows.h"
#include "editor/scale_command.h"
#include "i18n/translateunit.h"

#include <QAction>
#include <QFontMetrics>
#include <QTreeView>

#include <algorithm>

namespace {

// Room beside a type name for the cell's margins.
constexpr int TypeColumnPadding = 16;

} // namespace

void TMainForm::WireLanguages() {
    languageCommands = std::make_unique<TLanguageCommands>(
        LanguageEntries{Deutsch1, English1, Italiano1},
        [this] { return massstabForm && SaveOptionsFromDialog(*massstabForm); },
        [this](QDialog& dialog) { windowPrompts_->Run(dialog); });
    connect(Deutsch1, &QAction::triggered, this, [this] { Deutsch1Click(); });
    connect(English1, &QAction::triggered, this, [this] { English1Click(); });
    connect(Italiano1, &QAction::triggered, this, [this] { Italiano1Click(); });
    connect(bersetzen1, &QAction::triggered, this, [this] { bersetzen1Click(); });
}

void TMainForm::SetLanguageWindows(TTranslateForm* translateForm,
                                   const QObjectList& applicationWindows) {
    languageCommands->SetWindows(translateForm, applicationWindows);
}

void TMainForm::Deutsch1Click() {
    languageCommands->ChooseLanguage(0);
}

void TMainForm::English1Click() {
    languageCommands->ChooseLanguage(1);
}

void TMainForm::Italiano1Click() {
    languageCommands->ChooseLanguage(2);
}

void TMainForm::bersetzen1Click() {
    languageCommands->bersetzen1Click();
}

void TMainForm::TranslateWindows() {
    languageCommands->TranslateWindows();
    // The picture filter lists what this machine reads, so no translation
    // could hold it whole: its descriptions are translated one by one.
    OpenDialog1Filter = GetDIBOpenFilter([](const QString& text) { return TranslateText(text); });
    // The type names are longer in other languages: their column takes the
    // longest.
    const QFontMetrics metrics(ListView1->font());
    int width = ListView1->columnWidth(kColumnTyp);
    for (const QString& name : ResultTypeNames::Current().names)
        width = std::max(width, metrics.horizontalAdvance(name) + TypeColumnPadding);
    ListView1->setColumnWidth(kColumnTyp, width);
}
