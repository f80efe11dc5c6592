#pragma once

#include <QString>

// Numbers as the program shows them: fixed point with exactly `decimals`
// digits after a "." (no thousands separator, "-" for negative values). The
// value is rounded, halves away from zero, to at most 15 significant digits
// and to `decimals` decimals, whichever keeps fewer digits; decimal places past
// the 15 significant digits are 0. A value whose integer part has more than 15
// digits is written in scientific notation instead ("1.5E16"). Decimal counts
// are limited to 0 … 18; a value that is not a number shows as 0.
QString FormatFixed(double value, int decimals);
