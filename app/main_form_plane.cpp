// The plane scale in the window: "Perspektivisch..." in "Maßstab",
// which puts its tool down, the dialog that asks for the real size of the
// clicked rectangle, and "Entzerrtes Bild speichern..." in "Datei".
#include "main_form.h"

#include "busy_cursor.h"
#include "dialog_placement.h"
#include "paint_box.h"
#include "picture_loading.h"
#include "plane_scale_form.h"
#include "rectify_form.h"

#include "core/prompts.h"
#include "core/safe_file.h"
#include "editor/editor.h"
#include "i18n/message_catalogue.h"
#include "i18n/translateunit.h"
#include "render/rectified_picture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QScreen>
#include <QToolButton>

namespace {

// Looks through the menu bar's top-level entries for the one whose submenu has this object name,
// and returns that submenu, or nullptr when no entry matches.
QMenu* MenuOf(QMenuBar* bar, const QString& name) {
    for (QAction* entry : bar->actions())
        if (entry->menu() && entry->menu()->objectName() == name)
            return entry->menu();
    return nullptr;
}

// A new entry in menu right after the entry after.
QAction* EntryAfter(QMenu* menu, QAction* after, const char* name, const QString& text) {
    auto* entry = new QAction(text, menu);
    entry->setObjectName(QString::fromLatin1(name));
    const QList<QAction*> entries = menu->actions();
    const qsizetype at = entries.indexOf(after);
    // The new entry goes before the entry that follows after. If after is not in the menu (index
    // -1) or is the last entry, nullptr makes insertAction append it at the end. For example, with
    // entries A, B, C: after B gives at 1, so the new entry lands before C. After C gives at 2,
    // and 3 is not below 3, so the entry is appended.
    menu->insertAction(at >= 0 && at + 1 < entries.size() ? entries[at + 1] : nullptr, entry);
    return entry;
}

} // namespace

// Adds both menu entries beside Numerisch1 and AlsBildspeichernnurLinien1 and creates the two
// dialogs with this window as their Qt parent. It must run before AskPlaneSize or
// EntzerrtesBildspeichern1Click, which dereference planeScaleForm_ and rectifyForm_ without a
// check.
void TMainForm::WirePlane() {
    Perspektivisch1 = EntryAfter(MenuOf(menuBar(), QStringLiteral("Mastab1")), Numerisch1,
                                 "Perspektivisch1", QStringLiteral("Perspektivisch..."));
    EntzerrtesBildspeichern1 =
        EntryAfter(MenuOf(menuBar(), QStringLiteral("Datei1")), AlsBildspeichernnurLinien1,
                   "EntzerrtesBildspeichern1", QStringLiteral("Entzerrtes Bild speichern..."));
    connect(Perspektivisch1, &QAction::triggered, this, [this] { Perspektivisch1Click(); });
    connect(EntzerrtesBildspeichern1, &QAction::triggered, this,
            [this] { EntzerrtesBildspeichern1Click(); });
    planeScaleForm_ = new TPlaneScaleForm(this);
    rectifyForm_ = new TRectifyForm(this);
}

// The menu entry acts exactly like a click on the perspective tool button.
void TMainForm::Perspektivisch1Click() {
    ToolButtonClick(PerspektiveBtn);
}

// Returns nullopt when the dialog is not confirmed, otherwise the four values as the user left
// them. The dialog is resized before placing so that frameGeometry gives its laid-out size. If
// there is no screen, or PlaceBeside finds no spot, the dialog keeps its previous position.
std::optional<PlaneSize> TMainForm::AskPlaneSize(const PlaneSize& initial, const QRect& clear) {
    planeScaleForm_->Fill(initial);
    // Beside the clicked corners, so that they stay in sight.
    planeScaleForm_->adjustSize();
    // clear is in PaintBox1 coordinates; only its top-left is mapped to global coordinates, and
    // the size carries over unchanged.
    const QRect onScreen(PaintBox1->mapToGlobal(clear.topLeft()), clear.size());
    if (const QScreen* screen = PaintBox1->screen())
        if (const std::optional<QPoint> at = PlaceBeside(
                onScreen, planeScaleForm_->frameGeometry().size(), screen->availableGeometry()))
            planeScaleForm_->move(*at);
    if (!windowPrompts_->Run(*planeScaleForm_))
        return std::nullopt;
    return planeScaleForm_->Values();
}

void TMainForm::EntzerrtesBildspeichern1Click() {
    editor->Settle();
    // Without a perspective scale there is nothing to rectify, so the user only gets the hint.
    if (!scale.plane) {
        CurrentPrompts().ShowMessage(
            TranslateText(QStringLiteral("Es ist kein perspektivischer Maßstab gesetzt. Klicken "
                                         "Sie zuerst mit „Maßstab“ › „Perspektivisch...“ die "
                                         "vier Ecken eines Rechtecks bekannter Größe an.")),
            QString(), MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    const QSize picture(DibWidth(di), DibHeight(di));
    // The line-work choice is read back from the dialog itself, so it carries over from the last
    // showing. The resolution starts at the default for this plane.
    rectifyForm_->Fill(*scale.plane, picture, scale.einh, DefaultRectifiedResolution(*scale.plane),
                       rectifyForm_->LineWork());
    if (!windowPrompts_->Run(*rectifyForm_))
        return;
    const QString fileName = windowPrompts_->SaveFileName(
        this, {QStringLiteral("SaveDialog6"),
               QtFileFilter(QStringLiteral("PNG-Bild (*.png)|*.png|JPEG-Bild (*.jpg)|*.jpg")),
               QStringLiteral("png"), QString()});
    // An empty name means the save dialog was cancelled.
    if (!fileName.isEmpty())
        SaveRectified(fileName, rectifyForm_->Resolution(), rectifyForm_->LineWork());
}

// Returns false at once, with no message, when there is no plane scale or LayoutRectified yields
// no layout. Otherwise it returns whether the file was fully written and committed.
bool TMainForm::SaveRectified(const QString& fileName, double pixelsPerUnit, bool lineWork) {
    const std::optional<RectifiedLayout> layout =
        scale.plane
            ? LayoutRectified(*scale.plane, QSize(DibWidth(di), DibHeight(di)), pixelsPerUnit)
            : std::nullopt;
    if (!layout)
        return false;
    // Large views take a while: a progress dialog with a cancel button, and
    // the window takes no input meanwhile.
    QProgressDialog progress(TranslateText(QStringLiteral("Entzerrtes Bild wird gespeichert …")),
                             TranslateText(QStringLiteral("Abbrechen")), 0, 1000, this);
    progress.setWindowTitle(QApplication::applicationName());
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the estimated total time exceeds half a second, so short saves
    // show no dialog.
    progress.setMinimumDuration(500);
    bool cancelled = false;
    bool written = false;
    {
        const BusyCursor busy;
        const DrawingSettings settings = Settings();
        PaintContext ctx{document, scale, View(), settings, calc};
        AtomicFileSink file(fileName);
        // Short-circuit order: nothing is written when the file did not open, and Commit runs only
        // after WriteRectified succeeded.
        written =
            file.IsOpen() &&
            WriteRectified(ctx, di, *layout, lineWork, file, RectifiedFormatFor(fileName),
                           [&](double done) {
                               // The callback's done is scaled to the dialog's 0–1000 range; for
                               // example, 0.25 becomes 250. Returning false from the callback
                               // tells WriteRectified to stop.
                               progress.setValue(static_cast<int>(done * 1000));
                               QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                               cancelled = progress.wasCanceled();
                               return !cancelled;
                           }) &&
            file.Commit();
    }
    // reset closes the dialog before the repaint and any message.
    progress.reset();
    PaintBox1Paint(); // the values and text boxes of the window's own view
    // A cancel is not reported as a failure; only a write that failed on its own shows message 14.
    if (!written && !cancelled)
        CurrentPrompts().ShowMessage(GetMessageText(14), QString(), MessageIcon::None,
                                     MessageButtons::Ok);
    return written;
}
