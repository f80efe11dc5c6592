#pragma once

#include "byte_stream.h"

#include <QIODevice>

// A write-only, sequential Qt device that hands every byte to a sink, so that
// Qt's writers (PDF, pictures, XML) write straight into a file that replaces
// the old one only when all of it was written. Open from construction.
class SinkDevice final : public QIODevice {
public:
    explicit SinkDevice(ByteSink& sink);
    ~SinkDevice() override;

    bool isSequential() const override { return true; }
    // True once a write to the sink failed; every later write fails too.
    bool Failed() const { return failed_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    ByteSink& sink_;
    bool failed_ = false;
};
