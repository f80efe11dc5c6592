/*
 * Prints the drawing onto paged devices such as printers and PDF. DrawPages opens a painter on the
 * device, calls the drawer for each page and starts a new page between pages. LayOutTrueScale
 * works out from the zoom and the paper scale how large the drawing is on paper, leaves a footer
 * strip and tiles the drawing over overlapping pages. DrawTrueScalePage finds a page's tile and
 * renders the surface through RenderOnto, shifted so that tile fills the content area; it then
 * adds cutting guides and the footer. PagesText reports the resulting page count.
 */
#include "page_output.h"

#include "document/number_format.h"
#include "i18n/translateunit.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double kMmPerInch = 25.4;
// The scale bar takes at most this much of the footer's width.
constexpr double kScaleBarMaxMm = 50;

QFont FooterFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(7.5);
    return font;
}

// A bar of two halves, black and white, with its length beneath it.
void DrawScaleBar(QPainter& painter, const TrueScalePages& pages, const OutputWork& work,
                  const QRectF& area) {
    // Paper millimetres per scale unit. Example: 0.5 mm per surface pixel at zoom 200 with
    // mas1/mas2 = 1 gives 1 mm.
    const double mmPerUnit =
        pages.paperMmPerSurfacePixel * work.zoom / 100 * work.scale.mas1 / work.scale.mas2;
    const ScaleBar bar =
        ChooseScaleBar(mmPerUnit, std::min(kScaleBarMaxMm, area.width() / 3 / pages.devicePerMm));
    // No length fits, so no bar is drawn.
    if (bar.millimetres <= 0)
        return;
    const double mm = pages.devicePerMm;
    const double length = bar.millimetres * mm;
    // Placed 2 mm from the footer's left edge and 0.8 mm below its top, 1.2 mm high; every
    // millimetre is converted to device pixels.
    const QRectF whole(area.left() + 2 * mm, area.top() + 0.8 * mm, length, 1.2 * mm);
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * mm);
    painter.setPen(pen);
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(whole.topLeft(), QSizeF(length / 2, whole.height())));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(whole.center().x(), whole.top(), length / 2, whole.height()));
    const double labelTop = whole.bottom() + 0.3 * mm;
    const auto label = [&](double x, const QString& text) {
        // Each label is a 40 mm wide box centred on x and reaching to the footer's bottom edge.
        painter.drawText(QRectF(x - 20 * mm, labelTop, 40 * mm, area.bottom() - labelTop),
                         Qt::AlignHCenter | Qt::AlignTop, text);
    };
    label(whole.left(), QStringLiteral("0"));
    label(whole.right(), FormatFixed(bar.units, bar.decimals) + QLatin1Char(' ') + work.scale.einh);
}

void DrawFooter(QPainter& painter, const TrueScalePages& pages, int page, const OutputWork& work) {
    painter.save();
    painter.setFont(FooterFont());
    const QRectF& area = pages.footer;
    DrawScaleBar(painter, pages, work, area);
    painter.setPen(Qt::black);
    const QString ratio = TranslateText(QStringLiteral("Maßstab")) + QStringLiteral(" 1:") +
                          QString::number(pages.ratio);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter, ratio);
    if (pages.Pages() > 1) {
        // Pages are counted row by row: with 3 columns, page 5 is row 2, column 2.
        const int column = (page - 1) % pages.tiling.columns + 1;
        const int row = (page - 1) / pages.tiling.columns + 1;
        const QString where =
            TranslateText(QStringLiteral("Zeile %1, Spalte %2")).arg(row).arg(column) +
            QStringLiteral(" · ") +
            TranslateText(QStringLiteral("Seite %1 von %2")).arg(page).arg(pages.Pages());
        painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, where);
    }
    painter.restore();
}

// Dashed lines where the part of the next page to the right and below
// begins, and a frame to cut along.
void DrawGuides(QPainter& painter, const TrueScalePages& pages, int column, int row) {
    painter.save();
    QPen pen(QColor(110, 110, 110));
    pen.setWidthF(0.15 * pages.devicePerMm);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(pages.content);
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    // The overlap is converted from millimetres to device pixels.
    const double overlap = pages.tiling.overlap * pages.devicePerMm;
    const QRectF& c = pages.content;
    // Only a page with a neighbour to its right gets the vertical dashed line, and only one with a
    // neighbour below gets the horizontal one.
    if (column + 1 < pages.tiling.columns)
        painter.drawLine(QPointF(c.right() - overlap, c.top()),
                         QPointF(c.right() - overlap, c.bottom()));
    if (row + 1 < pages.tiling.rows)
        painter.drawLine(QPointF(c.left(), c.bottom() - overlap),
                         QPointF(c.right(), c.bottom() - overlap));
    painter.restore();
}

} // namespace

bool DrawPages(QPagedPaintDevice& device, int first, int last, const PageDrawer& draw) {
    QPainter painter;
    // An empty range, or a device the painter cannot begin on, prints nothing.
    if (first > last || !painter.begin(&device))
        return false;
    for (int page = first; page <= last; ++page) {
        // A new page is started only between pages; if that fails, the painter is ended and
        // nothing more is drawn.
        if (page > first && !device.newPage()) {
            painter.end();
            return false;
        }
        draw(painter, page);
    }
    // The result of end() decides success.
    return painter.end();
}

TrueScalePages LayOutTrueScale(const OutputWork& work, double paperMmPerPixel, int ratio,
                               QSize page, double dotsPerInch) {
    TrueScalePages pages;
    pages.ratio = ratio;
    pages.devicePerMm = dotsPerInch / kMmPerInch;
    // A zoom of 200 halves the paper size of a surface pixel: 0.2 mm per picture pixel becomes 0.1
    // mm.
    pages.paperMmPerSurfacePixel = paperMmPerPixel * 100 / work.zoom;
    const QSize surface = work.Surface();
    pages.drawing = QSizeF(surface.width() * pages.paperMmPerSurfacePixel,
                           surface.height() * pages.paperMmPerSurfacePixel);
    // Without a page size or a resolution, only the sizes are filled in; content, footer and
    // tiling keep their defaults.
    if (page.isEmpty() || pages.devicePerMm <= 0)
        return pages;
    // The footer is 9 mm high, but never more than a quarter of the page height.
    const double footer = std::min(kFooterMm * pages.devicePerMm, page.height() / 4.0);
    pages.content = QRectF(0, 0, page.width(), page.height() - footer);
    pages.footer = QRectF(0, pages.content.bottom(), page.width(), footer);
    // The content area is converted to millimetres, because the tiling works in paper millimetres.
    pages.tiling =
        TilePages(pages.drawing, pages.content.size() / pages.devicePerMm, kPageOverlapMm);
    return pages;
}

void DrawTrueScalePage(QPainter& painter, const TrueScalePages& pages, int page, OutputWork& work,
                       bool withPicture) {
    // A page outside 1 … Pages(), or a layout without pages, draws nothing.
    if (pages.Pages() <= 0 || page < 1 || page > pages.Pages())
        return;
    const int column = (page - 1) % pages.tiling.columns;
    const int row = (page - 1) / pages.tiling.columns;
    const QSize surface = work.Surface();
    // Device pixels per surface pixel.
    const double scale = pages.paperMmPerSurfacePixel * pages.devicePerMm;
    QRectF target(0, 0, surface.width() * scale, surface.height() * scale);
    if (pages.Pages() == 1) {
        // A plan that fits one page stands in its middle.
        target.moveCenter(pages.content.center());
    } else {
        // Moves the drawing up and left by the tile step per column and row. Example: column 1
        // with a 180 mm step at 10 pixels per mm starts the drawing 1800 pixels left of the
        // content area.
        target.moveTopLeft(pages.content.topLeft() -
                           QPointF(column * pages.tiling.step.width() * pages.devicePerMm,
                                   row * pages.tiling.step.height() * pages.devicePerMm));
    }
    painter.save();
    // Keeps the drawing out of the footer; the clip is restored before the guides and the footer
    // are drawn.
    painter.setClipRect(pages.content);
    RenderOnto(painter, target, work, withPicture);
    painter.restore();
    if (pages.Pages() > 1)
        DrawGuides(painter, pages, column, row);
    DrawFooter(painter, pages, page, work);
}

QString PagesText(const TrueScalePages& pages) {
    // Beyond kMaxPrintPages, a message asking for a stronger reduction replaces the page count.
    if (pages.Pages() > kMaxPrintPages)
        return TranslateText(
                   QStringLiteral("Der Ausdruck bräuchte mehr als %1 Seiten. Wählen Sie eine "
                                  "stärkere Verkleinerung."))
            .arg(kMaxPrintPages);
    return TranslateText(QStringLiteral("Seiten: %1 (%2 breit, %3 hoch)"))
        .arg(pages.Pages())
        .arg(pages.tiling.columns)
        .arg(pages.tiling.rows);
}
