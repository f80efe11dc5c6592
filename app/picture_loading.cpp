/*
 * Decodes a picture on a worker thread while the window waits in local event loops. The first loop
 * ends when the worker finishes or after 500 ms. Only if it is still running does a progress
 * dialog appear, polled every 100 ms from the shared atomic counters. Cancel sets the stop flag,
 * which the reader sees through Advance. The function always joins the worker before it reads or
 * frees the result. QtFileFilter is separate: it converts bar-separated filters into Qt's form.
 */
#include "picture_loading.h"

#include "core/image_library.h"
#include "i18n/translateunit.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Rows done, shared between the thread that opens and the window, and the
// window's request to stop.
class SharedProgress final : public OpenProgress {
public:
    // Called by the reader on the worker thread; returning false asks it to stop.
    bool Advance(std::int64_t done, std::int64_t total) override {
        done_ = done;
        total_ = total;
        return !stop_;
    }
    // Progress in thousandths.
    int Permille() const {
        // total is read once, so the zero check and the division use the same value. For example,
        // 250 of 1000 rows gives 250, capped at 1000.
        const std::int64_t total = total_;
        return total > 0 ? int(std::min<std::int64_t>(1000, done_ * 1000 / total)) : 0;
    }
    void Stop() { stop_ = true; }
    bool Stopped() const { return stop_; }

private:
    std::atomic<std::int64_t> done_ = 0;
    std::atomic<std::int64_t> total_ = 0;
    std::atomic<bool> stop_ = false;
};

} // namespace

dib OpenDibWithFeedback(QWidget* parent, const QString& fileName, bool* cancelled) {
    dib result{};
    SharedProgress progress;
    std::unique_ptr<QThread> worker(
        QThread::create([&result, &progress, fileName] { result = OpenDib(fileName, &progress); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer slow;
    slow.setSingleShot(true);
    QObject::connect(&slow, &QTimer::timeout, &loop, &QEventLoop::quit);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    worker->start();
    slow.start(500);
    // Repaints and timers go on; clicks and keys wait for the picture.
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    slow.stop();
    if (!worker->isFinished()) {
        // Slow: a progress dialog with a cancel button, modal, so that the
        // window behind it still takes no input.
        QProgressDialog dialog(TranslateText(QStringLiteral("Bild wird geladen …")),
                               TranslateText(QStringLiteral("Abbrechen")), 0, 1000, parent);
        dialog.setWindowTitle(QApplication::applicationName());
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setMinimumDuration(0);
        dialog.setValue(progress.Permille());
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &dialog,
                         [&] { dialog.setValue(progress.Permille()); });
        // After a cancel, the loop quits, and wait() then blocks until the reader returns.
        QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&] {
            progress.Stop(); // the reader stops at its next row
            loop.quit();
        });
        tick.start(100);
        dialog.show();
        if (!worker->isFinished())
            loop.exec();
    }
    worker->wait();
    QApplication::restoreOverrideCursor();
    // Whatever the stopped reader returned is freed, so a cancelled open yields an empty record.
    if (progress.Stopped())
        FreeDib(result); // the old picture stays
    if (cancelled)
        *cancelled = progress.Stopped();
    return result;
}

// Works in description/pattern pairs; an odd trailing part is ignored. A parenthesised tail is
// stripped from each description so the patterns do not appear twice, and ";" becomes a space. For
// example, "PNG-Bild (*.png)|*.png|JPEG-Bild (*.jpg)|*.jpg" becomes "PNG-Bild (*.png);;JPEG-Bild
// (*.jpg)".
QString QtFileFilter(const QString& barSeparated) {
    const QStringList parts = barSeparated.split(QLatin1Char('|'));
    QStringList filters;
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    for (qsizetype k = 0; k + 1 < parts.size(); k += 2) {
        QString description = parts[k];
        description.remove(trailingPatterns);
        QString patterns = parts[k + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.simplified());
    }
    return filters.join(QStringLiteral(";;"));
}
