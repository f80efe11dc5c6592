#include <QApplication>
#include <QLabel>

// Placeholder until the main window lands: says honestly what the program is.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnivo"));
    QLabel label(QStringLiteral("Orvane Tarnivo 1.0 wird gerade gebaut.\n"
                                "Das Messen auf Bildern folgt in Kürze."));
    label.setWindowTitle(QStringLiteral("Orvane Tarnivo 1.0"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(480, 160);
    label.show();
    return app.exec();
}
