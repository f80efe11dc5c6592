/*
 * Builds a piece of work outside any window and keeps it for the outputs. The constructor sets a
 * placeholder picture and takes the unit from message 3. OpenProject and OpenPicture then replace
 * parts of that state. Settings, Drawing and View turn the shown settings and the label font into
 * the forms that saving, painting and the results list read. Each is computed again on every call,
 * so a change to shown reaches the next output. Repaint runs the derived-value pass over the
 * document, scale and view, and passes calc along with them.
 */
#include "opened_work.h"

#include "core/image_library.h"
#include "document/results_model.h"
#include "document/setting_limits.h"
#include "i18n/message_catalogue.h"
#include "render/derived_values.h"
#include "render/stored_label_font.h"

OpenedWork::OpenedWork() {
    picture = PlaceholderDib();
    scale.einh = GetMessageText(3);
}

// The object owns its picture and frees it here; copying is deleted, so each dib is freed by one
// object only.
OpenedWork::~OpenedWork() {
    FreeDib(picture);
}

ProjectResult OpenedWork::OpenProject(const QString& fileName) {
    ProjectData read;
    const ProjectResult result = openprojekt(fileName, read);
    // A failed read returns before anything is taken, so document, picture, settings and scale
    // stay as they were.
    if (!result.Ok())
        return result;
    TakeDocumentAndPicture(read, document, picture);
    shown = OpenedSettings(read.settings);
    labelFont = LabelFontFromStored(shown.font);
    // A project without a stored scale keeps the current one, which on a fresh work is the 1 : 1
    // scale.
    if (read.scale)
        scale = *read.scale;
    return result;
}

bool OpenedWork::OpenPicture(const QString& fileName) {
    dib opened = OpenDib(fileName);
    // A null pixel pointer means the file could not be read; the old picture is kept and not
    // freed.
    if (!opened.poi)
        return false;
    FreeDib(picture);
    picture = opened;
    const PictureFit fit = FitPicture(kFreshSurfaceWidth, DibWidth(picture));
    shown.zoom = fit.zoom;
    // The zoom always follows the fit to a fresh surface width; arrow length and font height
    // follow it only when the adapt-to-picture flag is set.
    if (shown.flags[kFlagAdaptToPicture]) {
        shown.arrowLength = fit.arrowLength;
        labelFont.height = fit.fontHeight;
    }
    return true;
}

void OpenedWork::Repaint() {
    const DrawingSettings settings = Drawing();
    PaintContext ctx{document, scale, View(), settings, calc};
    RecomputeDerivedValues(ctx);
}

ProjectSettings OpenedWork::Settings() const {
    ProjectSettings s = shown;
    // The font is stored from labelFont, not from shown.font, so a height set by OpenPicture
    // reaches the saved settings.
    s.font = StoredFontOf(labelFont);
    return s;
}

DrawingSettings OpenedWork::Drawing() const {
    DrawingSettings s;
    s.lineColor = static_cast<TColor>(shown.lineColour);
    s.lineWidth = shown.lineWidth;
    s.arrowLength = shown.arrowLength;
    s.labelFont = labelFont;
    s.outlineText = shown.flags[kFlagOutlinedText];
    s.showScaleLine = shown.flags[kFlagScaleLine];
    s.decimalsLength = decimalsLength;
    s.decimalsOther = decimalsOther;
    return s;
}

void OpenedWork::FillResults(ResultsModel& model) const {
    model.SetRows(BuildResultRows(document, scale.plane.has_value()), ResultTypeNames::Current(),
                  decimalsOther);
}

// A temporary model is filled and read row by row, so the cells are the texts the list shows.
std::vector<QStringList> OpenedWork::ResultCells() const {
    ResultsModel model;
    FillResults(model);
    std::vector<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.push_back(model.RowTexts(row));
    return rows;
}
