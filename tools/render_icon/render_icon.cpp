// Build step: renders an SVG icon into the PNG sizes of the icon theme.
//
//   render_icon <icon.svg> <theme folder> <context> <name> <size>...
//
// writes <theme folder>/<size>x<size>/<context>/<name>.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int Fail(const QString& text) {
    std::fprintf(stderr, "render_icon: %s\n", qUtf8Printable(text));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // The platform is chosen when the application object is built, so it is set before it; this
    // overrides any platform the caller gave.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The program name and five arguments at least, so that at least one size follows.
    if (args.size() < 6)
        return Fail(QStringLiteral("usage: render_icon <icon.svg> <theme folder> <context> <name> "
                                   "<size>..."));
    QSvgRenderer svg(args[1]);
    if (!svg.isValid())
        return Fail(args[1] + QStringLiteral(" is no SVG picture"));
    // A bad size stops the run, but PNGs of the sizes before it stay written.
    for (qsizetype i = 5; i < args.size(); ++i) {
        bool number = false;
        const int size = args[i].toInt(&number);
        if (!number || size < 1 || size > 1024)
            return Fail(args[i] + QStringLiteral(" is no icon size"));
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new image holds no defined pixels; what the SVG leaves unpainted stays transparent.
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        // Painting ends before the image is saved.
        painter.end();
        // For example, theme "icons", size 48 and context "apps" give "icons/48x48/apps"; %2 takes
        // the size twice.
        const QString folder = QStringLiteral("%1/%2x%2/%3").arg(args[2]).arg(size).arg(args[3]);
        const QString file = folder + u'/' + args[4] + QStringLiteral(".png");
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(folder) || !icon.save(file, "PNG"))
            return Fail(file + QStringLiteral(" cannot be written"));
    }
    return 0;
}
