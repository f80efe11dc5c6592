#pragma once

#include "dib_builder.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <memory>

// Readers of our own for the formats large scans and photographs come in.
// Each writes the rows straight into the picture as they are decoded and
// yields the same picture Qt's reader would; a file it does not take (a
// variant it leaves to Qt, or a damaged one) is Refused and goes to Qt's
// reader.

enum class ReadOutcome { Done, Refused, Cancelled };

enum class NativeFormat { None, Jpeg, Png, Tiff, Bmp };

// The format the first bytes of a file announce, if it is one of these.
NativeFormat SniffNativeFormat(const QByteArray& head);

ReadOutcome ReadJpegFile(const QString& fileName, std::int64_t fileBytes, DibBuilder& builder);
ReadOutcome ReadPngFile(const QString& fileName, std::int64_t fileBytes, DibBuilder& builder);
ReadOutcome ReadTiffFile(const QString& fileName, std::int64_t fileBytes, DibBuilder& builder);
ReadOutcome ReadBmpFile(const QString& fileName, std::int64_t fileBytes, DibBuilder& builder);

// Orientation (1 … 8) an EXIF block records ("Exif\0\0" and a TIFF
// structure, as in a JPEG's APP1 segment); 1 when it records none.
int ExifOrientation(const std::uint8_t* data, std::size_t size);

// Runs decode on a fresh job for a decoder that reads the file through C
// stdio (libjpeg, libpng); the job is held apart from the decoder's jump
// point.
template <typename Job>
ReadOutcome DecodeFromStdio(const QString& fileName, std::int64_t fileBytes, DibBuilder& builder,
                            ReadOutcome (*decode)(Job&)) {
    std::FILE* file = std::fopen(QFile::encodeName(fileName).constData(), "rb");
    if (!file)
        return ReadOutcome::Refused;
    auto job = std::make_unique<Job>();
    job->file = file;
    job->fileBytes = fileBytes;
    job->builder = &builder;
    const ReadOutcome outcome = decode(*job);
    std::fclose(file);
    return outcome;
}
