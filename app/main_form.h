#pragma once

#include "core/dib.h"
#include "document/measure.h"
#include "document/view_transform.h"
#include "editor/editor_host.h"
#include "editor/modifier_tracker.h"
#include "files/project_settings.h"
#include "project_session.h"
#include "render/drag_layer.h"
#include "render/drawing_settings.h"
#include "render/output_render.h"
#include "window_prompts.h"

#include <QImage>
#include <QMainWindow>
#include <QStringList>

#include <cstdint>
#include <array>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QToolButton;
class QTreeView;
class QWidget;
class TColorSwatch;
class TFloatSpinEdit;
class TIntSpinEdit;
class TPaintBox;
class TAboutBox;
class TNachkommaForm;
class ResultsModel;
class TEditor;
class TBezeichnungForm;
class TNeigungForm;
class TmassstabForm;
class TPrintForm;
class TScalePrintForm;
class TDXFExportForm;
class ScannerLibrary;
class TTranslateForm;
class TLanguageCommands;
class TLoupe;
class TViewNavigator;
class ResultsListSelection;
class TPlaneScaleForm;
class TRectifyForm;

// The main window. It owns the document, the picture, the scale and the back
// buffer for the whole run and wires controls, menus and the drawing surface to
// the logic below it. Handlers carry the names of their control and event.
class TMainForm : public QMainWindow, public EditorHost, public EditorPrompts {
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Dialogs created after the main window; not owned.
    void SetAboutBox(TAboutBox* box) { AboutBox = box; }
    void SetNachkommaForm(TNachkommaForm* form) { NachkommaForm = form; }
    void SetLabelDialogs(TBezeichnungForm* label, TNeigungForm* inclination) {
        BezeichnungForm = label;
        NeigungForm = inclination;
    }
    void SetMassstabForm(TmassstabForm* form) { massstabForm = form; }
    void SetPrintForms(TPrintForm* layout, TScalePrintForm* toScale) {
        PrintForm = layout;
        ScalePrintForm = toScale;
    }
    void SetDXFExportForm(TDXFExportForm* form) { DXFExportForm = form; }
    // The translation editor and every window of the program, in the order of
    // creation, for the language menu and the translation at start-up.
    void SetLanguageWindows(TTranslateForm* translateForm, const QObjectList& applicationWindows);
    // Replaces the real modal dialogs (not owned; nullptr restores them).
    void SetWindowPrompts(WindowPrompts* prompts);

    // Start-up completion at the first show; later shows do nothing.
    void FormShow();

    // The paint pass: renders picture and document into the back buffer,
    // presents it (unless donotreallypaint is set) and rebuilds the results.
    void PaintBox1Paint();

    // Rebuilds the results list from the document.
    void ListObjekte();
    void Ergebnisslisteanzeigen1Click();
    void Nachkommastellen1Click();

    // Opening pictures.
    void Bildffnen1Click();
    // Opens a picture file, fits the zoom to the surface width and, with the
    // adapt option, sizes arrows and labels to the new zoom. On failure the
    // message "Konnte das Bild nicht laden." is shown and nothing changes.
    bool LadeBild(const QString& fileName);

    // Scanning: choosing the device, starting a scan (returns at once), and
    // the finished picture arriving.
    void Scannerwhlen1Click();
    void Scannen1Click();
    void WMUser2(std::uintptr_t wParam);
    ScannerLibrary& Scanner() { return *scanner_; }

    // View handlers.
    void zoomedChange();
    void ScrollBar1Change();
    void ScrollBar2Change();
    // Wheel turns towards and away from the user: ScrollBar2 moves by
    // distance (20 for a notch of a classic wheel).
    void FormMouseWheelDown(std::int32_t distance);
    void FormMouseWheelUp(std::int32_t distance);
    void HandBtnClick();
    void ShowPicCheckClick();
    // "An Fenster anpassen": the whole picture on the surface, from its
    // top-left corner.
    void AnFensteranpassen1Click();

    // Drawing settings.
    void ChooseColorBtnClick();
    void Schriftart1Click();
    void WidthEdChange();
    void SchriftumrandenumdieLesbarkeitzuverbessern1Click();
    void PfeillngeundSchriftgrebeimffneneinesBildesautomatischvoreinstellen1Click();
    void Anzeigen1Click();

    // Exports of the line work (EMF, DXF for CNC).
    void LinienalsDXFexportieren1Click();
    void LinienDXFfrCNCexportierenKreisbgenkeineSplines1Click();

    // Project files. Saving asks for the file (SaveDialog3), opening asks
    // first whether unsaved work is to be saved, then for the file
    // (OpenDialog2). Both report a failure with its message and change
    // nothing then; true when the work was saved or opened.
    bool Projektspeichern1Click();
    bool Projektffnen1Click();
    bool saveprojekt(const QString& fileName);
    bool openprojekt(const QString& fileName);
    // "Linien Neu": with unsaved elements the question is whether to save
    // them, else whether to start anew.
    void Neu1Click();

    // Printing and saving the drawing: the picture with the line work or the
    // line work alone, placed on the page by the print layout dialog, or at
    // the set scale over as many pages as it takes; as a picture file, the
    // results as CSV and the line work as SVG. Failures are told and leave
    // existing files as they were.
    void Drucken1Click();
    void DruckenohneBild1Click();
    void Druckenimeingestellten11Mastab1Click();
    void AlsBildspeichern1Click();
    void AlsBildspeichernnurLinien1Click();
    void MessergebnissealsCSVDateiexportieren1Click();
    void LinienalsSVGspeichern1Click();

    // Commands of the window itself.
    void Beenen1Click();
    void Druckereinrichten1Click();
    // The printer set-up over parent, the window it was asked from.
    void RunPrinterSetup(QWidget* parent);
    void berdasProgramm1Click();

    // Tool buttons and the options of the measuring tools.
    void massstabBtnClick();
    void Grafisch1Click();
    // "Perspektivisch...": the tool of the plane scale.
    void Perspektivisch1Click();
    // "Entzerrtes Bild speichern...": the calibrated plane seen from above.
    void EntzerrtesBildspeichern1Click();
    // Writes that picture; false, with the message shown, when it could not.
    bool SaveRectified(const QString& fileName, double pixelsPerUnit, bool lineWork);

    // The editor's view of the window.
    ViewTransform View() const override;
    DrawingSettings Settings() const override;
    Tool ToolDown() const override;
    void SetToolDown(Tool tool) override;
    KeyState Keys() const override { return keys_; }
    bool AskForLabels() const override;
    bool BackToPointer() const override;
    void Repaint() override { PaintBox1Paint(); }
    void RepaintDragged(std::span<const std::uint32_t> moving) override;
    void DrawFeedback(const std::function<void(Canvas&)>& draw) override;
    LabelMeasure MeasureLabel() override;
    std::int32_t HorizontalScroll() const override;
    std::int32_t VerticalScroll() const override;
    void SetScrollQuietly(std::int32_t horizontal, std::int32_t vertical) override;
    bool Numerisch() override;
    bool ScaleLineShown() const override;
    void SetScaleLineShown(bool shown) override;
    void MovePointerBy(std::int32_t dx, std::int32_t dy) override;
    std::optional<QString> AskLabel(const QString& initial) override;
    std::optional<double> AskInclination(double initial) override;
    std::optional<PlaneSize> AskPlaneSize(const PlaneSize& initial, const QRect& clear) override;

    void Numerisch1Click();
    // "Rückgängig" and "Wiederholen" of "Bearbeiten".
    void Rueckgaengig1Click();
    void Wiederholen1Click();
    // "Lupe anzeigen" of "Einstellungen".
    void Lupe1Click();
    void LoadOptions();

    // The language menu; the windows change at the next start.
    void Deutsch1Click();
    void English1Click();
    void Italiano1Click();
    void bersetzen1Click();
    // Every window and the picture filter in the active language (first show).
    void TranslateWindows();
    // Picture size on the surface at the current zoom.
    QSize ZoomedPictureSize() const;
    // Width of the results list beside the surface.
    void SetResultsListWidth(int width);

    // The program's arguments; the first after the program name is opened at
    // the first show, as a project when its name ends in ".ver", else as a
    // picture.
    QStringList commandLine;

    // Document and view state.
    QString progpath;
    Scale scale; // mas1, mas2, einh
    dib di{};
    QImage bit;
    TDocument document;
    VertexTotals calc;
    LabelFont labelFont; // the font of the font dialog
    bool openfirst = false;
    bool donotpaintnow = false;
    bool donotreallypaint = false;
    bool paintforexport = false;
    std::int32_t languagesetto = 0;
    QString OpenDialog1Filter;
    std::int32_t DecimalsLength = 2;
    std::int32_t DecimalsOther = 4;
    ResultsModel* results = nullptr;

    // Controls of the top panel.
    QToolButton* OpenBtn = nullptr;
    TIntSpinEdit* zoomed = nullptr;
    QToolButton* FitBtn = nullptr;
    TColorSwatch* Shape1 = nullptr;
    QPushButton* ChooseColorBtn = nullptr;
    QPushButton* FontBtn = nullptr;
    TFloatSpinEdit* WidthEd = nullptr;
    TFloatSpinEdit* PfeillangEd = nullptr;
    QCheckBox* ShowPicCheck = nullptr;

    // Tool bar, top to bottom.
    QToolButton* ZeigerBtn = nullptr;
    QToolButton* HandBtn = nullptr;
    QToolButton* DimensionBtn = nullptr;
    QToolButton* StreckeBtn = nullptr;
    QToolButton* PolygonBtn = nullptr;
    QToolButton* RectBtn = nullptr;
    QToolButton* CircleBtn = nullptr;
    QToolButton* SchraegBtn = nullptr;
    QToolButton* massstabBtn = nullptr;
    QToolButton* TextBtn = nullptr;
    QToolButton* AngleBtn = nullptr;
    QToolButton* PerspektiveBtn = nullptr;

    // Surface, scroll bars, results list, status bar.
    QSplitter* Splitter1 = nullptr; // surface | results list
    QWidget* ScrollBox1 = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QScrollBar* ScrollBar2 = nullptr;
    QTreeView* ListView1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Menu entries of the command map.
    QAction* Neu1 = nullptr;
    QAction* Bildffnen1 = nullptr;
    QAction* AlsBildspeichern1 = nullptr;
    QAction* AlsBildspeichernnurLinien1 = nullptr;
    QAction* Projektffnen1 = nullptr;
    QAction* Projektspeichern1 = nullptr;
    QAction* MessergebnissealsCSVDateiexportieren1 = nullptr;
    QAction* LinienalsSVGspeichern1 = nullptr;
    QAction* LinienalsDXFexportieren1 = nullptr;
    QAction* LinienDXFfrCNCexportierenKreisbgenkeineSplines1 = nullptr;
    QAction* Druckereinrichten1 = nullptr;
    QAction* Drucken1 = nullptr;
    QAction* DruckenohneBild1 = nullptr;
    QAction* Druckenimeingestellten11Mastab1 = nullptr;
    QAction* Scannen1 = nullptr;
    QAction* Scannerwhlen1 = nullptr;
    QAction* Beenen1 = nullptr;
    QAction* Kopieren1 = nullptr;
    QAction* Einfgen1 = nullptr;
    QAction* Lschen1 = nullptr;
    QAction* Beschreibungbearbeiten1 = nullptr;
    QAction* Schriftart1 = nullptr;
    QAction* Nachkommastellen1 = nullptr;
    QAction* PfeillngeundSchriftgrebeimffneneinesBildesautomatischvoreinstellen1 = nullptr;
    QAction* BezeichnungfrElementeeingebenlassen1 = nullptr;
    QAction* NachMessungwiederdenZeigerauswhlen1 = nullptr;
    QAction* SchriftumrandenumdieLesbarkeitzuverbessern1 = nullptr;
    QAction* Ergebnisslisteanzeigen1 = nullptr;
    QAction* Grafisch1 = nullptr;
    QAction* Numerisch1 = nullptr;
    QAction* Anzeigen1 = nullptr;
    QAction* Deutsch1 = nullptr;
    QAction* English1 = nullptr;
    QAction* Italiano1 = nullptr;
    QAction* bersetzen1 = nullptr;
    QAction* berdasProgramm1 = nullptr;
    QAction* Rueckgaengig1 = nullptr;
    QAction* Wiederholen1 = nullptr;
    QAction* Lupe1 = nullptr;
    QAction* AnFensteranpassen1 = nullptr;
    QAction* Perspektivisch1 = nullptr;
    QAction* EntzerrtesBildspeichern1 = nullptr;

    std::unique_ptr<QPrinter> printer; // the process's current printer
    TAboutBox* AboutBox = nullptr;
    TNachkommaForm* NachkommaForm = nullptr;
    TBezeichnungForm* BezeichnungForm = nullptr;
    TNeigungForm* NeigungForm = nullptr;
    TmassstabForm* massstabForm = nullptr;
    TPrintForm* PrintForm = nullptr;
    TScalePrintForm* ScalePrintForm = nullptr;
    TDXFExportForm* DXFExportForm = nullptr;
    std::unique_ptr<TEditor> editor;
    TLoupe* loupe = nullptr;
    std::unique_ptr<TLanguageCommands> languageCommands;

protected:
    void showEvent(QShowEvent* event) override;
    // Closing asks first when measurements would be lost.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;
    // Escape that no control of the window took abandons the gesture.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void BuildLayout();
    void BuildMenus();
    void WireControls();
    // Sets the button down (it is one of the grouped tool buttons) and repaints.
    void ToolButtonClick(QToolButton* button);
    std::vector<QToolButton*> ToolButtons() const;
    void Present();
    void WireEditor();
    void WireExports();
    void WireScanner();
    // Undo and redo, the keys of the drawing surface, the status bar's
    // guidance and the loupe.
    void WireHistory();
    void PointerEventDone(int x, int y);
    void UpdateGuidance();
    // A key pressed on a button of the window that the surface takes.
    bool SurfaceKeyOnButton(QObject* watched, QEvent* event);
    // A picture opened or scanned becomes the picture, as a step of the
    // history that keeps the old one.
    enum class PictureSource { File, Scanner };
    void ReplacePicture(const dib& picture, PictureSource source);
    void WireLanguages();
    // The plane scale's menu entries and dialogs.
    void WirePlane();
    QToolButton* ButtonOf(Tool tool) const;

    void WireProject();
    void WireOutput();
    // What the outputs render: the work with the look of the surface.
    OutputWork Output();
    void PrintPlaced(bool withPicture);
    void SaveAsPicture(bool withPicture);
    // Runs the print dialog for a print of that many pages; false when cancelled.
    bool AskPrinter(int pages);
    // The save dialog's start: the project's name with suffix, if there is one.
    QString SuggestedFile(const QString& suffix) const;
    // The controls and the stored settings of a project.
    std::array<QAction*, kProjectFlags> ProjectFlagEntries() const;
    ProjectSettings CaptureProjectSettings() const;
    void ApplyProjectSettings(const ProjectSettings& settings);
    // Asks whether to save the work when it changed since it was saved or
    // opened; true when the caller may go on: saved, given up, or nothing to
    // lose.
    bool SaveWorkFirst();
    // The work as saved to or opened from fileName: title and clean state.
    void RememberProject(const QString& fileName);
    // The title names the project and marks unsaved changes.
    void UpdateTitle();
    void OpenFromCommandLine(const QString& fileName);

    ProjectSession project_;
    DialogWindowPrompts dialogs_;
    WindowPrompts* windowPrompts_ = &dialogs_;
    ModifierTracker modifiers_;
    DragLayer dragLayer_; // what a drag keeps of the picture and the still elements
    KeyState keys_;
    std::unique_ptr<ScannerLibrary> scanner_;
    std::unique_ptr<TViewNavigator> navigator_;
    std::unique_ptr<ResultsListSelection> listSelection_;
    TPlaneScaleForm* planeScaleForm_ = nullptr;
    TRectifyForm* rectifyForm_ = nullptr;
};
