#pragma once

#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

// A damaged variant of a valid file, by round: a few bytes flipped, a 32-bit
// count overwritten with an extreme value, or the file cut anywhere.
inline QByteArray DamagedVariant(const QByteArray& valid, int round, std::mt19937& random) {
    static const std::int32_t extremes[] = {
        -1, 0, 1, 31, 0x7FFFFFFF, std::numeric_limits<std::int32_t>::min(), 1 << 20};
    QByteArray bytes = valid;
    switch (round % 3) {
    case 0:
        for (int k = 0; k < 1 + int(random() % 4); ++k)
            bytes[qsizetype(random() % bytes.size())] = char(random());
        break;
    case 1: {
        const std::int32_t value = extremes[random() % std::size(extremes)];
        std::memcpy(bytes.data() + qsizetype(random() % (bytes.size() - 3)), &value, sizeof value);
        break;
    }
    default:
        bytes.truncate(qsizetype(random() % bytes.size()));
    }
    return bytes;
}
