// The classic memory device context.
#include "toolkit/common/CXTMemDC.h"

// Gives a painter an off-screen bitmap and copies it to the target on destruction. The copy
// depends on m_valid, which is set only once both the device context and the bitmap exist, so the
// target must outlive this object.
CXTMemDC::CXTMemDC(CDC* target, const RECT& rect, COLORREF fill) : m_target(target), m_rect(rect)
{
    if (m_rect.IsRectEmpty())
        target->GetClipBox(&m_rect);
    if (!CreateCompatibleDC(target))
        return;
    ::SetMapMode(m_hDC, ::GetMapMode(target->GetSafeHdc()));
    if (!m_bitmap.CreateCompatibleBitmap(target->GetSafeHdc(), m_rect.Width(), m_rect.Height()))
        return;
    m_oldBitmap = SelectObject(m_bitmap);
    if (fill != static_cast<COLORREF>(-1))
        FillSolidRect(0, 0, m_rect.Width(), m_rect.Height(), fill);
    m_valid = TRUE;
}

CXTMemDC::~CXTMemDC()
{
    if (m_valid)
        m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, 0, 0,
                         SRCCOPY);
    // A bitmap cannot be deleted while selected, so it is swapped out before m_bitmap is
    // destroyed.
    if (m_oldBitmap)
        SelectObject(m_oldBitmap);
}

void CXTMemDC::FromDC()
{
    BitBlt(0, 0, m_rect.Width(), m_rect.Height(), m_target, m_rect.left, m_rect.top, SRCCOPY);
}
