// Decimal scanning without strtod's extras (infinities, NaN, hexadecimal, any white space).
#include "params/NumberText.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

size_t Digits(const char* p)
{
    size_t n = 0;
    while (IsDigit(p[n]))
        ++n;
    return n;
}

}  // namespace

size_t DecimalNumberLength(const char* text)
{
    const char* p = text;
    if (*p == '+' || *p == '-')
        ++p;
    size_t whole = Digits(p);
    p += whole;
    size_t fraction = 0;
    if (*p == '.') {
        fraction = Digits(p + 1);
        if (whole || fraction)
            p += 1 + fraction;
    }
    if (!whole && !fraction)
        return 0;
    // The exponent belongs to the number only when it has digits.
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (size_t n = Digits(q))
            p = q + n;
    }
    return static_cast<size_t>(p - text);
}

double LeadingDecimal(const char* text, size_t* length)
{
    const char* start = SkipBlanks(text);
    const size_t n = DecimalNumberLength(start);
    if (length)
        *length = n ? static_cast<size_t>(start - text) + n : 0;
    if (!n)
        return 0;
    // The span is plain decimal notation now, which strtod reads exactly.
    const std::string number(start, n);
    return std::strtod(number.c_str(), nullptr);
}

double LeadingInteger(const char* text)
{
    const char* p = SkipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    double n = 0;
    for (; IsDigit(*p); ++p)
        n = n * 10 + (*p - '0');
    return negative ? -n : n;
}

int TruncateToInt(double x)
{
    if (std::isnan(x))
        return 0;
    if (x <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (x >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(x);  // in range: truncation toward zero is defined
}
