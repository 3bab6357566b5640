// Shadow, fonts, pills and folders for the browser's windows.
#include "browser/windows/BrowserDrawing.h"

#include "ui/controls/SharedDrawing.h"
#include "browser/SurfacePixels.h"

#include <map>
#include <mutex>
#include <windows.h>

// Drawing helpers for the browser's windows, plus lookups of the program's and the shell's
// folders. The shadow is made by copying the area from the device context into a 32-bit bitmap,
// darkening its bytes through DrawSoftShadowPixels and copying it back. GdiFlush must come between
// the first copy and the byte access, because GDI may batch its calls. Menu fonts are the only
// state kept between calls, in a map behind a mutex.
void DrawSoftShadow(CDC* dc, const RECT& rect, int n)
{
    if (n <= 0)
        return;
    // The shaded area: the rectangle's right and bottom bands and their corners.
    const int x0 = rect.left, y0 = rect.top;
    const int w = rect.right + n - x0, h = rect.bottom + n - y0;
    if (w <= 0 || h <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;   // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc->m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section)
        return;
    // Declared before mem and sel, so it is destroyed after them and deletes the bitmap last.
    CBitmap guard;
    guard.Attach(section);
    CDC mem;
    mem.CreateCompatibleDC(dc);
    ScopedSelect sel(mem.m_hDC, section);
    mem.BitBlt(0, 0, w, h, dc, x0, y0, SRCCOPY);
    GdiFlush();
    const ImageView view{static_cast<uint8_t*>(bits), w, h, ptrdiff_t(w) * 4, 4};
    // The bitmap's origin is the rectangle's corner: a rect of (10, 10, 110, 60) with n = 8 gives
    // a 108 x 58 bitmap and the rect (0, 0, 100, 50).
    DrawSoftShadowPixels(view, RECT{0, 0, rect.right - x0, rect.bottom - y0}, n);
    dc->BitBlt(x0, y0, w, h, &mem, 0, 0, SRCCOPY);
}

HFONT MenuFont(int height, int weight)
{
    static std::mutex lock;
    static std::map<std::pair<int, int>, HFONT> fonts;
    std::lock_guard<std::mutex> guard(lock);
    // Callers share the cached handle and must not delete it. A failed creation leaves null in the
    // map, so the next call tries again.
    HFONT& font = fonts[{height, weight}];
    if (!font) {
        NONCLIENTMETRICSA ncm{};
        ncm.cbSize = sizeof ncm;
        ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
        LOGFONTA lf = ncm.lfMenuFont;
        lf.lfHeight = height;
        // Weight 0 keeps the weight of the system's menu font.
        if (weight)
            lf.lfWeight = weight;
        font = ::CreateFontIndirectA(&lf);   // kept for the process: a handful of heights
    }
    return font;
}

void FillPill(CDC* dc, const RECT& rect, int diameter, COLORREF colour)
{
    dc->FillSolidRect(rect, colour);
    const int mid = rect.top + (rect.bottom - rect.top) / 2;
    // The discs are placed at the rectangle's left and right edges, without an inset.
    DrawPixelDisc(dc, diameter, rect.left, mid, colour);
    DrawPixelDisc(dc, diameter, rect.right, mid, colour);
}

void DrawRoundedThumb(CDC* dc, CRect thumb, COLORREF colour, int discOutset)
{
    int w = thumb.Width();
    // An odd width is made even so that w / 2 is exact: 7 becomes 8 and mid lies 4 from the left.
    // The thumb is a copy, so the caller's rectangle is unchanged.
    if (w % 2) {
        ++thumb.right;
        ++w;
    }
    const CRect straight(thumb.left, thumb.top + w, thumb.right, thumb.bottom - w);
    // A thumb no taller than 2 * w has no straight part, but both discs are still drawn.
    if (straight.bottom > straight.top)
        dc->FillSolidRect(straight, colour);
    const int mid = thumb.left + w / 2;
    DrawPixelDisc(dc, w, mid, straight.top - discOutset, colour);
    DrawPixelDisc(dc, w, mid, straight.bottom + discOutset, colour);
}

CString ProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder(path);
    const int slash = folder.ReverseFind('\\');
    // The result has no trailing backslash; if the module name cannot be read, the buffer stays
    // empty and so does the result.
    return slash >= 0 ? folder.Left(slash) : CString();
}

CString GetShellFolderPath(int csidl)
{
    using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
    for (const char* library : {"SHFOLDER.DLL", "shell32.dll"}) {
        HMODULE module = LoadLibraryA(library);
        if (!module)
            continue;
        auto fn = reinterpret_cast<GetFolderPath>(
            reinterpret_cast<void*>(GetProcAddress(module, "SHGetFolderPathA")));
        char path[MAX_PATH] = {};
        // A missing export, a failed call or an empty path all lead on to the next library. The
        // path is already in the local buffer, so the library can be freed before it is returned.
        const bool ok = fn && SUCCEEDED(fn(nullptr, csidl, nullptr, 0, path)) && path[0];
        FreeLibrary(module);
        if (ok)
            return CString(path);
    }
    return CString();
}
