#pragma once

#include <QObject>

#include <memory>
#include <vector>

class TMainForm;
class TAboutBox;
class TDXFExportForm;
class TNachkommaForm;
class TBezeichnungForm;
class TNeigungForm;
class TmassstabForm;
class TPrintForm;
class TScalePrintForm;
class TTranslateForm;
class WindowSettings;

// Every window of the program, created once at start-up in this order and kept
// for the whole run: the main window first, then the dialogs it shows. The
// application owns them all: the translation of the windows at the first
// show walks Owned(), so a window made here with Create is translated with
// the rest.
struct TarnivoWindows {
    TarnivoWindows();
    ~TarnivoWindows();

    // The windows in the order of creation.
    const QObjectList& Owned() const { return owned_; }

    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TPrintForm> PrintForm;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TDXFExportForm> DXFExportForm;
    std::unique_ptr<TmassstabForm> massstabForm;
    std::unique_ptr<TBezeichnungForm> BezeichnungForm;
    std::unique_ptr<TNeigungForm> NeigungForm;
    std::unique_ptr<TTranslateForm> TranslateForm;
    std::unique_ptr<TNachkommaForm> NachkommaForm;
    std::unique_ptr<TScalePrintForm> ScalePrintForm;
    // The persisted settings of the windows above; they go first, so the
    // last save still finds every control.
    std::vector<std::unique_ptr<WindowSettings>> settings;

private:
    // Makes a window and enters it in the list of owned windows.
    template <typename Window> std::unique_ptr<Window> Create();

    QObjectList owned_;
};
