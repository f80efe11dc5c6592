/*
 * Runs call on a new QThread while a local event loop keeps the GUI thread painting but holds back
 * user input. A progress window appears if the call is still running after 500 ms.
 */
#include "busy_call.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <memory>

void RunBusy(QWidget* parent, const QString& text, const std::function<void()>& call) {
    std::unique_ptr<QThread> worker(QThread::create(call));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    std::unique_ptr<QProgressDialog> busy;
    QTimer slow;
    slow.setSingleShot(true);
    QObject::connect(&slow, &QTimer::timeout, &loop, [&] {
        // The zero-to-zero range gives a busy indicator without a percentage, and the empty cancel
        // text gives no cancel button.
        busy = std::make_unique<QProgressDialog>(text, QString(), 0, 0, parent);
        busy->setObjectName(QStringLiteral("BusyDialog"));
        busy->setWindowTitle(QApplication::applicationName());
        busy->setMinimumDuration(0);
        busy->show();
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    worker->start();
    slow.start(500);
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The wait makes sure the thread has ended before worker is destroyed. busy, if it was
    // created, is destroyed on return and so closes.
    worker->wait();
    QApplication::restoreOverrideCursor();
}
