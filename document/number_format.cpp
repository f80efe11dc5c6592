#include "number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kPrecision = 15;
constexpr int kDigits = 18; // digits of the extended-precision conversion

// Decimal digits of |value| (kDigits of them) and the count of digits before
// the decimal point: value = 0.d1d2d3… × 10^integerDigits.
struct Decimal {
    std::string digits;
    int integerDigits = 0;
};

Decimal ToDecimal(double magnitude) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", kDigits - 1, magnitude);
    Decimal d;
    d.digits.push_back(text[0]);
    const char* p = text + 2; // skip "d."
    while (*p != 'e')
        d.digits.push_back(*p++);
    d.integerDigits = std::atoi(p + 1) + 1;
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero; the result may
// gain a digit in front (9.99 -> 10.0). keep <= 0 leaves zero or one unit.
void RoundTo(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (!up)
        return;
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
        d.digits[static_cast<std::size_t>(i)] = '0';
        --i;
    }
    if (i >= 0) {
        ++d.digits[static_cast<std::size_t>(i)];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.integerDigits;
    }
}

bool IsZero(const Decimal& d) {
    return std::all_of(d.digits.begin(), d.digits.end(), [](char c) { return c == '0'; });
}

// Digit at position k counted from the first digit; past the kept ones it is 0.
char DigitAt(const Decimal& d, int k) {
    if (k < 0 || k >= static_cast<int>(d.digits.size()))
        return '0';
    return d.digits[static_cast<std::size_t>(k)];
}

QString Scientific(double magnitude, bool negative) {
    Decimal d = ToDecimal(magnitude);
    RoundTo(d, kPrecision);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    QString out = negative ? QStringLiteral("-") : QString();
    out += QLatin1Char(d.digits[0]);
    if (d.digits.size() > 1) {
        out += QLatin1Char('.');
        out +=
            QString::fromLatin1(d.digits.data() + 1, static_cast<qsizetype>(d.digits.size() - 1));
    }
    out += QStringLiteral("E%1").arg(d.integerDigits - 1);
    return out;
}

} // namespace

QString FormatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 18);
    if (!std::isfinite(value))
        value = 0;
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    Decimal d;
    if (magnitude != 0) {
        d = ToDecimal(magnitude);
        if (d.integerDigits > kPrecision)
            return Scientific(magnitude, negative);
        RoundTo(d, std::min(kPrecision, d.integerDigits + decimals));
        if (d.integerDigits > kPrecision)
            return Scientific(magnitude, negative);
    }

    QString out;
    if (negative && !d.digits.empty() && !IsZero(d))
        out += QLatin1Char('-');
    if (d.integerDigits <= 0 || d.digits.empty()) {
        out += QLatin1Char('0');
    } else {
        for (int k = 0; k < d.integerDigits; ++k)
            out += QLatin1Char(DigitAt(d, k));
    }
    if (decimals > 0) {
        out += QLatin1Char('.');
        for (int k = 0; k < decimals; ++k)
            out += QLatin1Char(d.digits.empty() ? '0' : DigitAt(d, d.integerDigits + k));
    }
    return out;
}
