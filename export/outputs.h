#pragma once

#include <QString>

class ByteSink;
class OpenedWork;
struct ExportOptions;

// The outputs of the export tool. Each writes one file's bytes from the
// opened work (a drawing pass writes its derived values back, as in the
// window); false when a write failed.
using OutputWriter = bool (*)(OpenedWork& work, const ExportOptions& options, ByteSink& file);

// --json: elements, scale, picture, settings and results as JSON.
bool WriteWorkJson(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --results: the results list as shown, a row per line, cells joined by TAB.
bool WriteResultsText(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --project: the work saved again as a project.
bool WriteProjectAgain(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --dxf-arcs: the line work as DXF for CNC, cut with --divide.
bool WriteDxfArcs(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --emf: the line work as an enhanced metafile at --zoom, or the work's zoom.
bool WriteEmf(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --rectified: the plane of the work's four-corner scale seen from above, at
// --rectified-resolution pixels per unit (0: as many as the picture gives
// the calibration rectangle), with the line work; PNG, or JPEG for ".jpg"
// and ".jpeg". False when the work has no such scale or the picture would be
// too large.
bool WriteRectifiedPicture(OpenedWork& work, const ExportOptions& options, ByteSink& file);
// Why --rectified cannot be written from work; empty when it can.
QString RectifiedProblem(const OpenedWork& work, const ExportOptions& options);
