/*
 * The main window. It builds its layout and menus, sets its start values and then wires each
 * control to a handler; most handlers end in PaintBox1Paint. That method renders the document,
 * picture and drawing settings into the back buffer, shows it and rebuilds the results list.
 * Start-up is split: the constructor prepares state, and the first non-spontaneous show loads the
 * options, the language and a file from the command line. Dialogs run through windowPrompts_, and
 * the zoom field and the two scroll bars make up the ViewTransform used for drawing.
 */
#include "main_form.h"

#include "about_box.h"
#include "color_swatch.h"
#include "font_dialog.h"
#include "language_commands.h"
#include "nachkomma_form.h"
#include "number_spin.h"
#include "paint_box.h"
#include "picture_loading.h"
#include "scanner/scanner_library.h"
#include "results_list_selection.h"
#include "view_navigator.h"
#include "window_settings.h"

#include "core/image_library.h"
#include "core/prompts.h"
#include "document/results_model.h"
#include "document/setting_limits.h"
#include "editor/editor.h"
#include "i18n/message_catalogue.h"
#include "i18n/program_folder.h"
#include "i18n/translateunit.h"
#include "render/back_buffer.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>
#include <QWindow>


TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), commandLine(QCoreApplication::arguments()) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Orvane Tarnivo 1.0"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tarnivo.svg")));
    BuildLayout();
    BuildMenus();
    // FormCreate makes results, which the list selection below takes by reference, so it has to
    // run first.
    FormCreate();
    navigator_ = std::make_unique<TViewNavigator>(*this);
    listSelection_ = std::make_unique<ResultsListSelection>(
        *ListView1, *results, [this](std::uint32_t element) { editor->SelectElement(element); });
    // The handlers wired below call navigator_ and listSelection_, so both exist before any
    // connection is made.
    WireControls();
    WireEditor();
    WireExports();
    WireScanner();
    WireHistory();
    WireLanguages();
    WireProject();
    WireOutput();
    WirePlane();
    // The menu bar's height is added so the area below it gets 555 pixels.
    resize(904, 555 + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TMainForm::~TMainForm() {
    FormDestroy();
}

// Start values, in this order: program folder, scale, number format, open
// filter, white placeholder picture, back buffer, element list, line width and
// arrow length, translation table.
void TMainForm::FormCreate() {
    progpath = ::progpath();
    scale.mas1 = 1.0;
    scale.mas2 = 1.0;
    // Sets the default locale to C, so QLocale() uses a dot as the decimal separator in all code
    // that runs after this.
    QLocale::setDefault(QLocale::c());
    OpenDialog1Filter = GetDIBOpenFilter();
    di = PlaceholderDib();
    bit = QImage();
    // The surface keeps a pointer to the member bit, which lives as long as the window, so
    // reassigning bit later leaves the pointer valid.
    PaintBox1->SetBuffer(&bit);
    results = new ResultsModel(this);
    ListView1->setModel(results);
    ListView1->setColumnWidth(kColumnTyp, 50);
    // The type column gets 50 pixels, every column from kColumnBezeichnung to the last gets 75.
    for (int column = kColumnBezeichnung; column < kResultColumns; ++column)
        ListView1->setColumnWidth(column, 75);
    WidthEd->setValue(2.0);
    PfeillangEd->setValue(30.0);
    InitTranslation();
    // A single printer kept for the window's lifetime, so choices made in the printer setup stay
    // for later prints.
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
}

// Completion of start-up at the first show only.
void TMainForm::FormShow() {
    // Shows made by code can repeat, for example after a hide; this flag limits the start-up work
    // to the first one.
    if (openfirst)
        return;
    if (NachkommaForm) {
        // The settings are restored before the spin boxes are read, so the decimal counts are the
        // saved ones and not the defaults.
        if (WindowSettings* settings = WindowSettings::Of(NachkommaForm))
            settings->Restore();
        DecimalsLength = NachkommaForm->NachEd->value();
        DecimalsOther = NachkommaForm->Nach2Ed->value();
    }
    openfirst = true;
    LoadOptions();
    TranslateMessages();
    // languagesetto is read only after LoadOptions has run.
    SetCurrentLanguage(languagesetto);
    // Language 0 is the language the windows are built in, so only other languages need the window
    // translation.
    if (languagesetto != 0)
        TranslateWindows();
    // Set after TranslateMessages, so the unit text is in the active language.
    scale.einh = GetMessageText(3);
    // The surface is where the work is done: its keys work from the start.
    PaintBox1->setFocus();
    // Only the first argument counts: a project (a double-click on one in
    // the file manager) or else a picture.
    if (commandLine.size() > 1)
        OpenFromCommandLine(commandLine.at(1));
}

void TMainForm::FormDestroy() {
    FreeDib(di);
    bit = QImage();
    document.Clear();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, for example when a window is restored; only
    // shows made by code complete the start-up.
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::WireControls() {
    connect(zoomed, &QSpinBox::valueChanged, this, [this] { zoomedChange(); });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    connect(ScrollBar2, &QScrollBar::valueChanged, this, [this] { ScrollBar2Change(); });
    connect(ShowPicCheck, &QCheckBox::clicked, this, [this] { ShowPicCheckClick(); });
    connect(ChooseColorBtn, &QPushButton::clicked, this, [this] { ChooseColorBtnClick(); });
    Shape1->onPressed = [this] { ChooseColorBtnClick(); };
    connect(FontBtn, &QPushButton::clicked, this, [this] { Schriftart1Click(); });
    connect(Schriftart1, &QAction::triggered, this, [this] { Schriftart1Click(); });
    connect(WidthEd, &QDoubleSpinBox::valueChanged, this, [this] { WidthEdChange(); });
    connect(PfeillangEd, &QDoubleSpinBox::valueChanged, this, [this] { WidthEdChange(); });
    connect(SchriftumrandenumdieLesbarkeitzuverbessern1, &QAction::triggered, this,
            [this] { SchriftumrandenumdieLesbarkeitzuverbessern1Click(); });
    connect(PfeillngeundSchriftgrebeimffneneinesBildesautomatischvoreinstellen1,
            &QAction::triggered, this,
            [this] { PfeillngeundSchriftgrebeimffneneinesBildesautomatischvoreinstellen1Click(); });
    connect(Anzeigen1, &QAction::triggered, this, [this] { Anzeigen1Click(); });
    connect(Ergebnisslisteanzeigen1, &QAction::triggered, this,
            [this] { Ergebnisslisteanzeigen1Click(); });
    connect(Nachkommastellen1, &QAction::triggered, this, [this] { Nachkommastellen1Click(); });
    connect(Bildffnen1, &QAction::triggered, this, [this] { Bildffnen1Click(); });
    connect(OpenBtn, &QToolButton::clicked, this, [this] { Bildffnen1Click(); });
    connect(Beenen1, &QAction::triggered, this, [this] { Beenen1Click(); });
    connect(Druckereinrichten1, &QAction::triggered, this, [this] { Druckereinrichten1Click(); });
    connect(berdasProgramm1, &QAction::triggered, this, [this] { berdasProgramm1Click(); });
    connect(AnFensteranpassen1, &QAction::triggered, this, [this] { AnFensteranpassen1Click(); });

    for (QToolButton* button : ToolButtons()) {
        if (button == HandBtn)
            connect(button, &QToolButton::clicked, this, [this] { HandBtnClick(); });
        else
            connect(button, &QToolButton::clicked, this,
                    [this, button] { ToolButtonClick(button); });
    }

    // Renders the stale buffer without calling Present, because the paint event already under way
    // shows the result. The previous flag value is put back, so a caller that had set it is not
    // affected.
    PaintBox1->onStaleBuffer = [this] {
        const bool present = donotreallypaint;
        donotreallypaint = true; // the paint event itself shows the result
        PaintBox1Paint();
        donotreallypaint = present;
    };
    qApp->installEventFilter(this);
}

void TMainForm::ToolButtonClick(QToolButton* button) {
    button->setChecked(true);
    PaintBox1Paint();
}

ViewTransform TMainForm::View() const {
    // For export, the picture is drawn from the origin with no scroll offset.
    if (paintforexport)
        return {zoomed->value(), 0, 0};
    // Scroll values are negated: with the horizontal bar at 100, the picture moves 100 pixels
    // left, giving offx -100.
    return {zoomed->value(), -ScrollBar1->value(), -ScrollBar2->value()};
}

DrawingSettings TMainForm::Settings() const {
    DrawingSettings s;
    s.lineColor = Shape1->BrushColor();
    s.lineWidth = WidthEd->value();
    s.arrowLength = PfeillangEd->value();
    s.labelFont = labelFont;
    s.outlineText = SchriftumrandenumdieLesbarkeitzuverbessern1->isChecked();
    s.showScaleLine = Anzeigen1->isChecked();
    s.showPicture = ShowPicCheck->isChecked();
    s.markersHidden = HandBtn->isChecked();
    s.decimalsLength = DecimalsLength;
    s.decimalsOther = DecimalsOther;
    return s;
}

QSize TMainForm::ZoomedPictureSize() const {
    const ViewTransform view = View();
    return QSize(view.Scaled(DibWidth(di)), view.Scaled(DibHeight(di)));
}

void TMainForm::PaintBox1Paint() {
    navigator_->FitScrollRanges();
    // An export needs a buffer for the whole zoomed picture; on screen, the buffer needs only the
    // surface's size.
    const QSize size = paintforexport ? ZoomedPictureSize() : PaintBox1->size();
    const DrawingSettings settings = Settings();
    PaintContext ctx{document, scale, View(), settings, calc};
    dragLayer_.Drop(); // whatever changed, a drag starts from a fresh layer
    RenderBackBuffer(bit, size, ctx, di);
    // With the flag set, the buffer is rendered but not shown.
    if (!donotreallypaint)
        Present();
    ListObjekte();
}

void TMainForm::ListObjekte() {
    // The rows are rebuilt from the document on every paint, so the list always matches the
    // drawing.
    results->SetRows(BuildResultRows(document, scale.plane.has_value()), ResultTypeNames::Current(),
                     DecimalsOther);
    listSelection_->ShowSelection();
}

void TMainForm::Ergebnisslisteanzeigen1Click() {
    ListView1->setVisible(Ergebnisslisteanzeigen1->isChecked());
}

void TMainForm::Nachkommastellen1Click() {
    // A missing dialog or a cancel leaves the decimal counts and the drawing as they were.
    if (!NachkommaForm || !windowPrompts_->Run(*NachkommaForm))
        return;
    DecimalsLength = NachkommaForm->NachEd->value();
    DecimalsOther = NachkommaForm->Nach2Ed->value();
    PaintBox1Paint();
}

void TMainForm::Bildffnen1Click() {
    const QString fileName = windowPrompts_->OpenFileName(this, {QStringLiteral("OpenDialog1"),
                                                                 QtFileFilter(OpenDialog1Filter),
                                                                 QStringLiteral("bmp"), QString()});
    if (!fileName.isEmpty())
        LadeBild(fileName);
}

bool TMainForm::LadeBild(const QString& fileName) {
    bool cancelled = false;
    dib opened = OpenDibWithFeedback(this, fileName, &cancelled);
    // A null poi means nothing was loaded; it is either a cancel by the user or a failure, which
    // gets a message.
    if (!opened.poi) {
        if (cancelled) // the user stopped it: nothing to tell, nothing changes
            return false;
        CurrentPrompts().ShowMessage(GetMessageText(5), QString(), MessageIcon::None,
                                     MessageButtons::Ok);
        return false;
    }
    ReplacePicture(opened, PictureSource::File);
    const PictureFit fit = FitPicture(PaintBox1->width(), DibWidth(di));
    // Setting the zoom fires zoomedChange, so the navigator has the new zoom before ShowTopLeft.
    zoomed->setValue(fit.zoom);
    navigator_->ShowTopLeft();
    if (PfeillngeundSchriftgrebeimffneneinesBildesautomatischvoreinstellen1->isChecked()) {
        PfeillangEd->setValue(fit.arrowLength);
        // The font height has no control of its own, so nothing repaints until the PaintBox1Paint
        // below.
        labelFont.height = fit.fontHeight;
    }
    PaintBox1Paint();
    return true;
}

void TMainForm::Present() {
    PaintBox1->update();
}

void TMainForm::zoomedChange() {
    navigator_->ZoomChanged();
    PaintBox1Paint();
}

void TMainForm::ScrollBar1Change() {
    // While donotpaintnow is set, scroll changes move the bar without rendering.
    if (!donotpaintnow)
        PaintBox1Paint();
}

void TMainForm::ScrollBar2Change() {
    if (!donotpaintnow)
        PaintBox1Paint();
}

void TMainForm::FormMouseWheelDown(std::int32_t distance) {
    // setValue clamps to the bar's range and fires ScrollBar2Change, which repaints.
    ScrollBar2->setValue(ScrollBar2->value() + distance);
}

void TMainForm::FormMouseWheelUp(std::int32_t distance) {
    ScrollBar2->setValue(ScrollBar2->value() - distance);
}

void TMainForm::AnFensteranpassen1Click() {
    navigator_->FitToWindow();
}

// Key presses anywhere in the program tell the left Ctrl key from the right
// one. Wheel turns anywhere over the window move the view and go on to the
// control under the pointer as well: they are taken where the window system
// delivers them to the window, once per turn, before Qt hands them to that
// control and up its parents.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeats are skipped, so a held key reaches the modifier tracking once per press and
        // once per release.
        if (!key->isAutoRepeat())
            modifiers_.KeyEvent(event->type() == QEvent::KeyPress, key->key(),
                                key->nativeVirtualKey());
    }
    // Only wheel events sent to this window's QWindow move the view; the null check stops a
    // missing window handle from matching a null watched.
    if (event->type() == QEvent::Wheel && watched == windowHandle() && watched)
        navigator_->Wheel(*static_cast<QWheelEvent*>(event));
    // A key event that SurfaceKeyOnButton handles is consumed and goes no further.
    if (SurfaceKeyOnButton(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::HandBtnClick() {
    HandBtn->setChecked(true);
    if (!donotpaintnow)
        PaintBox1Paint();
}

void TMainForm::ShowPicCheckClick() {
    PaintBox1Paint();
}

void TMainForm::ChooseColorBtnClick() {
    QColorDialog dialog(ToQColor(Shape1->BrushColor()), this);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    // On cancel the colour stays and nothing repaints.
    if (!windowPrompts_->Run(dialog))
        return;
    Shape1->SetBrushColor(FromQColor(dialog.selectedColor()));
    PaintBox1Paint();
}

void TMainForm::Schriftart1Click() {
    TLabelFontDialog dialog(labelFont, this);
    // The drawing repaints whether the dialog was confirmed or cancelled.
    if (windowPrompts_->Run(dialog))
        labelFont = dialog.SelectedFont();
    PaintBox1Paint();
}

void TMainForm::WidthEdChange() {
    PaintBox1Paint();
}

void TMainForm::SchriftumrandenumdieLesbarkeitzuverbessern1Click() {
    PaintBox1Paint();
}

void TMainForm::PfeillngeundSchriftgrebeimffneneinesBildesautomatischvoreinstellen1Click() {
    if (!PfeillngeundSchriftgrebeimffneneinesBildesautomatischvoreinstellen1->isChecked())
        return;
    const int zoom = zoomed->value();
    labelFont.height = AdaptedFontHeight(zoom);
    PfeillangEd->setValue(AdaptedArrowLength(zoom)); // clamps; its change repaints
    PaintBox1Paint();
}

void TMainForm::Anzeigen1Click() {
    PaintBox1Paint();
}

void TMainForm::Beenen1Click() {
    close();
}

void TMainForm::Druckereinrichten1Click() {
    RunPrinterSetup(this);
}

void TMainForm::RunPrinterSetup(QWidget* parent) {
    QPrintDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(TranslateText(QStringLiteral("Drucker einrichten")));
    // Printing to file and choosing a page size are offered as part of the setup.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // This sets the printer up and prints nothing: its button says so.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    // On accept, QPrintDialog writes the chosen settings into the kept printer, so the result
    // needs no handling here.
    windowPrompts_->Run(dialog);
}

void TMainForm::berdasProgramm1Click() {
    // Without an about box set, the command does nothing.
    if (AboutBox)
        windowPrompts_->Run(*AboutBox);
}
