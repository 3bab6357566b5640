// System colours and the display depth from USER32 and GDI.
#include "toolkit/common/XTPSystemServices.h"

COLORREF XTPSystemColor(int index)
{
    return ::GetSysColor(index);
}

int XTPSystemDisplayBitsPerPixel(HDC dc)
{
    if (dc)
        return ::GetDeviceCaps(dc, BITSPIXEL);
    HWND desktop = ::GetDesktopWindow();
    HDC screen = ::GetDC(desktop);
    if (!screen)
        return 0;
    int bits = ::GetDeviceCaps(screen, BITSPIXEL);
    ::ReleaseDC(desktop, screen);
    return bits;
}
