#pragma once

#include <string>

// The general number format of exchange files: at most 15 significant
// digits, no trailing zeros, "." as separator, "-" only in front of a negative
// value that is not zero (so never "-0"). Magnitudes below 0.0001 or from 10^15
// up are written in scientific form with the shortest exponent ("1.5E-6",
// "-2E15"). Digits are rounded the way the program's other number texts are:
// to 18 significant digits first, then half away from zero to 15. Values that
// are not finite are written "NAN", "INF" and "-INF".

// The room WriteGeneralNumber needs: the longest text is 22 characters
// ("-1.23456789012345E-308"), but digits are moved 16 bytes at a time.
constexpr int kGeneralNumberSize = 40;

// Writes the text at out, which has room for kGeneralNumberSize characters,
// and returns the end of what was written; bytes after it may be overwritten.
char* WriteGeneralNumber(char* out, double value);

std::string GeneralNumber(double value);
