// Saves a window as it shows on the screen, frame included, as <name>.bmp in the folder named
// by ZELIM_SCREENSHOT_DIR (nothing when it is not set); scripts/screenshot-colour reads them.
#pragma once

#include "tests/ui/WindowTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Repaints the window and its frame at once, copies its rectangle from the screen into a
// DibSurface and writes that out as a 24-bit bitmap. The copy comes from the screen, so anything
// covering the window is saved with it. If the folder is not set or the file cannot be opened, it
// returns without a word.
inline void SaveScreenshot(HWND hwnd, const char* name)
{
    const char* dir = std::getenv("ZELIM_SCREENSHOT_DIR");
    if (!dir)
        return;
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    RECT r;
    ::GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    DibSurface s(w, h);
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(s.dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16.
    const int stride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof(ih);
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = fh.bfOffBits + stride * h;
    FILE* f = std::fopen((std::string(dir) + "\\" + name + ".bmp").c_str(), "wb");
    if (!f)
        return;
    std::fwrite(&fh, sizeof(fh), 1, f);
    std::fwrite(&ih, sizeof(ih), 1, f);
    std::vector<BYTE> row(stride);
    // A positive biHeight means the bottom row is stored first.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = s.Pixel(x, y);
            row[x * 3] = GetBValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetRValue(c);
        }
        std::fwrite(row.data(), 1, stride, f);
    }
    std::fclose(f);
}
