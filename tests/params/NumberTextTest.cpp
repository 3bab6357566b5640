/*
 * Checks the number parsing used for typed text: how much of a string counts as a number, what
 * value it has, and how a double becomes an int. Parsing returns double even for integers, so that
 * range limits are applied in one place, TruncateToInt.
 */
#include "params/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(NumberText, DecimalNumbersAndWhatIsNotOne)
{
    // No blanks are skipped here, so " 5" has length 0. An exponent counts only with digits after
    // it: "2e+" stops after the 2. Hexadecimal and the words for infinity and NaN, which strtod
    // would accept, are not numbers; "0x1A" ends after its 0.
    struct Case {
        const char* text;
        size_t length;  // of the decimal number at the start
    } cases[] = {
        {"12.5", 4},  {"-3", 2},     {"+7", 2},      {".5", 2},       {"5.", 2},
        {"1e3", 3},   {"1E-3x", 4},  {"2e", 1},      {"2e+", 1},      {"-", 0},
        {".", 0},     {"-.", 0},     {"", 0},        {"abc", 0},      {"inf", 0},
        {"nan", 0},   {"-infinity", 0}, {"0x1A", 1}, {" 5", 0},       {"\n5", 0},
        {"1.2.3", 3}, {"0012", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecimalNumberLength(c.text), c.length);
    }
}

TEST(NumberText, LeadingDecimalSkipsBlanksAndTabsOnly)
{
    struct Case {
        const char* text;
        double value;
        size_t length;
    } cases[] = {
        {" \t2.5 ", 2.5, 5}, {"-1.25", -1.25, 5}, {"1.", 1, 2}, {"-", 0, 0},
        {"\n7", 0, 0},       {"\r\n7", 0, 0},     {"\v7", 0, 0}, {"inf", 0, 0},
        {"NaN", 0, 0},       {"0x10", 0, 1},      {"3e2", 300, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at 99 so that a length of 0 must really have been written. Skipped blanks are
        // included: " \t2.5 " gives 2 + 3 = 5.
        size_t length = 99;
        EXPECT_DOUBLE_EQ(LeadingDecimal(c.text, &length), c.value);
        EXPECT_EQ(length, c.length);
    }
    // Out of range reads as infinity, never as a silent wrap.
    EXPECT_TRUE(std::isinf(LeadingDecimal("1e999")));
    EXPECT_LT(LeadingDecimal("-1e999"), 0);
}

TEST(NumberText, LeadingIntegerStopsAtTheFirstOtherCharacter)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"42", 42},  {" -17abc", -17}, {"+8", 8},  {"2.9", 2},     {"abc", 0},
        {"-", 0},    {"\n5", 0},       {"0x10", 0}, {"\t12", 12},
        {"99999999999", 99999999999.0},  // beyond int: clamped later, not wrapped here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(LeadingInteger(c.text), c.value);
    }
}

TEST(NumberText, TruncateToIntIsDefinedForEveryValue)
{
    // Converting a double outside the int range is undefined in C++, so such values go to the
    // nearest limit and NaN to 0. 2147483646.7 still fits and is cut to 2147483646, not raised to
    // INT_MAX.
    struct Case {
        double x;
        int expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {1e12, INT_MAX},
        {-1e12, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {-std::numeric_limits<double>::infinity(), INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {2147483646.7, 2147483646},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(TruncateToInt(c.x), c.expected);
    }
}

}  // namespace
