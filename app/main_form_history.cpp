// The history in the window: "Rückgängig" and "Wiederholen" at the top of
// "Bearbeiten", the scale command and opening a picture as steps, the keys of
// the drawing surface (Escape, arrows, Ctrl+C, Ctrl+V), the status bar's
// guidance and the loupe.
#include "main_form.h"

#include "loupe.h"
#include "paint_box.h"

#include "editor/editor.h"
#include "editor/measuring_tool.h"
#include "editor/work_changes.h"
#include "i18n/translateunit.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QUndoStack>

namespace {

// The entry text with the step it takes back or makes again.
QString EntryText(const char* entry, const QString& step) {
    const QString text = TranslateText(QString::fromUtf8(entry));
    return step.isEmpty() ? text : text + QStringLiteral(": ") + step;
}

QMenu* MenuNamed(QMenuBar* bar, const QString& name) {
    for (QAction* entry : bar->actions())
        if (entry->menu() && entry->menu()->objectName() == name)
            return entry->menu();
    return nullptr;
}

} // namespace

void TMainForm::WireHistory() {
    QMenu* bearbeiten = MenuNamed(menuBar(), QStringLiteral("Bearbeiten1"));
    QAction* first = bearbeiten->actions().value(0);
    Rueckgaengig1 = new QAction(QStringLiteral("Rückgängig"), this);
    Rueckgaengig1->setObjectName(QStringLiteral("Rueckgaengig1"));
    Rueckgaengig1->setShortcut(QKeySequence::Undo);
    Wiederholen1 = new QAction(QStringLiteral("Wiederholen"), this);
    Wiederholen1->setObjectName(QStringLiteral("Wiederholen1"));
    Wiederholen1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    bearbeiten->insertAction(first, Rueckgaengig1);
    bearbeiten->insertAction(first, Wiederholen1);
    bearbeiten->insertSeparator(first);
    connect(Rueckgaengig1, &QAction::triggered, this, [this] { Rueckgaengig1Click(); });
    connect(Wiederholen1, &QAction::triggered, this, [this] { Wiederholen1Click(); });

    QUndoStack& stack = editor->History().Stack();
    Rueckgaengig1->setEnabled(false);
    Wiederholen1->setEnabled(false);
    connect(&stack, &QUndoStack::canUndoChanged, Rueckgaengig1, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, Wiederholen1, &QAction::setEnabled);
    // The entries name the step; their own words are translated when the
    // step is taken, like the windows at the first show.
    connect(&stack, &QUndoStack::undoTextChanged, this,
            [this](const QString& step) { Rueckgaengig1->setText(EntryText("Rückgängig", step)); });
    connect(&stack, &QUndoStack::redoTextChanged, this,
            [this](const QString& step) { Wiederholen1->setText(EntryText("Wiederholen", step)); });

    QMenu* einstellungen = MenuNamed(menuBar(), QStringLiteral("Einstellungen1"));
    einstellungen->addSeparator();
    Lupe1 = einstellungen->addAction(QStringLiteral("Lupe beim Setzen von Punkten anzeigen"));
    Lupe1->setObjectName(QStringLiteral("Lupe1"));
    Lupe1->setCheckable(true);
    Lupe1->setChecked(true);
    connect(Lupe1, &QAction::triggered, this, [this] { Lupe1Click(); });
    loupe = new TLoupe(PaintBox1);

    PaintBox1->onKey = [this](const QKeyEvent& key) {
        if (key.matches(QKeySequence::Copy)) {
            editor->Kopieren1Click();
            return true;
        }
        if (key.matches(QKeySequence::Paste)) {
            editor->Einfgen1Click();
            return true;
        }
        const bool large = key.modifiers() & Qt::ShiftModifier;
        switch (key.key()) {
        case Qt::Key_Escape:
            editor->Escape();
            break;
        case Qt::Key_Left:
            editor->ArrowKey(-1, 0, large);
            break;
        case Qt::Key_Right:
            editor->ArrowKey(1, 0, large);
            break;
        case Qt::Key_Up:
            editor->ArrowKey(0, -1, large);
            break;
        case Qt::Key_Down:
            editor->ArrowKey(0, 1, large);
            break;
        default:
            editor->History().Seal(); // another key ends a run of arrows
            return false;
        }
        UpdateGuidance();
        return true;
    };
    PaintBox1->onLeave = [this] { loupe->hide(); };
    for (QToolButton* button : ToolButtons()) {
        connect(button, &QToolButton::toggled, this, [this] { UpdateGuidance(); });
        // A tool chosen means work on the surface: its keys work at once.
        connect(button, &QToolButton::clicked, this,
                [this] { PaintBox1->setFocus(Qt::OtherFocusReason); });
    }
}

// Buttons of the window have no use for the surface's keys: with the focus
// left on one ("Farbe wählen" after its dialog, a check box) the arrows,
// Escape, Ctrl+C and Ctrl+V still reach the surface. Text fields and the
// results list keep their own meaning of the keys.
bool TMainForm::SurfaceKeyOnButton(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (event->type() != QEvent::KeyPress || !button || button->window() != this)
        return false;
    return PaintBox1->onKey(*static_cast<QKeyEvent*>(event));
}

// A spin field or the results list has no use for Escape: it comes up here
// and abandons the gesture as on the surface.
void TMainForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return QMainWindow::keyPressEvent(event);
    editor->Escape();
    UpdateGuidance();
}

void TMainForm::Rueckgaengig1Click() {
    editor->Undo();
    UpdateGuidance();
}

void TMainForm::Wiederholen1Click() {
    editor->Redo();
    UpdateGuidance();
}

void TMainForm::Lupe1Click() {
    if (!Lupe1->isChecked())
        loupe->hide();
}

void TMainForm::UpdateGuidance() {
    StatusBar1->showMessage(editor->Guidance());
}

// After every pointer event: the guidance for the next press, and the loupe
// while a point is being placed or a handle dragged, unless the picture is
// hidden or the surface zoomed in so far that the loupe would show nothing
// larger.
void TMainForm::PointerEventDone(int x, int y) {
    UpdateGuidance();
    if (!Lupe1->isChecked())
        return;
    const bool placing = MeasuringToolFor(ToolDown()) != nullptr;
    if ((placing || editor->DraggingHandle()) && ShowPicCheck->isChecked() &&
        TLoupe::Magnifies(View().zoom) && PaintBox1->rect().contains(x, y))
        loupe->ShowAt(di, View(), QPoint(x, y));
    else
        loupe->hide();
}

// The scale through "Numerisch" is one step when the dialog was confirmed
// and changed anything.
void TMainForm::Numerisch1Click() {
    editor->Settle();
    const ScaleChanged::State before{scale, ScaleLineShown()};
    if (!Numerisch())
        return;
    ScaleChanged::State after{scale, ScaleLineShown()};
    if (after.scale.mas1 == before.scale.mas1 && after.scale.mas2 == before.scale.mas2 &&
        after.scale.einh == before.scale.einh && after.scale.plane == before.scale.plane &&
        after.lineShown == before.lineShown)
        return;
    Changes changes;
    changes.push_back(std::make_unique<ScaleChanged>(before, std::move(after)));
    editor->History().Record(TranslateText(QStringLiteral("Maßstab")), std::move(changes));
}

// A picture from a file is still in that file: opened over work with
// nothing unsaved and no elements, it leaves the work unmodified. A scan is
// nowhere else.
void TMainForm::ReplacePicture(const dib& picture, PictureSource source) {
    editor->Settle();
    THistory& history = editor->History();
    const bool nothingToLose = history.IsClean() && document.count() == 0;
    Changes changes;
    changes.push_back(std::make_unique<PictureReplaced>(di));
    di = picture;
    const bool fromFile = source == PictureSource::File;
    history.Record(
        TranslateText(fromFile ? QStringLiteral("Bild öffnen") : QStringLiteral("Scannen")),
        std::move(changes));
    if (fromFile && nothingToLose)
        history.SetClean();
}

bool TMainForm::ScaleLineShown() const {
    return Anzeigen1->isChecked();
}

void TMainForm::SetScaleLineShown(bool shown) {
    Anzeigen1->setChecked(shown);
}

// The next press lands exactly where the pointer now is: the surface hears
// of the movement at once, whether or not the window system reports it.
void TMainForm::MovePointerBy(std::int32_t dx, std::int32_t dy) {
    const QPoint from = PaintBox1->mapFromGlobal(QCursor::pos());
    const QPoint to = from + QPoint(dx, dy);
    QCursor::setPos(PaintBox1->mapToGlobal(to));
    editor->PaintBox1MouseMove(to.x(), to.y());
    PointerEventDone(to.x(), to.y());
}
