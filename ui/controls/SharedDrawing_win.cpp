// The drawing functions that need a device context.
#include "ui/controls/SharedDrawing.h"

#include "platform/fw/CDC.h"

#include <algorithm>

// Paints gradients as one-pixel solid strips and discs as single pixels. The gradient visits only
// strips inside the clip box, while the disc takes its pixels from ForEachDiscPixel.
void FillGradientRect(CWnd*, CDC* dc, const RECT& rc, COLORREF a, COLORREF b, BOOL horizontal)
{
    const int w = std::max<int>(rc.right - rc.left, 1);
    const int h = std::max<int>(rc.bottom - rc.top, 1);
    CRect area(rc);
    CRect clip;
    if (dc->GetClipBox(&clip) != NULLREGION && !clip.IsRectEmpty()) {
        if (!area.IntersectRect(&area, &clip))
            return;
    }
    if (area.IsRectEmpty())
        return;
    if (!horizontal) {
        for (int y = area.top; y < area.bottom; ++y) {
            // The fraction is measured from rc, not the clipped area, so a partial repaint gives
            // each row the same colour as a full one. With h = 4 it runs 1, 0.75, 0.5, 0.25.
            float t = 1.0f - static_cast<float>(y - rc.top) / static_cast<float>(h);
            dc->FillSolidRect(area.left, y, area.Width(), 1, BlendColors(a, b, t));
        }
    } else {
        for (int x = area.left; x < area.right; ++x) {
            float t = 1.0f - static_cast<float>(x - rc.left) / static_cast<float>(w);
            dc->FillSolidRect(x, area.top, 1, area.Height(), BlendColors(a, b, t));
        }
    }
}

void DrawPixelDisc(CDC* dc, int diameter, int x, int y, COLORREF color)
{
    HDC hdc = dc->m_hDC;
    ForEachDiscPixel(diameter, x, y, [&](int px, int py) { ::SetPixel(hdc, px, py, color); });
}
