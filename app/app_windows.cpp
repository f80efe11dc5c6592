#include "app_windows.h"

#include "about_box.h"
#include "editor/label_dialogs.h"
#include "editor/massstab_form.h"
#include "main_form.h"
#include "nachkomma_form.h"
#include "window_settings_map.h"

TarnivoWindows::TarnivoWindows()
    : MainForm(std::make_unique<TMainForm>()), AboutBox(std::make_unique<TAboutBox>()),
      massstabForm(std::make_unique<TmassstabForm>()),
      BezeichnungForm(std::make_unique<TBezeichnungForm>()),
      NeigungForm(std::make_unique<TNeigungForm>()),
      NachkommaForm(std::make_unique<TNachkommaForm>()) {
    MainForm->SetAboutBox(AboutBox.get());
    MainForm->SetNachkommaForm(NachkommaForm.get());
    MainForm->SetLabelDialogs(BezeichnungForm.get(), NeigungForm.get());
    MainForm->SetMassstabForm(massstabForm.get());
    settings.push_back(MainFormSettings(*MainForm));
    settings.push_back(MassstabFormSettings(*massstabForm));
    settings.push_back(NachkommaFormSettings(*NachkommaForm));
}

TarnivoWindows::~TarnivoWindows() = default;
