/*
 * Checks PlaceBeside for a 360×200 dialog on a 1280×1024 screen. For each rectangle that must stay
 * in sight, it expects a given position, or none when the rectangle fills the screen. Whenever a
 * position comes back, the test also checks that the dialog lies wholly on the screen and does not
 * touch the rectangle. SCOPED_TRACE names the case that fails.
 */
#include "app/dialog_placement.h"

#include <gtest/gtest.h>

TEST(DialogPlacement, BesideWhatMustStayInSightAndOnTheScreen) {
    const QRect screen(0, 0, 1280, 1024);
    const QSize dialog(360, 200);
    const struct {
        const char* what;
        QRect clear;
        std::optional<QPoint> at;
    } cases[] = {
        {"room on the right", {100, 400, 200, 100}, QPoint(316, 349)},
        {"right edge: on the left", {900, 400, 300, 100}, QPoint(524, 349)},
        {"wide: below", {50, 100, 1180, 300}, QPoint(459, 416)},
        {"wide and low: above", {50, 700, 1180, 250}, QPoint(459, 484)},
        {"near the top: moved down onto the screen", {100, 0, 200, 40}, QPoint(316, 0)},
        {"everything: nowhere", {0, 0, 1280, 1024}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QPoint> at = PlaceBeside(c.clear, dialog, screen);
        EXPECT_EQ(at, c.at);
        if (at) {
            EXPECT_TRUE(screen.contains(QRect(*at, dialog)));
            EXPECT_FALSE(QRect(*at, dialog).intersects(c.clear));
        }
    }
}
