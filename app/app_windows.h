#pragma once

#include <memory>
#include <vector>

class TMainForm;
class TAboutBox;
class TNachkommaForm;
class TBezeichnungForm;
class TNeigungForm;
class TmassstabForm;
class WindowSettings;

// Every window of the program, created once at start-up in this order and kept
// for the whole run: the main window first, then the dialogs it shows.
struct TarnivoWindows {
    TarnivoWindows();
    ~TarnivoWindows();

    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TmassstabForm> massstabForm;
    std::unique_ptr<TBezeichnungForm> BezeichnungForm;
    std::unique_ptr<TNeigungForm> NeigungForm;
    std::unique_ptr<TNachkommaForm> NachkommaForm;
    // The persisted settings of the windows above; they go first, so the
    // last save still finds every control.
    std::vector<std::unique_ptr<WindowSettings>> settings;
};
