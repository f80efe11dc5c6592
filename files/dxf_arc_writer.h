#pragma once

#include "arc_search.h"
#include "document/document.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// DXF for CNC: the straight lines, curves (kinds 0, 1, 2) and ellipses of the
// document as polylines whose vertices carry bulges, so every curve is made of
// circular arcs and no spline or ellipse entity appears. A picture point
// (x, y) becomes the DXF point (x ÷ 72, −y ÷ 72). Each curve is taken as cubic
// Bézier pieces (an ellipse as 16), each piece is cut into `divide` parts and
// each part replaced by the arc through its ends that passes nearest its
// middle. The text has one item per line, lines end in CR LF.

// How the arc's middle is chosen among the candidates of a part; the program
// always uses NearestCandidate, tests and benchmarks compare it with the search
// over every candidate.
using ArcCandidateSearch = std::int32_t (*)(const ArcChord&);

QByteArray DxfArcText(const TDocument& document, std::int32_t divide,
                      ArcCandidateSearch search = NearestCandidate);

// Writes the DXF text to fileName, replacing the file only once every byte is
// written. On failure the message "Konnte diese Datei nicht erstellen:" with
// the file name appears with the error icon, an existing file stays as it was,
// and the result is false.
bool savedxfArc(const QString& fileName, const TDocument& document, std::int32_t divide);
