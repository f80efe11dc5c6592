#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <string>
#include <vector>

// Reads back the DXF text the arc writer produces, independently of it: the
// lines, and the entities after the fixed 50 header lines as polylines of
// vertices with their coordinates and bulges, as text and as numbers.
struct DxfVertex {
    QString x, y, bulge;
    double X() const { return std::strtod(x.toLatin1().constData(), nullptr); }
    double Y() const { return std::strtod(y.toLatin1().constData(), nullptr); }
    double Bulge() const { return std::strtod(bulge.toLatin1().constData(), nullptr); }
};

struct DxfPolyline {
    std::vector<DxfVertex> vertices;
};

struct DxfDrawing {
    QStringList lines;       // without their CR LF
    bool crlfOnly = true;    // every line ends in CR LF, no bare LF or CR
    bool wellFormed = false; // pairs as the writer writes them, closed by the trailer
    int seqends = 0;
    std::vector<DxfPolyline> polylines;
    std::size_t VertexCount() const {
        std::size_t n = 0;
        for (const DxfPolyline& p : polylines)
            n += p.vertices.size();
        return n;
    }
};

inline DxfDrawing ReadDxf(const QByteArray& text) {
    DxfDrawing d;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf('\n', start);
        if (lf < 0 || lf == start || text.at(lf - 1) != '\r') {
            d.crlfOnly = false;
            return d;
        }
        const QByteArray line = text.mid(start, lf - 1 - start);
        if (line.contains('\r'))
            d.crlfOnly = false;
        d.lines << QString::fromLatin1(line);
        start = lf + 1;
    }
    const QStringList& l = d.lines;
    qsizetype i = 50;
    bool open = false;
    while (i + 1 < l.size()) {
        const QString code = l[i], value = l[i + 1];
        if (code == QLatin1String("  0") && value == QLatin1String("ENDSEC")) {
            d.wellFormed = !open && i + 4 == l.size() && l[i + 2] == QLatin1String("  0") &&
                           l[i + 3] == QLatin1String("EOF");
            return d;
        }
        if (code != QLatin1String("0"))
            return d;
        if (value == QLatin1String("POLYLINE")) {
            if (open || i + 6 > l.size() || l[i + 2] != QLatin1String("8") ||
                l[i + 3] != QLatin1String("0") || l[i + 4] != QLatin1String("66") ||
                l[i + 5] != QLatin1String("1"))
                return d;
            d.polylines.emplace_back();
            open = true;
            i += 6;
        } else if (value == QLatin1String("VERTEX")) {
            if (!open || i + 10 > l.size() || l[i + 2] != QLatin1String("8") ||
                l[i + 3] != QLatin1String("0") || l[i + 4] != QLatin1String("10") ||
                l[i + 6] != QLatin1String("20") || l[i + 8] != QLatin1String("42"))
                return d;
            d.polylines.back().vertices.push_back({l[i + 5], l[i + 7], l[i + 9]});
            i += 10;
        } else if (value == QLatin1String("SEQEND")) {
            if (!open)
                return d;
            open = false;
            ++d.seqends;
            i += 2;
        } else {
            return d;
        }
    }
    return d;
}

inline DxfDrawing ReadDxf(const std::string& text) {
    return ReadDxf(QByteArray::fromStdString(text));
}

inline DxfDrawing ReadDxfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ReadDxf(file.readAll());
}

// Keeps a copy of a DXF file the tests wrote, with the polylines read here
// beside it, for the check that reads every such file with ezdxf. Runs only
// when TARNIVO_DXF_READBACK names the folder to keep them in.
inline void KeepForReadBack(const QString& path, const QString& name) {
    const QByteArray folder = qgetenv("TARNIVO_DXF_READBACK");
    if (folder.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    const QString base = QDir(QString::fromLocal8Bit(folder)).filePath(name);
    QFile::remove(base + QStringLiteral(".dxf"));
    QFile::copy(path, base + QStringLiteral(".dxf"));
    QJsonArray polylines;
    for (const DxfPolyline& p : ReadDxfFile(path).polylines) {
        QJsonArray vertices;
        for (const DxfVertex& v : p.vertices)
            vertices.append(QJsonArray{v.x, v.y, v.bulge});
        polylines.append(vertices);
    }
    QFile sidecar(base + QStringLiteral(".json"));
    if (sidecar.open(QIODevice::WriteOnly))
        sidecar.write(
            QJsonDocument(QJsonObject{{QStringLiteral("polylines"), polylines}}).toJson());
}
