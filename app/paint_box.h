#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// The drawing surface. It shows the back buffer that the paint pass rendered
// and hands pointer events to the main window as surface coordinates.
class TPaintBox : public QWidget {
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // The back buffer shown by every paint event (not owned).
    void SetBuffer(const QImage* buffer) { buffer_ = buffer; }

    // Button, position and the modifier keys held at that moment.
    std::function<void(Qt::MouseButton, int, int, Qt::KeyboardModifiers)> onMouseDown;
    std::function<void(int, int, Qt::KeyboardModifiers)> onMouseMove;
    std::function<void(Qt::MouseButton, int, int, Qt::KeyboardModifiers)> onMouseUp;
    // Called before painting when the buffer no longer fits the surface.
    std::function<void()> onStaleBuffer;
    // A key pressed while the surface has the focus; true when it was taken.
    std::function<bool(const QKeyEvent&)> onKey;
    // The pointer left the surface.
    std::function<void()> onLeave;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const QImage* buffer_ = nullptr;
};
