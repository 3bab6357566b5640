// The native build's code page is Windows-1252: Latin-1 plus the 0x80-0x9F printable set.
#include "platform/base/CodePage.h"

namespace {

// Unicode characters of bytes 0x80..0x9F; 0 where the byte maps to the C1 control itself.
const WORD kHighBlock[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char ToByte(WORD unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    if (unit < 0xA0)   // C1 controls: only the five bytes the code page leaves undefined
        return kHighBlock[unit - 0x80] == 0 ? static_cast<char>(unit) : '?';
    for (int i = 0; i < 32; ++i)
        if (kHighBlock[i] == unit)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

CString Utf16ToCodePage(const WORD* units, size_t count)
{
    CString text;
    text.Preallocate(static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
        WORD unit = units[i];
        // A surrogate pair is one character outside the code page.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
            ++i;
        text.AppendChar(ToByte(unit));
    }
    return text;
}
