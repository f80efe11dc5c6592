#pragma once

#include "core/image_library.h"
#include "render/output_render.h"

#include <QColor>

#include <algorithm>

// A piece of work for the outputs: a 24-bit picture of one colour, an empty
// document, the scale 1 : 1 "Pixel" and the first drawing settings.
struct TestWork {
    TDocument document;
    dib picture{};
    Scale scale{1.0, 1.0, QStringLiteral("Pixel")};
    DrawingSettings settings;
    VertexTotals calc;

    TestWork(int width, int height, QColor fill = Qt::white) {
        picture = newdib(width, height, 24, {}, 0);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = picture.poi + std::int64_t(y) * picture.bytew;
            for (int x = 0; x < width; ++x) {
                row[3 * x] = std::uint8_t(fill.blue());
                row[3 * x + 1] = std::uint8_t(fill.green());
                row[3 * x + 2] = std::uint8_t(fill.red());
            }
        }
    }
    ~TestWork() { FreeDib(picture); }
    TestWork(const TestWork&) = delete;
    TestWork& operator=(const TestWork&) = delete;

    OutputWork Output(std::int32_t zoom = 100) {
        return OutputWork{document, picture, scale, settings, calc, zoom};
    }
};
