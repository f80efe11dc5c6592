/*
 * Qt device over a ByteSink, opened unbuffered at construction so each write reaches the sink at
 * once; after one failed write, every write returns -1.
 */
#include "sink_device.h"

SinkDevice::SinkDevice(ByteSink& sink) : sink_(sink) {
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

SinkDevice::~SinkDevice() {
    close();
}

qint64 SinkDevice::readData(char*, qint64) {
    return -1;
}

qint64 SinkDevice::writeData(const char* data, qint64 size) {
    if (failed_ || size < 0)
        return -1;
    failed_ = !sink_.Write(data, std::size_t(size));
    return failed_ ? -1 : size;
}
