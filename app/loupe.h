#pragma once

#include "core/dib.h"
#include "document/view_transform.h"

#include <QImage>
#include <QWidget>

// A small magnified view of the picture around the pointer, with a
// crosshair on the pointer's picture point, shown beside the pointer on the
// drawing surface without covering it. It draws from the picture itself, so
// single picture pixels show sharply at any zoom.
class TLoupe final : public QWidget {
public:
    static constexpr int kSize = 129; // odd: the crosshair has a middle
    static constexpr int kFactor = 8; // magnification over the surface
    static constexpr int kGap = 24;   // from the pointer to the loupe

    explicit TLoupe(QWidget* surface);

    // Shows the picture around surface position pointer as the surface shows
    // it under view, kFactor times larger.
    void ShowAt(const dib& picture, const ViewTransform& view, QPoint pointer);

    // The view inside the loupe that puts the pointer's picture point on the
    // middle pixel.
    static ViewTransform LoupeView(const ViewTransform& view, QPoint pointer);
    // Where the loupe stands for a pointer on a surface of that size: below
    // and right of it, or on the other side where the surface ends.
    static QPoint Placement(QPoint pointer, QSize surface);

    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};
