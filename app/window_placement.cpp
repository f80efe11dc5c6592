/*
 * Tests the stored rectangle's top-centre point against each screen: a stored rectangle at 0,0
 * sized 800 by 600 tests (400, 0). An empty primary area returns the stored rectangle unchanged.
 */
#include "window_placement.h"

QRect PlacedOnScreens(const QRect& stored, const std::vector<QRect>& screens, const QRect& primary,
                      QSize least) {
    const QPoint grip(stored.left() + stored.width() / 2, stored.top());
    for (const QRect& screen : screens)
        if (screen.contains(grip))
            return stored;
    if (primary.isEmpty())
        return stored;
    QRect centred(QPoint(), stored.size().boundedTo(primary.size()).expandedTo(least));
    centred.moveCenter(primary.center());
    return centred;
}
