// The screenshot demos' picture: a rectangle of the screen as a bottom-up 24-bit BMP file.
#pragma once

#include <windows.h>

#include <cstdio>

// Copies a screen rectangle into a DIB section and writes it as a file header, an info header and
// the raw rows. The result is false if the file cannot be opened or a write falls short.
inline bool SaveScreenBmp(const RECT& screen, const char* path)
{
    const int w = screen.right - screen.left, h = screen.bottom - screen.top;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(mem, dib);
    HDC dc = ::GetDC(nullptr);
    ::BitBlt(mem, 0, 0, w, h, dc, screen.left, screen.top, SRCCOPY);
    ::ReleaseDC(nullptr, dc);
    ::GdiFlush();
    // Counts the padding of each row to 4 bytes: a width of 5 takes 16 bytes, not 15.
    const DWORD size = ((w * 3 + 3) & ~3u) * h;
    BITMAPFILEHEADER fh{0x4D42, DWORD(sizeof fh + sizeof bi.bmiHeader + size), 0, 0,
                        DWORD(sizeof fh + sizeof bi.bmiHeader)};
    FILE* f = std::fopen(path, "wb");
    // The rows are written straight from the DIB section, so it is deleted only afterwards.
    const bool ok = f && std::fwrite(&fh, sizeof fh, 1, f) == 1 &&
                    std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f) == 1 &&
                    std::fwrite(bits, size, 1, f) == 1;
    if (f)
        std::fclose(f);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(dib);
    return ok;
}
