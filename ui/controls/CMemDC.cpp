// Off-screen drawing surface.
#include "ui/controls/CMemDC.h"

// Gives callers a drawing surface that stands in for the target: drawing collects in a bitmap, and
// the destructor copies it over, scaled if m_scale was changed. For a printing target it uses the
// target's own handles and copies nothing. The target must outlive this object.
CMemDC::CMemDC(CDC* target, const RECT* rect) : m_target(target), m_offScreen(!target->IsPrinting())
{
    if (!m_offScreen) {
        // Printers draw straight into the target; its handles are borrowed, not owned.
        m_hDC = target->m_hDC;
        m_hAttribDC = target->m_hAttribDC;
        m_printing = TRUE;
        return;
    }
    CreateCompatibleDC(target);
    if (rect)
        m_rect = *rect;
    else
        target->GetClipBox(&m_rect);
    m_bitmap.CreateCompatibleBitmap(target->m_hDC, m_rect.Width(), m_rect.Height());
    m_oldBitmap = SelectObject(m_bitmap.m_hObject);
    // Lets callers keep using target coordinates although the bitmap starts at the rectangle's
    // corner.
    SetWindowOrg(m_rect.left, m_rect.top);
}

CMemDC::~CMemDC()
{
    if (!m_offScreen) {
        m_hDC = m_hAttribDC = nullptr;
        return;
    }
    if (m_scale == 1.0) {
        m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left,
                         m_rect.top, SRCCOPY);
    } else {
        int oldMode = m_target->SetStretchBltMode(HALFTONE);
        ::SetBrushOrgEx(m_target->m_hDC, 0, 0, nullptr);
        m_target->StretchBlt(static_cast<int>(m_rect.left * m_scale), static_cast<int>(m_rect.top * m_scale),
                             static_cast<int>(m_rect.Width() * m_scale),
                             static_cast<int>(m_rect.Height() * m_scale), this, m_rect.left, m_rect.top,
                             m_rect.Width(), m_rect.Height(), SRCCOPY);
        if (oldMode)
            m_target->SetStretchBltMode(oldMode);
    }
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back first.
    SelectObject(m_oldBitmap);
    m_bitmap.DeleteObject();
}
