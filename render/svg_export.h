#pragma once

#include "output_render.h"

class ByteSink;

// The line work as vector SVG: every element exactly as the paint pass draws
// it (lines, arrowheads, value texts, labels, markers of selected elements),
// in surface pixels of the work's zoom, the picture left out. Each element is
// one group of its own, in list order, with the id "element-<n>" (n from 1)
// and a title naming its kind and label, so that vector editors can pick
// elements one by one. False when writing failed.
bool WriteSvg(OutputWork& work, ByteSink& file);
