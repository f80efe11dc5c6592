#pragma once

#include "render/page_output.h"

class QPrinter;

// Prints pages first … last (counted from 1) on the printer as the print
// dialog set it up. When the dialog chose a PDF file, the pages go into that
// file through a writer that replaces it only once every page was written; a
// failure then leaves an existing file as it was. False when printing failed.
bool PrintPages(QPrinter& printer, int first, int last, const PageDrawer& draw);

// The pages the dialog asked for out of count: all, or its page range.
struct PageRange {
    int first = 1;
    int last = 1;
};
PageRange ChosenPages(const QPrinter& printer, int count);
