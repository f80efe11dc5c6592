/*
 * Creates each program window once and records it in the owned list as it is made. The main window
 * is then handed the dialogs it opens and the full list, and settings objects are built for four
 * of the windows. The order of the Create calls fixes the order of Owned(), which the translation
 * of the windows follows.
 */
#include "app_windows.h"

#include "about_box.h"
#include "dxf_export_form.h"
#include "editor/label_dialogs.h"
#include "editor/massstab_form.h"
#include "i18n/translate_form.h"
#include "main_form.h"
#include "nachkomma_form.h"
#include "render/print_form.h"
#include "scale_print_form.h"
#include "window_settings_map.h"

template <typename Window> std::unique_ptr<Window> TarnivoWindows::Create() {
    auto window = std::make_unique<Window>();
    // The pointer is listed before ownership moves to the caller's member, so the list entry lives
    // exactly as long as that unique_ptr.
    owned_.append(window.get());
    return window;
}

TarnivoWindows::TarnivoWindows() {
    MainForm = Create<TMainForm>();
    PrintForm = Create<TPrintForm>();
    AboutBox = Create<TAboutBox>();
    DXFExportForm = Create<TDXFExportForm>();
    massstabForm = Create<TmassstabForm>();
    BezeichnungForm = Create<TBezeichnungForm>();
    NeigungForm = Create<TNeigungForm>();
    TranslateForm = Create<TTranslateForm>();
    NachkommaForm = Create<TNachkommaForm>();
    ScalePrintForm = Create<TScalePrintForm>();

    MainForm->SetAboutBox(AboutBox.get());
    MainForm->SetNachkommaForm(NachkommaForm.get());
    MainForm->SetLabelDialogs(BezeichnungForm.get(), NeigungForm.get());
    MainForm->SetMassstabForm(massstabForm.get());
    MainForm->SetPrintForms(PrintForm.get(), ScalePrintForm.get());
    MainForm->SetDXFExportForm(DXFExportForm.get());
    // owned_ is complete only here, after every Create call; a window created after this line
    // would be missing from the list passed on.
    MainForm->SetLanguageWindows(TranslateForm.get(), owned_);
    settings.push_back(MainFormSettings(*MainForm));
    settings.push_back(PrintFormSettings(*PrintForm));
    settings.push_back(MassstabFormSettings(*massstabForm));
    settings.push_back(NachkommaFormSettings(*NachkommaForm));
}

TarnivoWindows::~TarnivoWindows() = default;
