// Draws the sample floor plan that `make run` opens: a small flat at 100
// picture pixels per metre with walls, doors, windows, room names and a
// labelled 5 m scale bar, so that a new user can calibrate on the bar and
// measure at once. Usage: make_floorplan <output.png>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

constexpr int kPixelsPerMetre = 100;
constexpr int kOriginX = 150; // picture position of the plan's (0 m, 0 m)
constexpr int kOriginY = 150;

QPointF At(double xMetres, double yMetres) {
    return {kOriginX + xMetres * kPixelsPerMetre, kOriginY + yMetres * kPixelsPerMetre};
}

void Wall(QPainter& p, double x1, double y1, double x2, double y2, double thickness) {
    QPen pen(Qt::black, thickness * kPixelsPerMetre, Qt::SolidLine, Qt::SquareCap);
    p.setPen(pen);
    p.drawLine(At(x1, y1), At(x2, y2));
}

// A door opening of width w in a horizontal wall at (x, y), opening downwards
// (down = true) or upwards, hinge on the left.
void DoorInHorizontalWall(QPainter& p, double x, double y, double w, double wall, bool down) {
    p.fillRect(QRectF(At(x, y - wall / 2), At(x + w, y + wall / 2)), Qt::white);
    p.setPen(QPen(Qt::black, 3));
    const double sign = down ? 1 : -1;
    p.drawLine(At(x, y), At(x, y + sign * w));
    QRectF arc(At(x - w, y - w), At(x + w, y + w));
    p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
    p.drawArc(arc, 0, int(sign * -90 * 16));
}

// The same in a vertical wall, opening to the right, hinge at the top.
void DoorInVerticalWall(QPainter& p, double x, double y, double w, double wall) {
    p.fillRect(QRectF(At(x - wall / 2, y), At(x + wall / 2, y + w)), Qt::white);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(At(x, y), At(x + w, y));
    QRectF arc(At(x - w, y - w), At(x + w, y + w));
    p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
    p.drawArc(arc, 0, -90 * 16);
}

void WindowInHorizontalWall(QPainter& p, double x, double y, double w, double wall) {
    p.fillRect(QRectF(At(x, y - wall / 2), At(x + w, y + wall / 2)), Qt::white);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(QRectF(At(x, y - wall / 2), At(x + w, y + wall / 2)));
    p.drawLine(At(x, y), At(x + w, y));
}

void RoomName(QPainter& p, double x, double y, const QString& name, const QString& area) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(34);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRectF(At(x - 2, y - 0.4), At(x + 2, y + 0.05)), Qt::AlignCenter, name);
    font.setPixelSize(24);
    p.setFont(font);
    p.drawText(QRectF(At(x - 2, y + 0.05), At(x + 2, y + 0.4)), Qt::AlignCenter, area);
}

// Alternating black and white metre blocks with tick labels "0" … "5 m".
void ScaleBar(QPainter& p, double x, double y) {
    const double height = 0.12;
    for (int m = 0; m < 5; ++m) {
        const QRectF block(At(x + m, y), At(x + m + 1, y + height));
        p.fillRect(block, m % 2 == 0 ? Qt::black : Qt::white);
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(block);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    p.setFont(font);
    for (int m = 0; m <= 5; ++m) {
        const QString label = m == 5 ? QStringLiteral("5 m") : QString::number(m);
        const QPointF tick = At(x + m, y + height);
        p.drawLine(tick, tick + QPointF(0, 10));
        p.drawText(QRectF(tick.x() - 40, tick.y() + 12, 80, 30), Qt::AlignHCenter | Qt::AlignTop,
                   label);
    }
    font.setPixelSize(20);
    p.setFont(font);
    p.drawText(QRectF(At(x, y - 0.45), At(x + 5, y - 0.05)), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Maßstab: 100 Pixel = 1 m"));
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_floorplan <output.png>\n");
        return 2;
    }
    // The flat is 12 m × 8 m; the picture leaves room for the title and the bar.
    QImage image(12 * kPixelsPerMetre + 2 * kOriginX, 8 * kPixelsPerMetre + kOriginY + 260,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::black);
    p.drawText(QRectF(kOriginX, 40, 1200, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Grundriss Erdgeschoss"));

    const double outer = 0.30, inner = 0.12;
    Wall(p, 0, 0, 12, 0, outer);
    Wall(p, 12, 0, 12, 8, outer);
    Wall(p, 12, 8, 0, 8, outer);
    Wall(p, 0, 8, 0, 0, outer);
    Wall(p, 5, 0, 5, 8, inner);      // living room | rest
    Wall(p, 5, 4.5, 12, 4.5, inner); // bedrooms | kitchen and bath
    Wall(p, 8.5, 0, 8.5, 4.5, inner);
    Wall(p, 9, 4.5, 9, 8, inner);

    DoorInVerticalWall(p, 5, 5.5, 0.9, inner);
    DoorInVerticalWall(p, 5, 1.5, 0.9, inner);
    DoorInHorizontalWall(p, 9.5, 4.5, 0.8, inner, true);
    DoorInHorizontalWall(p, 6.5, 4.5, 0.9, inner, false);
    DoorInHorizontalWall(p, 1.5, 8, 1.0, outer, false);
    WindowInHorizontalWall(p, 1.0, 0, 2.5, outer);
    WindowInHorizontalWall(p, 6.0, 0, 1.5, outer);
    WindowInHorizontalWall(p, 9.6, 0, 1.5, outer);
    WindowInHorizontalWall(p, 6.0, 8, 1.8, outer);

    RoomName(p, 2.5, 4.0, QStringLiteral("Wohnen"), QStringLiteral("5,00 × 8,00 m"));
    RoomName(p, 6.75, 2.25, QStringLiteral("Schlafen"), QStringLiteral("3,50 × 4,50 m"));
    RoomName(p, 10.25, 2.25, QStringLiteral("Kind"), QStringLiteral("3,50 × 4,50 m"));
    RoomName(p, 7.0, 6.25, QStringLiteral("Küche"), QStringLiteral("4,00 × 3,50 m"));
    RoomName(p, 10.5, 6.25, QStringLiteral("Bad"), QStringLiteral("3,00 × 3,50 m"));

    ScaleBar(p, 0, 8.9);
    p.end();
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
