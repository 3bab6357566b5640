// Numbers typed into dark edits and pane fields: plain decimal notation only (no "inf", "nan",
// hexadecimal or line breaks), and conversion to int that stays defined for any value.
#pragma once

#include <cstddef>

// Length of the decimal number at the start of text: an optional sign, digits with an optional
// decimal point (one digit at least), then an optional exponent; 0 when none starts there.
size_t DecimalNumberLength(const char* text);
// Blanks and tabs skipped, then the decimal number's value (infinite when out of range);
// 0 when none follows. length, when given, receives the characters read (blanks included).
double LeadingDecimal(const char* text, size_t* length = nullptr);
// Blanks and tabs skipped, an optional sign, then the digits up to the first other character;
// 0 when no digit follows.
double LeadingInteger(const char* text);
// x truncated toward zero and held inside the int range; 0 for NaN.
int TruncateToInt(double x);
