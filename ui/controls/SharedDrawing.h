// Drawing functions shared by the lists, the browser, the control kit and the view.
#pragma once

#include "WinTypes.h"
#include "toolkit/common/BlendColors.h"

class CDC;
class CWnd;

// The numbered tag's palette colour mixed half and half with base.
COLORREF BlendTagColor(int tag, COLORREF base);
// The numbered tag's palette colour itself.
COLORREF TagPaletteColor(int tag);

// Gradient from a to b, top to bottom (horizontal 0) or left to right; wnd is not used.
void FillGradientRect(CWnd* wnd, CDC* dc, const RECT& rc, COLORREF a, COLORREF b, BOOL horizontal);
// A filled disc set pixel by pixel on the DC's output handle.
void DrawPixelDisc(CDC* dc, int diameter, int x, int y, COLORREF color);

// Calls fn(px, py) once for every pixel of the disc DrawPixelDisc sets.
template <typename Fn>
void ForEachDiscPixel(int diameter, int x, int y, Fn&& fn)
{
    const int a = diameter;
    if (a <= 0)
        return;
    const int left = x - (a >> 1);
    const int top = y - (a >> 1);
    // Quarter-pixel units.
    const int d = (4 * a) >> 1;
    const int r2 = d * d;
    int o = (a & 1) ? d : d - 2;
    int p = 2;
    int e = d - 2;
    for (;;) {
        int c = d - o;
        while (c * c + e * e <= r2) {
            c += 4;
            o -= 4;
        }
        if (o < p)
            break;
        const int m = (o >> 2) + 1;
        const int k = p >> 2;
        if (m < a - m) {
            for (int j = m; j < a - m; ++j) {
                fn(left + j, top + k);
                fn(left + j, top + a - k - 1);
                fn(left + k, top + j);
                fn(left + a - k - 1, top + j);
            }
        }
        p += 4;
        e -= 4;
    }
    const int k = p >> 2;
    for (int i = k; i < a - k; ++i)
        for (int j = k; j < a - k; ++j)
            fn(left + j, top + i);
}
