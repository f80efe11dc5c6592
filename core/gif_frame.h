#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>

// What the block structure of a GIF file tells about its first frame, the one
// a picture is made of.
struct GifFirstFrame {
    bool complete = false;     // every data block of the frame is in the file
    QList<QRgb> palette;       // the frame's own colour table, else the global one
    int transparentIndex = -1; // the entry its graphic control marks transparent
};

GifFirstFrame ReadGifFirstFrame(const QByteArray& file);
