#pragma once

#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The baseline of uncompressed files: the whole file read into fresh memory
// in one go, what any reader of it has to pay at least. Returns the bytes read.
inline std::int64_t ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    const std::int64_t size = file.size();
    char* bytes = static_cast<char*>(std::malloc(std::size_t(size)));
    std::int64_t done = 0;
    while (bytes && done < size) {
        const qint64 n = file.read(bytes + done, std::min<std::int64_t>(size - done, 64 << 20));
        if (n <= 0)
            break;
        done += n;
    }
    benchmark::DoNotOptimize(bytes);
    std::free(bytes);
    return done;
}
