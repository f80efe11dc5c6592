#include "picture_loading.h"

#include "core/image_library.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <memory>

void RunWithFeedback(QWidget* parent, const QString& text, const std::function<void()>& work) {
    std::unique_ptr<QThread> worker(QThread::create(work));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);

    std::unique_ptr<QProgressDialog> progress;
    QTimer slow;
    slow.setSingleShot(true);
    QObject::connect(&slow, &QTimer::timeout, &loop, [&] {
        progress = std::make_unique<QProgressDialog>(text, QString(), 0, 0, parent);
        progress->setWindowTitle(QApplication::applicationName());
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->show();
    });

    QApplication::setOverrideCursor(Qt::WaitCursor);
    worker->start();
    slow.start(500);
    // Repaints and timers go on; clicks and keys wait for the picture.
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    slow.stop();
    progress.reset();
    QApplication::restoreOverrideCursor();
}

dib OpenDibWithFeedback(QWidget* parent, const QString& fileName) {
    dib result{};
    RunWithFeedback(parent, QStringLiteral("Bild wird geladen …"),
                    [&result, &fileName] { result = OpenDib(fileName); });
    return result;
}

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
