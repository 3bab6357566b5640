// The shared halftone brush: an 8 x 8 checker of alternate pixels.
#include "platform/fw/CDC.h"

CBrush* CDC::GetHalftoneBrush()
{
    static CBrush brush;
    if (!brush.GetSafeHandle()) {
        WORD pattern[8];
        for (int i = 0; i < 8; ++i)
            pattern[i] = static_cast<WORD>(0x5555 << (i & 1));
        HBITMAP bits = ::CreateBitmap(8, 8, 1, 1, pattern);
        if (bits) {
            brush.Attach(::CreatePatternBrush(bits));
            ::DeleteObject(bits);
        }
    }
    return &brush;
}
