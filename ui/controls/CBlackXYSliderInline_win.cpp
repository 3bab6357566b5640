/*
 * Paints the pad from the stored image without rendering it, so SetXY or Render has to run first
 * at the same pad size, as the image is copied unscaled.
 */
#include "ui/controls/CBlackXYSliderInline.h"

#include "ui/controls/DarkColors.h"
#include "platform/fw/CDC.h"

void CBlackXYSliderInline::Draw(CDC* dc, int left, int top, int width, int height)
{
    const CRect rc(left, top, left + width, top + height);
    dc->FillSolidRect(rc, kPaneBackground);
    dc->FrameSolidRect(rc, kBlack);
    if (m_enabled && !m_image.empty())
        ::SetDIBitsToDevice(dc->m_hDC, left + 6, top + 6, m_imageWidth, m_imageHeight, 0, 0, 0, m_imageHeight,
                            m_image.data(), reinterpret_cast<const BITMAPINFO*>(&m_header), DIB_RGB_COLORS);
    // Stored before the early return, so GetInnerRect answers for the last drawn rectangle in
    // sphere mode too.
    m_inner = rc;
    ::InflateRect(&m_inner, -3, -3);
    if (m_sphere || !m_crosshair)
        return;
    const POINT p = MarkerPoint(m_inner);
    const COLORREF line = RGB(136, 35, 35);
    dc->FillSolidRect(p.x, m_inner.top, 1, m_inner.bottom - m_inner.top, line);
    dc->FillSolidRect(m_inner.left, p.y, m_inner.right - m_inner.left, 1, line);
    // Nine pixels square with the crosshair's crossing in the middle.
    const CRect marker(p.x - 4, p.y - 4, p.x + 5, p.y + 5);
    dc->FillSolidRect(marker, RGB(214, 112, 112));
    dc->FrameSolidRect(marker, kBlack);
}
