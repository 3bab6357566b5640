// Small helpers the browser, its path bar and the lists share: ASCII lower-casing of names and
// the rubber band that brings over-scrolled content back.
#pragma once

#include "platform/base/CString.h"

#include <algorithm>

// A-Z become a-z; other bytes stay (the run-time library's lower-casing of the system code page
// leaves them too).
inline CString LowerAscii(CString text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] >= 'A' && text[i] <= 'Z')
            text.SetAt(i, char(text[i] - 'A' + 'a'));
    return text;
}

// One 15 ms step of the rubber band: below the end of scrolling content it closes a fifth of the
// distance (the last 4 px at once); above the top it shrinks to five sevenths, under 5 px to 0.
inline int RubberBandStep(int offset, int minimum)
{
    int o = offset;
    if (o < 0 && o < minimum) {
        const int target = std::min(minimum, 0);
        o = target - o >= 5 ? int((target - o) * 0.2 + o) : target;
    }
    if (o > 0)
        o = int(o * 0.7142857142857143);
    if (o > 0 && o < 5)
        o = 0;
    return o;
}
