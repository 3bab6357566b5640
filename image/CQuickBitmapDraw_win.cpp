// CQuickBitmap: drawing into device contexts. The pixels are already in the layout GDI takes.
#include "image/CQuickBitmap.h"

namespace {
// Hands Bits and Header straight to GDI, whole or stretched. DrawFit and StretchDraw both end in
// StretchDrawRect; DrawFit also rewrites the caller's rect through GetFitRect. COLORONCOLOR drops
// surplus lines instead of blending them.
constexpr int kStretchMode = COLORONCOLOR;
}

void CQuickBitmap::Draw(HDC dc, int x, int y) const
{
    if (!IsValid())
        return;
    SetDIBitsToDevice(dc, x, y, DWORD(Width), DWORD(Height), 0, 0, 0, UINT(Height), Bits,
                      reinterpret_cast<const BITMAPINFO*>(Header), DIB_RGB_COLORS);
}

void CQuickBitmap::StretchDrawRect(HDC dc, const RECT& dest, const RECT& src) const
{
    if (!IsValid())
        return;
    const int oldMode = SetStretchBltMode(dc, kStretchMode);
    // GDI counts source rows of a bottom-up bitmap from the bottom: with Height 100, a source from
    // 10 to 30 starts at 70.
    StretchDIBits(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top,
                  src.left, Height - src.bottom, src.right - src.left, src.bottom - src.top, Bits,
                  reinterpret_cast<const BITMAPINFO*>(Header), DIB_RGB_COLORS, SRCCOPY);
    if (oldMode)
        SetStretchBltMode(dc, oldMode);
}

void CQuickBitmap::StretchDraw(HDC dc, const RECT& dest) const
{
    StretchDrawRect(dc, dest, RECT{0, 0, Width, Height});
}

void CQuickBitmap::DrawFit(HDC dc, RECT& rect) const
{
    if (!IsValid())
        return;
    GetFitRect(rect);
    StretchDraw(dc, rect);
}
