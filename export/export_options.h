#pragma once

#include "outputs.h"

#include <QPageSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// What one run of tarnivo-export is asked to do. Every option of the tool is
// declared in export_options.cpp, one line each.
struct ExportOptions {
    QString input; // a project (".ver") or a picture

    // Output files; an empty name writes nothing.
    QString json;
    QString results;
    QString project;
    QString csv;
    QString svg;
    QString png;
    QString pngLines;
    QString pdf;
    QString dxfArcs;
    QString emf;
    QString rectified;

    // The PDF: the picture with the line work placed on the page, the line
    // work alone, or both at the set scale reduced 1:ratio over as many
    // pages as it takes; the paper and its direction.
    enum class PdfMode { Picture, Lines, Scale };
    PdfMode pdfMode = PdfMode::Picture;
    std::int32_t ratio = 1;
    QPageSize::PageSizeId page = QPageSize::A4;
    bool landscape = false;

    std::int32_t decimalsLength = 2;
    std::int32_t decimalsOther = 4;
    std::int32_t divide = 4; // parts of each curve in the DXF, as the DXF dialog asks
    std::int32_t zoom = 0;   // zoom of the EMF; 0: the zoom the work was saved with
    // Pixels per unit of the rectified picture; 0: the calibration's own.
    double rectifiedResolution = 0;

    // The outputs asked for, in the order the options are declared.
    struct Output {
        QString option; // its name, without the dashes
        QString file;
        OutputWriter write;
    };
    std::vector<Output> Outputs() const;
};

struct ParsedOptions {
    enum class Outcome { Run, Help, Version, UsageError };
    Outcome outcome = Outcome::Run;
    ExportOptions options;
    QString text; // the help, the version or what is wrong with the usage
};

// Parses the program's arguments (the program name first).
ParsedOptions ParseExportOptions(const QStringList& arguments);
