#include "general_number.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr std::uint64_t kTen14 = 100'000'000'000'000ULL;
constexpr std::uint64_t kTen15 = 1'000'000'000'000'000ULL;
constexpr std::uint64_t kTen17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kTen18 = 1'000'000'000'000'000'000ULL;

// |value| = digits × 10^(exponent − 17), digits from 10^17 to 10^18 − 1.
struct Decimal18 {
    std::uint64_t digits;
    int exponent;
};

// The 18 digits as the C library prints them, rounded to nearest with ties to
// even.
[[gnu::cold]] Decimal18 PrintedDigits(double magnitude) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17e", magnitude);
    std::uint64_t digits = static_cast<std::uint64_t>(text[0] - '0');
    const char* p = text + 2; // after "d."
    for (; *p != 'e'; ++p)
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    return {digits, std::atoi(p + 1)};
}

constexpr int kMaxExactPower = 22;

constexpr std::array<u128, kMaxExactPower + 1> kPowersOfTen = [] {
    std::array<u128, kMaxExactPower + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= kMaxExactPower; ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// Powers of ten 10^-6 … 10^17 as the nearest doubles, to place a magnitude
// between two of them.
constexpr int kLowestPower = -6;
constexpr double kTens[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                            1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

// The same digits computed exactly in integers for the magnitudes the files
// mostly hold (10^-5 … 2^53): magnitude = m × 2^-shift, so magnitude × 10^p is
// m × 10^p (at most 126 bits) shifted right, rounded on the bits shifted out.
bool ExactDigits(double magnitude, std::uint64_t bits, Decimal18& out) {
    const int biased = static_cast<int>(bits >> 52);
    const int binaryExponent = biased - 1075; // magnitude = m × 2^binaryExponent
    if (biased == 0 || binaryExponent >= 0)
        return false; // subnormal, or a whole number of 2^53 and more
    const std::uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    const int shift = -binaryExponent;
    // floor(log10(2^(b + 52))) is the decimal exponent or one less; the table
    // tells which, except at a power of ten that no double holds exactly.
    int exponent = ((binaryExponent + 52) * 78913) >> 18;
    if (exponent + 1 < kLowestPower || exponent + 1 > 17 || shift > 127)
        return false;
    exponent += magnitude >= kTens[exponent + 1 - kLowestPower];
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int power = 17 - exponent;
        if (power < 0 || power > kMaxExactPower)
            return false;
        // Half a unit added, then cut: to nearest; an exact half goes to even.
        const u128 scaled = kPowersOfTen[static_cast<std::size_t>(power)] * m;
        const u128 raised = scaled + (static_cast<u128>(1) << (shift - 1));
        u128 digits = raised >> shift;
        if ((raised & ((static_cast<u128>(1) << shift) - 1)) == 0)
            digits &= ~static_cast<u128>(1);
        if (digits >= kTen18) {
            ++exponent;
        } else if (digits < kTen17) {
            --exponent;
        } else {
            out = {static_cast<std::uint64_t>(digits), exponent};
            return true;
        }
    }
    return false;
}

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324"
                               "25262728293031323334353637383940414243444546474849"
                               "50515253545556575859606162636465666768697071727374"
                               "75767778798081828384858687888990919293949596979899";

std::uint64_t Pair(std::uint32_t v) { // the two characters of v < 100
    std::uint16_t pair;
    std::memcpy(&pair, kDigitPairs + 2 * v, 2);
    return pair;
}

// Eight characters of v < 10^8, leading zeros included, first in the lowest
// byte (the order in memory).
std::uint64_t EightDigits(std::uint32_t v) {
    const std::uint32_t high = v / 10000, low = v % 10000;
    return Pair(high / 100) | Pair(high % 100) << 16 | Pair(low / 100) << 32 |
           Pair(low % 100) << 48;
}

// The 15 characters of digits (10^14 … 10^15 − 1), kept in a register so that
// any run of them is written with two stores and never read back.
struct DigitText {
    u128 chars; // character i in byte i
    int count;  // characters without trailing zeros

    explicit DigitText(std::uint64_t digits) {
        const std::uint64_t high = EightDigits(static_cast<std::uint32_t>(digits / 100'000'000));
        const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(digits % 100'000'000));
        chars = (static_cast<u128>(low) << 64 | high) >> 8; // without the 7-digit half's "0"
        // '0' characters become zero bytes; the last other one ends the digits.
        const u128 zeros = (static_cast<u128>(0x0030303030303030ULL) << 64) | 0x3030303030303030ULL;
        const u128 marks = chars ^ zeros;
        const auto top = static_cast<std::uint64_t>(marks >> 64);
        const int highestBit = top ? 127 - __builtin_clzll(top)
                                   : 63 - __builtin_clzll(static_cast<std::uint64_t>(marks));
        count = highestBit / 8 + 1;
    }

    // Writes the characters from `from` on (16 bytes, `count` of them kept).
    char* Put(char* out, int from, int kept) const {
        const u128 run = chars >> (8 * from);
        const auto low = static_cast<std::uint64_t>(run),
                   high = static_cast<std::uint64_t>(run >> 64);
        std::memcpy(out, &low, 8);
        std::memcpy(out + 8, &high, 8);
        return out + kept;
    }
};

char* Copy(char* out, const char* text, int count) {
    std::memcpy(out, text, static_cast<std::size_t>(count));
    return out + count;
}

} // namespace

char* WriteGeneralNumber(char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if ((bits >> 52 & 0x7FF) == 0x7FF) // not finite
        return std::isnan(value) ? Copy(out, "NAN", 3)
               : value < 0       ? Copy(out, "-INF", 4)
                                 : Copy(out, "INF", 3);
    if ((bits << 1) == 0) { // 0 and -0
        *out = '0';
        return out + 1;
    }
    *out = '-';
    out += bits >> 63;
    bits &= ~(1ULL << 63);
    const double magnitude = std::fabs(value);
    Decimal18 d18;
    if (!ExactDigits(magnitude, bits, d18))
        d18 = PrintedDigits(magnitude);
    std::uint64_t digits = d18.digits / 1000;
    if (d18.digits % 1000 >= 500)
        ++digits;
    int exponent = d18.exponent; // value = d.dddd × 10^exponent
    if (digits == kTen15) {
        digits = kTen14;
        ++exponent;
    }
    const DigitText text(digits);
    const int count = text.count;
    // Scientific unless 0.0001 ≤ |value| < 10^15.
    if (exponent >= 15 || exponent < -4) {
        out = text.Put(out, 0, 1);
        if (count > 1) {
            *out++ = '.';
            out = text.Put(out, 1, count - 1);
        }
        *out++ = 'E';
        return out + std::snprintf(out, 6, "%d", exponent);
    }
    // Fixed point, with stores in one order for every case: "0." and zeros
    // before the digits when there are no whole ones; the whole digits; the
    // point and the rest when there is a rest.
    const bool whole = exponent >= 0;
    const int integerDigits = exponent + 1;
    std::memcpy(out, "0.000000", 8); // of which 2 to 5 characters stay, or none
    out += whole ? 0 : 1 - exponent;
    out = text.Put(out, 0, whole ? integerDigits : count);
    const bool point = whole && count > integerDigits;
    *out = '.';
    out += point;
    return text.Put(out, whole ? integerDigits : 15, point ? count - integerDigits : 0);
}

std::string GeneralNumber(double value) {
    char text[kGeneralNumberSize];
    return std::string(text, WriteGeneralNumber(text, value));
}
