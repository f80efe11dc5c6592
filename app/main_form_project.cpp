// Project files in the window: the two commands, the mapping between the
// controls and the stored settings, the question before unsaved work is
// given up, and the title that names the project.
#include "main_form.h"

#include "busy_cursor.h"
#include "color_swatch.h"
#include "number_spin.h"
#include "picture_loading.h"

#include "core/prompts.h"
#include "document/setting_limits.h"
#include "editor/editor.h"
#include "files/project_file.h"
#include "i18n/translateunit.h"
#include "render/stored_label_font.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QSignalBlocker>

#include <array>

namespace {

// Kept in the bar-separated form; QtFileFilter converts it at each dialog.
const QString kProjectFilter = QStringLiteral("Vermessungsprojekt (*.ver)|*.ver");

void ShowFailure(const ProjectResult& result) {
    CurrentPrompts().ShowMessage(result.Message(), QString(), MessageIcon::None,
                                 MessageButtons::Ok);
}

} // namespace

void TMainForm::WireProject() {
    connect(Projektspeichern1, &QAction::triggered, this, [this] { Projektspeichern1Click(); });
    connect(Projektffnen1, &QAction::triggered, this, [this] { Projektffnen1Click(); });
}

// The check marks in the order the file stores them.
std::array<QAction*, kProjectFlags> TMainForm::ProjectFlagEntries() const {
    return {Anzeigen1,
            Ergebnisslisteanzeigen1,
            SchriftumrandenumdieLesbarkeitzuverbessern1,
            NachMessungwiederdenZeigerauswhlen1,
            BezeichnungfrElementeeingebenlassen1,
            PfeillngeundSchriftgrebeimffneneinesBildesautomatischvoreinstellen1};
}

// Counterpart of ApplyProjectSettings. The colour is stored as a 32-bit integer, and the flags
// follow the order of ProjectFlagEntries.
ProjectSettings TMainForm::CaptureProjectSettings() const {
    ProjectSettings s;
    s.lineColour = static_cast<std::int32_t>(Shape1->BrushColor());
    s.lineWidth = WidthEd->value();
    s.arrowLength = PfeillangEd->value();
    const auto entries = ProjectFlagEntries();
    for (std::size_t f = 0; f < entries.size(); ++f)
        s.flags[f] = entries[f]->isChecked();
    s.zoom = zoomed->value();
    s.font = StoredFontOf(labelFont);
    return s;
}

// The settings of an opened project, in their stored order. The fields'
// changes would each repaint; one repaint follows once all are set.
void TMainForm::ApplyProjectSettings(const ProjectSettings& s) {
    // The blockers stay in force until the function returns, so setting these three fields emits
    // no change signals. The colour swatch and the check marks are not blocked. The caller
    // repaints afterwards.
    const QSignalBlocker zoomQuiet(zoomed);
    const QSignalBlocker widthQuiet(WidthEd);
    const QSignalBlocker arrowQuiet(PfeillangEd);
    Shape1->SetBrushColor(static_cast<TColor>(s.lineColour));
    // Clamping keeps stored values that lie outside the allowed limits from reaching the fields.
    WidthEd->setValue(ClampLineWidth(s.lineWidth));
    PfeillangEd->setValue(ClampArrowLength(s.arrowLength));
    const auto entries = ProjectFlagEntries();
    for (std::size_t f = 0; f < entries.size(); ++f)
        entries[f]->setChecked(s.flags[f]);
    // The results list shows as its check mark says.
    Ergebnisslisteanzeigen1Click();
    zoomed->setValue(ClampZoom(s.zoom));
    labelFont = LabelFontFromStored(s.font);
}

// True only when a file name was chosen and the save succeeded. The current project file is
// offered as the default name.
bool TMainForm::Projektspeichern1Click() {
    const QString fileName = windowPrompts_->SaveFileName(
        this, {QStringLiteral("SaveDialog3"), QtFileFilter(kProjectFilter), QStringLiteral("ver"),
               project_.fileName});
    return !fileName.isEmpty() && saveprojekt(fileName);
}

bool TMainForm::saveprojekt(const QString& fileName) {
    ProjectResult result;
    {
        const BusyCursor busy;
        // The busy cursor ends with the braces, before any failure message is shown.
        result = ::saveprojekt(fileName, document, di, CaptureProjectSettings(), scale);
    }
    if (!result.Ok()) {
        ShowFailure(result);
        return false;
    }
    RememberProject(fileName);
    return true;
}

// Gives up when the user cancels the unsaved-work question or its save. The open dialog starts in
// the current project's folder, or with no folder when there is no project yet.
bool TMainForm::Projektffnen1Click() {
    if (!SaveWorkFirst(project_.saved.WorkAtRisk(document, scale)))
        return false;
    const QString start =
        project_.fileName.isEmpty() ? QString() : QFileInfo(project_.fileName).path();
    const QString fileName = windowPrompts_->OpenFileName(this, {QStringLiteral("OpenDialog2"),
                                                                 QtFileFilter(kProjectFilter),
                                                                 QStringLiteral("ver"), start});
    return !fileName.isEmpty() && openprojekt(fileName);
}

// The whole file is read into objects of its own first; the open work is
// replaced only once all of it was read.
bool TMainForm::openprojekt(const QString& fileName) {
    ProjectData read;
    ProjectResult result;
    {
        const BusyCursor busy;
        result = ::openprojekt(fileName, read);
    }
    if (!result.Ok()) {
        ShowFailure(result);
        return false;
    }
    TakeDocumentAndPicture(read, document, di);
    editor->WorkReplaced();
    // The steps before refer to the work given up.
    editor->History().Clear();
    project_.saved.PictureReplaced();
    ApplyProjectSettings(OpenedSettings(read.settings));
    // A file without a scale leaves the current scale in place.
    if (read.scale)
        scale = *read.scale;
    // Comes after the scale is set, because Remember records the current document and scale as the
    // saved state that WorkAtRisk later compares against.
    RememberProject(fileName);
    PaintBox1Paint();
    return true;
}

void TMainForm::OpenFromCommandLine(const QString& fileName) {
    // The file name alone decides between a project and a picture.
    if (IsProjectFileName(fileName))
        openprojekt(fileName);
    else
        LadeBild(fileName);
}

void TMainForm::RememberProject(const QString& fileName) {
    project_.fileName = fileName;
    project_.saved.Remember(document, scale);
    setWindowTitle(ProjectWindowTitle(fileName));
}

// True means the caller may go on. Yes returns what the save returns, so cancelling its file
// dialog or a failed save also stops the caller. No goes on without saving. Any other answer, such
// as Cancel, stops.
bool TMainForm::SaveWorkFirst(bool atRisk) {
    if (!atRisk)
        return true;
    const QString question = TranslateText(QStringLiteral(
        "Die Messungen sind noch nicht gespeichert. Wollen Sie das Projekt speichern?"));
    switch (CurrentPrompts().ShowMessage(question, QString(), MessageIcon::Question,
                                         MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
        return Projektspeichern1Click();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

// Only unsaved elements count here, not the scale. When nothing is at risk, the editor's own
// Neu1Click runs; after the question, NewDocument runs unless the user cancelled.
void TMainForm::Neu1Click() {
    if (!project_.saved.ElementsAtRisk(document)) {
        editor->Neu1Click();
        return;
    }
    if (SaveWorkFirst(true))
        editor->NewDocument();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!SaveWorkFirst(project_.saved.WorkAtRisk(document, scale))) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
