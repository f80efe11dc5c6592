/*
 * Sends pages first to last either straight to the printer or, when PDF output to a named file was
 * chosen, through an atomic file sink so that the file is replaced only on success. ChosenPages
 * turns the print dialog's range into pages within 1 to count.
 */
#include "print_job.h"

#include "core/safe_file.h"
#include "core/sink_device.h"

#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

bool PrintPages(QPrinter& printer, int first, int last, const PageDrawer& draw) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return DrawPages(printer, first, last, draw);
    AtomicFileSink file(printer.outputFileName());
    if (!file.IsOpen())
        return false;
    bool drawn = false;
    {
        SinkDevice device(file);
        QPdfWriter pdf(&device);
        pdf.setResolution(printer.resolution());
        pdf.setPageLayout(printer.pageLayout());
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator());
        // The pages count as drawn only if the sink also saw no write failure. The block destroys
        // the writer and the device before Commit runs.
        drawn = DrawPages(pdf, first, last, draw) && !device.Failed();
    }
    return drawn && file.Commit();
}

PageRange ChosenPages(const QPrinter& printer, int count) {
    count = std::max(count, 1);
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return {1, count};
    const int first = std::clamp(printer.fromPage(), 1, count);
    // With count 5, a range from 3 to 0 gives {3, 5}, and a range from 7 to 9 gives {5, 5}.
    const int last = std::clamp(printer.toPage() > 0 ? printer.toPage() : count, first, count);
    return {first, last};
}
