#pragma once

class ByteSink;
class OpenedWork;
struct ExportOptions;

// The outputs of the export tool. Each writes one file's bytes from the
// opened work; false when a write failed.
using OutputWriter = bool (*)(const OpenedWork& work, const ExportOptions& options, ByteSink& file);

// --json: elements, scale, picture, settings and results as JSON.
bool WriteWorkJson(const OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --results: the results list as shown, a row per line, cells joined by TAB.
bool WriteResultsText(const OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --project: the work saved again as a project.
bool WriteProjectAgain(const OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --dxf-arcs: the line work as DXF for CNC, cut with --divide.
bool WriteDxfArcs(const OpenedWork& work, const ExportOptions& options, ByteSink& file);
// --emf: the line work as an enhanced metafile at --zoom, or the work's zoom.
bool WriteEmf(const OpenedWork& work, const ExportOptions& options, ByteSink& file);
