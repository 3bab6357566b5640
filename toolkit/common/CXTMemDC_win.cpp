// The classic memory device context.
#include "CXTMemDC.h"

CXTMemDC::CXTMemDC(CDC* target, const RECT& rect, COLORREF fill) : m_pDC(target), m_rc(rect)
{
    if (m_rc.IsRectEmpty())
        target->GetClipBox(&m_rc);
    if (!CreateCompatibleDC(target))
        return;
    ::SetMapMode(m_hDC, ::GetMapMode(target->GetSafeHdc()));
    if (!m_bitmap.CreateCompatibleBitmap(target->GetSafeHdc(), m_rc.Width(), m_rc.Height()))
        return;
    m_hOldBitmap = SelectObject(m_bitmap);
    if (fill != static_cast<COLORREF>(-1))
        FillSolidRect(0, 0, m_rc.Width(), m_rc.Height(), fill);
    m_bValid = TRUE;
}

CXTMemDC::~CXTMemDC()
{
    if (m_bValid)
        m_pDC->BitBlt(m_rc.left, m_rc.top, m_rc.Width(), m_rc.Height(), this, 0, 0, SRCCOPY);
    if (m_hOldBitmap)
        SelectObject(m_hOldBitmap);
}

void CXTMemDC::FromDC()
{
    BitBlt(0, 0, m_rc.Width(), m_rc.Height(), m_pDC, m_rc.left, m_rc.top, SRCCOPY);
}
