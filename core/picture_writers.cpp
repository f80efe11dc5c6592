/*
 * Picks the band writer for a format name, compared without regard to case. It returns null for a
 * zero or negative size and for unknown names. A Make function may still return null, as the JPEG
 * one does above 65500 pixels a side.
 */
#include "picture_writers.h"

std::unique_ptr<RowWriter> MakeRowWriter(const QByteArray& format, const RowPicture& picture,
                                         ByteSink& sink) {
    if (picture.width <= 0 || picture.height <= 0)
        return nullptr;
    const QByteArray name = format.toLower();
    if (name == "png")
        return MakePngRowWriter(picture, sink);
    if (name == "jpg" || name == "jpeg")
        return MakeJpegRowWriter(picture, sink);
    if (name == "bmp")
        return MakeBmpRowWriter(picture, sink);
    if (name == "tif" || name == "tiff")
        return MakeTiffRowWriter(picture, sink);
    return nullptr;
}
