#pragma once

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <vector>

// PDF files as a reader sees them, through poppler's tools (poppler-utils).

// Pages of a PDF as pdfinfo counts them; -1 when it cannot be read.
inline int PdfPageCount(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000) || info.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// Page (from 1) rendered at dotsPerInch; null when it cannot be.
inline QImage PdfPage(const QString& pdf, int page, int dotsPerInch) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                  QString::number(page), QStringLiteral("-r"), QString::number(dotsPerInch),
                  QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, stem});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Centres of the runs of pixels in row y that are close to colour, left to
// right, in pixels.
inline std::vector<double> RunCentres(const QImage& image, int y, QRgb colour, int tolerance = 80) {
    std::vector<double> centres;
    const auto near = [&](QRgb p) {
        return std::abs(qRed(p) - qRed(colour)) <= tolerance &&
               std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
               std::abs(qBlue(p) - qBlue(colour)) <= tolerance;
    };
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool in = x < image.width() && near(image.pixel(x, y));
        if (in && start < 0)
            start = x;
        if (!in && start >= 0) {
            centres.push_back((start + x - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}
