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
constexpr double kTens[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,
                            1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                            1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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

// The 15 digits straight from one product, where that gives the same as
// the two roundings: magnitude × 10^q (q = 14 − exponent, 10^q exact) is
// within 1/8 of the exact value Y, so when it lies more than 0.13 from a
// half, Y does too (by far more than the 0.0005 by which the first rounding
// to 18 digits can move it) and both roundings give the nearest whole number.
bool NearestDigits(double magnitude, std::uint64_t bits, std::uint64_t& digits, int& exponent) {
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023; // 2^b ≤ magnitude
    int e = (binaryExponent * 78913) >> 18;
    if (e + 1 < kLowestPower || e + 1 > 14)
        return false;
    e += magnitude >= kTens[e + 1 - kLowestPower];
    if (e > 14)
        return false;
    if (14 - e > 22) // 10^q beyond the doubles that hold it exactly
        return false;
    const double scaled = magnitude * kTens[14 - e - kLowestPower];
    if (scaled < 1e14 - 1 || scaled >= 1e15)
        return false;
    const auto whole = static_cast<std::uint64_t>(scaled); // below 2^50: exact
    const double fraction = scaled - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) <= 0.13)
        return false;
    digits = whole + (fraction > 0.5);
    exponent = e;
    return true;
}

// Eight characters of v < 10^8, leading zeros included, first in the lowest
// byte (the order in memory): the halves, quarters and digits are split in
// lanes of one word at once, by multiplications instead of divisions.
std::uint64_t EightDigits(std::uint32_t v) {
    std::uint64_t x = (v / 10000) | static_cast<std::uint64_t>(v % 10000) << 32;
    std::uint64_t q = (x * 5243) >> 19 & 0x0000007F0000007FULL; // lanes ÷ 100
    x = q | (x - q * 100) << 16;
    q = (x * 103) >> 10 & 0x000F000F000F000FULL; // lanes ÷ 10
    x = q | (x - q * 10) << 8;
    return x | 0x3030303030303030ULL;
}

// The 15 characters of digits (10^14 … 10^15 − 1) at chars[0 … 14], zeros
// after them, so that 16 bytes can be moved from any of them; returns how
// many remain without trailing zeros.
int DigitText(std::uint64_t digits, char (&chars)[32]) {
    const std::uint64_t high = EightDigits(static_cast<std::uint32_t>(digits / 100'000'000)) >> 8;
    const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(digits % 100'000'000));
    std::memset(chars, 0, sizeof chars);
    std::memcpy(chars, &high, 8); // the 7-digit half without its leading "0"
    std::memcpy(chars + 7, &low, 8);
    // '0' characters become zero bytes; the last other one ends the digits.
    const std::uint64_t lowMarks = low ^ 0x3030303030303030ULL;
    if (lowMarks)
        return 7 + (63 - __builtin_clzll(lowMarks)) / 8 + 1;
    return (63 - __builtin_clzll(high ^ 0x0030303030303030ULL)) / 8 + 1;
}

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
    std::uint64_t digits;
    int exponent; // value = d.dddd × 10^exponent
    if (!NearestDigits(magnitude, bits, digits, exponent)) {
        Decimal18 d18;
        if (!ExactDigits(magnitude, bits, d18))
            d18 = PrintedDigits(magnitude);
        digits = d18.digits / 1000;
        if (d18.digits % 1000 >= 500)
            ++digits;
        exponent = d18.exponent;
    }
    if (digits == kTen15) {
        digits = kTen14;
        ++exponent;
    }
    char chars[32];
    const int count = DigitText(digits, chars);
    // Scientific unless 0.0001 ≤ |value| < 10^15. Digits are moved 16 bytes
    // at a time; the bytes after the text's end do not count.
    if (exponent >= 15 || exponent < -4) {
        *out++ = chars[0];
        if (count > 1) {
            *out = '.';
            std::memcpy(out + 1, chars + 1, 16);
            out += count;
        }
        *out++ = 'E';
        return out + std::snprintf(out, 6, "%d", exponent);
    }
    if (exponent < 0) { // "0." and zeros, then the digits
        std::memcpy(out, "0.000000", 8);
        out += 1 - exponent;
        std::memcpy(out, chars, 16);
        return out + count;
    }
    const int integerDigits = exponent + 1;
    std::memcpy(out, chars, 16);
    if (count <= integerDigits) // whole, trailing zeros included
        return out + integerDigits;
    out[integerDigits] = '.';
    std::memcpy(out + integerDigits + 1, chars + integerDigits, 16);
    return out + count + 1;
}

std::string GeneralNumber(double value) {
    char text[kGeneralNumberSize];
    return std::string(text, WriteGeneralNumber(text, value));
}
