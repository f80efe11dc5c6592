// The main window as the editor's host: tool buttons, modifier keys, feedback
// drawing, scroll positions and the label and inclination dialogs.
#include "main_form.h"

#include "paint_box.h"

#include "language_commands.h"

#include "editor/editor.h"
#include "editor/label_dialogs.h"
#include "editor/massstab_form.h"
#include "editor/scale_command.h"
#include "i18n/translateunit.h"
#include "render/primitives.h"
#include "render/qpainter_canvas.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include <array>
#include <utility>

namespace {

// Each tool is paired with the member that holds its button, and ToolButtons, ButtonOf and
// ToolDown all walk this table in the same order. So ToolDown reports the first checked button
// from Zeiger to Perspektive, and a tool not listed here has no button: ButtonOf gives nullptr and
// SetToolDown does nothing.
const std::array<std::pair<Tool, QToolButton * TMainForm::*>, 12> kToolButtons = {{
    {Tool::Zeiger, &TMainForm::ZeigerBtn},
    {Tool::Hand, &TMainForm::HandBtn},
    {Tool::Dimension, &TMainForm::DimensionBtn},
    {Tool::Strecke, &TMainForm::StreckeBtn},
    {Tool::Polygon, &TMainForm::PolygonBtn},
    {Tool::Rect, &TMainForm::RectBtn},
    {Tool::Circle, &TMainForm::CircleBtn},
    {Tool::Schraeg, &TMainForm::SchraegBtn},
    {Tool::Massstab, &TMainForm::massstabBtn},
    {Tool::Text, &TMainForm::TextBtn},
    {Tool::Angle, &TMainForm::AngleBtn},
    {Tool::Perspektive, &TMainForm::PerspektiveBtn},
}};

} // namespace

void TMainForm::WireEditor() {
    // The editor works on the window's own document, scale and picture, with the window as both
    // its host and its prompts. PaintBox1 and the menu actions must already exist, because their
    // handlers are set here.
    editor = std::make_unique<TEditor>(document, scale, di, *this, *this);
    PaintBox1->onMouseDown = [this](Qt::MouseButton button, int x, int y,
                                    Qt::KeyboardModifiers mods) {
        // The modifiers are stored before the editor handles the event, so Keys() gives this
        // event's keys during the call. PointerEventDone then refreshes the guidance and the
        // loupe.
        keys_ = modifiers_.At(mods);
        editor->PaintBox1MouseDown(button, x, y);
        PointerEventDone(x, y);
    };
    PaintBox1->onMouseMove = [this](int x, int y, Qt::KeyboardModifiers mods) {
        keys_ = modifiers_.At(mods);
        editor->PaintBox1MouseMove(x, y);
        PointerEventDone(x, y);
    };
    PaintBox1->onMouseUp = [this](Qt::MouseButton button, int x, int y,
                                  Qt::KeyboardModifiers mods) {
        keys_ = modifiers_.At(mods);
        editor->PaintBox1MouseUp(button, x, y);
        PointerEventDone(x, y);
    };
    connect(Neu1, &QAction::triggered, this, [this] { Neu1Click(); });
    connect(Kopieren1, &QAction::triggered, this, [this] { editor->Kopieren1Click(); });
    connect(Einfgen1, &QAction::triggered, this, [this] { editor->Einfgen1Click(); });
    connect(Lschen1, &QAction::triggered, this, [this] { editor->Lschen1Click(); });
    connect(Beschreibungbearbeiten1, &QAction::triggered, this,
            [this] { editor->Beschreibungbearbeiten1Click(); });
    connect(Grafisch1, &QAction::triggered, this, [this] { Grafisch1Click(); });
    connect(Numerisch1, &QAction::triggered, this, [this] { Numerisch1Click(); });
}

std::vector<QToolButton*> TMainForm::ToolButtons() const {
    std::vector<QToolButton*> buttons;
    for (const auto& entry : kToolButtons)
        buttons.push_back(this->*entry.second);
    return buttons;
}

QToolButton* TMainForm::ButtonOf(Tool tool) const {
    for (const auto& [t, member] : kToolButtons)
        if (t == tool)
            return this->*member;
    return nullptr;
}

// Every button is dereferenced, so all twelve must exist. The result is Tool::None when no button
// is checked.
Tool TMainForm::ToolDown() const {
    for (const auto& [tool, member] : kToolButtons)
        if ((this->*member)->isChecked())
            return tool;
    return Tool::None;
}

// This only checks the button, so no other button is unchecked here. Tool::None, or a tool without
// a button, changes nothing.
void TMainForm::SetToolDown(Tool tool) {
    if (QToolButton* button = ButtonOf(tool))
        button->setChecked(true);
}

bool TMainForm::AskForLabels() const {
    return BezeichnungfrElementeeingebenlassen1->isChecked();
}

bool TMainForm::BackToPointer() const {
    return NachMessungwiederdenZeigerauswhlen1->isChecked();
}

void TMainForm::massstabBtnClick() {
    ToolButtonClick(massstabBtn);
}

void TMainForm::Grafisch1Click() {
    massstabBtnClick();
}

// The dialog runs through windowPrompts_, so a replacement set with SetWindowPrompts can answer
// it. The scale line's check follows the dialog only when the dialog was confirmed, yet the
// surface repaints either way. The result is true only for a confirmed dialog, and Numerisch1Click
// relies on that to decide whether to record a step.
bool TMainForm::Numerisch() {
    if (!massstabForm)
        return false;
    const std::optional<ScaleDialogValues> values =
        RunNumerisch(*massstabForm, scale, Anzeigen1->isChecked(),
                     [this](QDialog& dialog) { return windowPrompts_->Run(dialog); });
    if (values)
        Anzeigen1->setChecked(values->showScaleLine);
    PaintBox1Paint();
    return values.has_value();
}

// The language and the named scales of the options file, and the check mark
// of the stored language; a missing file changes nothing.
void TMainForm::LoadOptions() {
    // Language 0 is set and ticked first, so a missing options file or a missing massstabForm
    // leaves language 0 in force. The tick is then moved to the loaded value.
    languagesetto = 0;
    SetCurrentLanguage(0);
    languageCommands->TickLanguage(0);
    languagesetto = massstabForm ? LoadOptionsIntoDialog(*massstabForm) : 0;
    languageCommands->TickLanguage(languagesetto);
}

void TMainForm::DrawFeedback(const std::function<void(Canvas&)>& draw) {
    // The frame is painted into bit without being shown, then the feedback is drawn over it, and
    // both are presented once. The surface therefore never shows the frame without its feedback.
    donotreallypaint = true;
    PaintBox1Paint();
    donotreallypaint = false;
    {
        QPainter painter(&bit);
        QPainterCanvas canvas(painter, bit.width(), bit.height());
        draw(canvas);
    }
    Present();
}

// A movement of a drag: the moving elements over the layer of everything
// else, then the results, whose values of the moving elements changed.
void TMainForm::RepaintDragged(std::span<const std::uint32_t> moving) {
    // While an export or a feedback pass is painting, the drag layer is bypassed and a full paint
    // runs instead.
    if (paintforexport || donotreallypaint) {
        PaintBox1Paint();
        return;
    }
    const DrawingSettings settings = Settings();
    PaintContext ctx{document, scale, View(), settings, calc};
    dragLayer_.Render(bit, PaintBox1->size(), ctx, di, moving);
    Present();
    ListObjekte();
}

LabelMeasure TMainForm::MeasureLabel() {
    return CanvasTextMeasure(ScaledLabelFont(Settings(), View()));
}

std::int32_t TMainForm::HorizontalScroll() const {
    return ScrollBar1->value();
}

std::int32_t TMainForm::VerticalScroll() const {
    return ScrollBar2->value();
}

void TMainForm::SetScrollQuietly(std::int32_t horizontal, std::int32_t vertical) {
    // The flag is held while both scroll values change, so handlers that read donotpaintnow can
    // skip painting for each change.
    donotpaintnow = true;
    ScrollBar1->setValue(horizontal);
    ScrollBar2->setValue(vertical);
    donotpaintnow = false;
}

// The result is nullopt when there is no dialog or it was cancelled; otherwise it is the edited
// text, which may be empty.
std::optional<QString> TMainForm::AskLabel(const QString& initial) {
    if (!BezeichnungForm)
        return std::nullopt;
    BezeichnungForm->Edit1->setText(initial);
    if (!windowPrompts_->Run(*BezeichnungForm))
        return std::nullopt;
    return BezeichnungForm->Edit1->text();
}

// The result is nullopt when there is no dialog or it was cancelled; otherwise it is the value the
// field holds after the dialog.
std::optional<double> TMainForm::AskInclination(double initial) {
    if (!NeigungForm)
        return std::nullopt;
    NeigungForm->neiged->setValue(initial);
    if (!windowPrompts_->Run(*NeigungForm))
        return std::nullopt;
    return NeigungForm->neiged->value();
}
