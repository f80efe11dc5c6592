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
#include "editor/work_changes.h"
#include "files/project_file.h"
#include "i18n/translateunit.h"
#include "render/stored_label_font.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QUndoStack>

#include <array>

namespace {

const QString kProjectFilter = QStringLiteral("Vermessungsprojekt (*.ver)|*.ver");

void ShowFailure(const ProjectResult& result) {
    CurrentPrompts().ShowMessage(result.Message(), QString(), MessageIcon::None,
                                 MessageButtons::Ok);
}

} // namespace

void TMainForm::WireProject() {
    connect(Projektspeichern1, &QAction::triggered, this, [this] { Projektspeichern1Click(); });
    connect(Projektffnen1, &QAction::triggered, this, [this] { Projektffnen1Click(); });
    // Undoing an opened project brings back the settings and the file name
    // of the work before it.
    Work& work = editor->History().TheWork();
    work.shownProject = [this] {
        return ShownProject{CaptureProjectSettings(), project_.fileName};
    };
    work.showProject = [this](const ShownProject& shown) {
        ApplyProjectSettings(shown.settings);
        project_.fileName = shown.fileName;
        UpdateTitle();
    };
    connect(&editor->History().Stack(), &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });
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
    const QSignalBlocker zoomQuiet(zoomed);
    const QSignalBlocker widthQuiet(WidthEd);
    const QSignalBlocker arrowQuiet(PfeillangEd);
    Shape1->SetBrushColor(static_cast<TColor>(s.lineColour));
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
        result = ::saveprojekt(fileName, document, di, CaptureProjectSettings(), scale);
    }
    if (!result.Ok()) {
        ShowFailure(result);
        return false;
    }
    RememberProject(fileName);
    return true;
}

bool TMainForm::Projektffnen1Click() {
    if (!SaveWorkFirst())
        return false;
    const QString start =
        project_.fileName.isEmpty() ? QString() : QFileInfo(project_.fileName).path();
    const QString fileName = windowPrompts_->OpenFileName(this, {QStringLiteral("OpenDialog2"),
                                                                 QtFileFilter(kProjectFilter),
                                                                 QStringLiteral("ver"), start});
    return !fileName.isEmpty() && openprojekt(fileName);
}

// The whole file is read into objects of its own first; the open work is
// replaced only once all of it was read, as one step of the history that
// keeps the work given up.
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
    editor->Settle();
    THistory& history = editor->History();
    Changes changes;
    changes.push_back(ProjectOpened::Open(history.TheWork(), read, fileName));
    editor->WorkReplaced();
    history.Record(TranslateText(QStringLiteral("Projekt öffnen")), std::move(changes));
    RememberProject(fileName);
    PaintBox1Paint();
    return true;
}

void TMainForm::OpenFromCommandLine(const QString& fileName) {
    if (IsProjectFileName(fileName))
        openprojekt(fileName);
    else
        LadeBild(fileName);
}

void TMainForm::RememberProject(const QString& fileName) {
    project_.fileName = fileName;
    editor->History().SetClean();
    UpdateTitle();
}

void TMainForm::UpdateTitle() {
    setWindowTitle(ProjectWindowTitle(project_.fileName, !editor->History().IsClean()));
}

bool TMainForm::SaveWorkFirst() {
    if (editor->History().IsClean())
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

// The elements are unsaved when the work changed since it was saved or
// opened.
void TMainForm::Neu1Click() {
    if (document.count() == 0 || editor->History().IsClean()) {
        editor->Neu1Click();
        return;
    }
    if (SaveWorkFirst())
        editor->NewDocument();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!SaveWorkFirst()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
