#pragma once

#include <QString>

class ByteSink;
class OpenedWork;
struct ExportOptions;

// The outputs of the export tool. Each writes one file's bytes from the
// opened work; false when a write failed. Drawings render the paint pass,
// which writes the derived values back into the work.
using OutputWriter = bool (*)(OpenedWork& work, const ExportOptions& options, ByteSink& file);

// --json: elements, scale, picture, settings and results as JSON.
bool WriteWorkJson(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --results: the results list as shown, a row per line, cells joined by TAB.
bool WriteResultsText(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --project: the work saved again as a project.
bool WriteProjectAgain(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --csv: the results list as CSV for a German spreadsheet.
bool WriteResultsCsv(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --svg: the line work as SVG.
bool WriteLinesSvg(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --png, --png-lines: the picture with the line work, or the line work alone.
bool WritePicturePng(OpenedWork& work, const ExportOptions& options, ByteSink& file);
bool WriteLinesPng(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --pdf: the printout of --pdf-mode on paper of --page.
bool WritePrintPdf(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --dxf-arcs: the line work as DXF for CNC, cut with --divide.
bool WriteDxfArcs(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --emf: the line work as an enhanced metafile at --zoom, or the work's zoom.
bool WriteEmf(OpenedWork& work, const ExportOptions& options, ByteSink& file);

// Why the outputs asked for cannot be made of this work (a print at the set
// scale whose unit is no length, or that would take too many pages), or
// nothing.
QString OutputProblem(OpenedWork& work, const ExportOptions& options);
// --rectified: the plane of the work's four-corner scale seen from above, at
// --rectified-resolution pixels per unit (0: as many as the picture gives
// the calibration rectangle), with the line work; PNG, or JPEG for ".jpg"
// and ".jpeg". False when the work has no such scale or the picture would be
// too large.
bool WriteRectifiedPicture(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// Why --rectified cannot be written from work; empty when it can.
QString RectifiedProblem(const OpenedWork& work, const ExportOptions& options);
