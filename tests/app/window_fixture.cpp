/*
 * Drives the program's windows in tests. Wheel and WritePicture are free helpers. WindowTest
 * points the program folder, the settings file and the per-user data folder into a temporary
 * folder before Start builds and shows the windows, and restores them after Stop. The mouse and
 * key helpers send their events straight to the main form's PaintBox1, so they need Start to have
 * run.
 */
#include "window_fixture.h"

#include "app/paint_box.h"
#include "files/settings_store.h"
#include "i18n/program_folder.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers, std::optional<QPoint> at) {
    QWidget* window = target->window();
    // Without at, the turn lands at the centre: a 200 by 100 target gets (100, 50).
    const QPointF local =
        at ? QPointF(*at) : QPointF(target->width() / 2.0, target->height() / 2.0);
    const QPointF position = target->mapTo(window, local);
    QWheelEvent wheel(position, window->mapToGlobal(position), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // As from the window system: only then does Qt pass a turn the widget
    // under the pointer ignores on to its parents (sendEvent would mark it
    // as the program's own).
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Sent to the QWindow rather than to a widget, so Qt itself picks the widget under the
    // pointer, as it would for a real turn.
    QApplication::instance()->notify(window->windowHandle(), &wheel);
}

bool WritePicture(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image.save(path, "PNG");
}

void WindowTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    savedDataHome = qgetenv("XDG_DATA_HOME");
    // Per-user data then lands inside the temporary folder; the previous value is kept for
    // TearDown to put back.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    SetProgpath(dir.path());
    SetSettingsFile(SettingsPath());
    SetPrompts(&messages);
    // The folders and prompts must be set before Start, because the windows are built there.
    Start();
}

void WindowTest::TearDown() {
    // The windows close first, while the recorded prompts are still attached to catch anything
    // they ask on closing.
    Stop();
    SetPrompts(nullptr);
    SetProgpath(QString());
    SetSettingsFile(std::nullopt);
    qputenv("XDG_DATA_HOME", savedDataHome);
}

void WindowTest::Start(const QStringList& commandLine) {
    windows = std::make_unique<TarnivoWindows>();
    Main().SetWindowPrompts(&dialogs);
    Main().commandLine = commandLine;
    Main().show();
    // This ASSERT ends only this helper; the calling test goes on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
}

void WindowTest::Stop() {
    // Lets Stop run twice, as when a test has already stopped the windows before TearDown.
    if (!windows)
        return;
    Main().close();
    windows.reset();
}

void WindowTest::Click(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    QTest::mousePress(Main().PaintBox1, button, modifiers, QPoint(x, y));
    QTest::mouseRelease(Main().PaintBox1, button, modifiers, QPoint(x, y));
}

void WindowTest::Move(int x, int y) {
    QTest::mouseMove(Main().PaintBox1, QPoint(x, y));
}

void WindowTest::DragOnSurface(int fromX, int fromY, int toX, int toY) {
    QTest::mousePress(Main().PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(fromX, fromY));
    // QTest::mouseMove does not carry the pressed button; send the event itself.
    QMouseEvent move(QEvent::MouseMove, QPointF(toX, toY),
                     Main().PaintBox1->mapToGlobal(QPointF(toX, toY)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // The move reports LeftButton as held, so the surface sees a drag rather than a hover.
    QApplication::sendEvent(Main().PaintBox1, &move);
    QTest::mouseRelease(Main().PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(toX, toY));
}

void WindowTest::KeyCtrl(bool press, bool left) {
    // Qt gives both sides Key_Control, so only the native scan code and key symbol tell left from
    // right. A press carries ControlModifier and a release none.
    QKeyEvent key(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                  press ? Qt::ControlModifier : Qt::NoModifier, left ? 37 : 105,
                  left ? 0xFFE3 : 0xFFE4, 0);
    QApplication::sendEvent(Main().PaintBox1, &key);
}
