#pragma once

#include "core/dib.h"
#include "document/document.h"
#include "document/measure.h"
#include "document/view_transform.h"
#include "files/project_file.h"
#include "render/drawing_settings.h"
#include "render/output_render.h"

#include <QString>
#include <QStringList>

#include <vector>

class ResultsModel;

// A piece of work opened without a window: what the main window holds after
// it opened the same file at a fresh start, with the same rules. Outputs are
// made from it.
class OpenedWork {
public:
    // The fresh start: an empty document over a white 320 × 320 picture, the
    // scale 1 : 1 "Pixel", the window's first settings.
    OpenedWork();
    ~OpenedWork();
    OpenedWork(const OpenedWork&) = delete;
    OpenedWork& operator=(const OpenedWork&) = delete;

    // Opens a project file as "Projekt öffnen..." does. On failure the work
    // stays as it was.
    ProjectResult OpenProject(const QString& fileName);
    // Opens a picture as "Bild öffnen..." does, fitting the zoom to the
    // surface of a fresh window; false when it cannot be read (message 5).
    bool OpenPicture(const QString& fileName);

    // The repaint that follows an open: every derived value as drawn.
    void Repaint();

    // The settings as a project file stores them, and as the paint pass
    // reads them.
    ProjectSettings Settings() const;
    DrawingSettings Drawing() const;
    ViewTransform View() const { return {static_cast<std::int32_t>(shown.zoom), 0, 0}; }

    // The results list as the window shows it: its rows, and the cells of
    // each row.
    void FillResults(ResultsModel& model) const;
    std::vector<QStringList> ResultCells() const;

    // The work as every drawing output renders it, at picture resolution.
    OutputWork Output() { return OutputWork{document, picture, scale, Drawing(), calc}; }

    TDocument document;
    dib picture{};
    Scale scale;
    VertexTotals calc;

    // The controls of the window: the settings as they show them (zoom a
    // whole per cent, fields in range), and the label font, which keeps its
    // pixel height; Settings() gives both in stored form.
    ProjectSettings shown;
    LabelFont labelFont;
    std::int32_t decimalsLength = 2;
    std::int32_t decimalsOther = 4;
};
