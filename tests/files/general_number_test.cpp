/*
 * Checks GeneralNumber, which writes a double with at most 15 significant digits, drops trailing
 * zeros, uses plain notation for decimal exponents −4 to 14 and E notation outside them, writes −0
 * as "0", and writes NaN and the infinities as "NAN", "INF" and "-INF". A table of examples fixes
 * the edge cases. Reference rebuilds the same format from snprintf's digits, and the output is
 * compared with it over more than a million values. A last test pins the rounding of exact half
 * cases.
 */
#include "files/general_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace {

TEST(GeneralNumber, Examples) {
    const double inf = std::numeric_limits<double>::infinity();
    // 999999999999999.9 rounds up to a sixteenth digit and so to 1E15, crossing into E form, while
    // 0.000099999999999999995 rounds up to 0.0001 and stays plain.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-4, "-4"},
        {0.5, "0.5"},
        {1.0 / 72, "0.0138888888888889"},
        {-1.0 / 3, "-0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {-0.025, "-0.025"},
        {-0.0249999999999955, "-0.0249999999999955"},
        {1234.5, "1234.5"},
        {100, "100"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-5"},
        {1.5e-6, "1.5E-6"},
        {-2.5e-300, "-2.5E-300"},
        {999999999999999, "999999999999999"},
        {123456789012345.6, "123456789012346"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {-1.25e20, "-1.25E20"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {0.000099999999999999995, "0.0001"},
        {std::nan(""), "NAN"},
        {inf, "INF"},
        {-inf, "-INF"},
    };
    // hexfloat prints the exact bits of a failing value.
    for (const auto& c : cases)
        EXPECT_EQ(GeneralNumber(c.value), c.text) << std::hexfloat << c.value;
}

// The same format built from the C library's 18 printed digits, digit by
// digit: the reference for every magnitude.
std::string Reference(double value) {
    // Both zeros return here, so −0 gets no sign.
    if (value == 0)
        return "0";
    char printed[40];
    // "%.17e" prints d.ddddddddddddddddde±XX: one digit, a point, 17 digits, then the exponent
    // from index 20 on.
    std::snprintf(printed, sizeof printed, "%.17e", std::fabs(value));
    std::string digits;
    digits += printed[0];
    digits.append(printed + 2, 17);
    int exponent = std::atoi(printed + 20);
    // Only the sixteenth of the 18 printed digits decides the rounding to 15.
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int i = 14;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
            digits[static_cast<std::size_t>(i--)] = '0';
        // A carry past the first digit turns all nines into 1 followed by zeros, for example
        // 999999999999999.9 into 1E15; pop_back keeps 15 digits.
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    // E notation is used from exponent 15 upward and below −4.
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        return out.append(std::to_string(exponent));
    }
    if (exponent < 0)
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto integer = static_cast<std::size_t>(exponent + 1);
    // For example, 100 has digits "1" and exponent 2, so three integer places are padded to "100".
    if (digits.size() <= integer)
        return out + digits + std::string(integer - digits.size(), '0');
    // For example, 1234.5 has digits "12345" and exponent 3, giving "1234" and "5".
    return out + digits.substr(0, integer) + "." + digits.substr(integer);
}

TEST(GeneralNumber, AgreesWithThePrintedDigitsEverywhere) {
    // The fixed seed makes every run test the same values.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-12, 18);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 1000000; ++i) {
        // Magnitudes from 1e-12 to 1e18 cross both notation thresholds.
        const double value = unit(random) * std::pow(10.0, exponent(random));
        ASSERT_EQ(GeneralNumber(value), Reference(value)) << std::hexfloat << value;
    }
    for (int i = 0; i < 300000; ++i) {
        // Random bit patterns reach subnormals and the extreme exponents; NaN and infinities are
        // skipped because Reference does not format them.
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) {
            ASSERT_EQ(GeneralNumber(value), Reference(value)) << std::hexfloat << value;
        }
    }
    // Quotients of whole numbers, as pixel coordinates ÷ 72 give them.
    for (int i = -300000; i < 300000; i += 7)
        ASSERT_EQ(GeneralNumber(i / 72.0), Reference(i / 72.0)) << i;
}

// Digits 16 to 18 are "500" after the first rounding: the second rounds half
// away from zero, the way the program's other numbers are rounded.
TEST(GeneralNumber, RoundsTheEighteenDigitsHalfAwayFromZero) {
    int found = 0;
    // Steps upward one double at a time until 20 half cases are found.
    for (double v = 0.123456789; found < 20; v = std::nextafter(v, 1.0)) {
        char printed[40];
        std::snprintf(printed, sizeof printed, "%.17e", v);
        // printed[15] is the fifteenth digit; skipping a 9 keeps raising it free of carries.
        if (std::string(printed + 16, 3) != "500" || printed[15] == '9')
            continue;
        ++found;
        // The negative value shows the rounding goes away from zero rather than upward.
        const std::string text = GeneralNumber(-v);
        // "-0." and the first 15 printed digits, the last one raised.
        std::string expected = "-0." + std::string(1, printed[0]) + std::string(printed + 2, 14);
        expected.back() = static_cast<char>(expected.back() + 1);
        while (expected.back() == '0')
            expected.pop_back();
        EXPECT_EQ(text, expected) << printed;
    }
}

} // namespace
