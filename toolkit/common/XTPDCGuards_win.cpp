// The device-context guards.
#include "XTPDCGuards.h"

CXTPFontDC::CXTPFontDC(CDC* dc, CFont* font) : m_hDC(dc ? dc->GetSafeHdc() : nullptr)
{
    if (m_hDC && font && font->GetSafeHandle())
        m_hOldFont = static_cast<HFONT>(::SelectObject(m_hDC, font->GetSafeHandle()));
}

CXTPFontDC::~CXTPFontDC()
{
    if (m_hDC && m_hOldFont)
        ::SelectObject(m_hDC, m_hOldFont);
}

CXTPPenDC::CXTPPenDC(HDC dc, COLORREF colour) : m_pen(PS_SOLID, 1, colour), m_hDC(dc)
{
    if (m_hDC && m_pen.GetSafeHandle())
        m_hOldPen = static_cast<HPEN>(::SelectObject(m_hDC, m_pen));
}

CXTPPenDC::~CXTPPenDC()
{
    if (m_hDC && m_hOldPen)
        ::SelectObject(m_hDC, m_hOldPen);
}

COLORREF CXTPPenDC::GetColor() const
{
    LOGPEN pen{};
    if (!m_pen.GetSafeHandle() || !::GetObjectA(m_pen.GetSafeHandle(), sizeof(pen), &pen))
        return 0;
    return pen.lopnColor;
}

CXTPBrushDC::CXTPBrushDC(HDC dc, COLORREF colour) : m_brush(colour), m_hDC(dc)
{
    if (m_hDC && m_brush.GetSafeHandle())
        m_hOldBrush = static_cast<HBRUSH>(::SelectObject(m_hDC, m_brush));
}

CXTPBrushDC::~CXTPBrushDC()
{
    if (m_hDC && m_hOldBrush)
        ::SelectObject(m_hDC, m_hOldBrush);
}

void CXTPBrushDC::SetColor(COLORREF colour)
{
    // The guard's brush leaves the DC before it is deleted.
    if (m_hDC && m_hOldBrush)
        ::SelectObject(m_hDC, m_hOldBrush);
    m_brush.CreateSolidBrush(colour);
    if (m_hDC && m_brush.GetSafeHandle()) {
        HBRUSH previous = static_cast<HBRUSH>(::SelectObject(m_hDC, m_brush));
        if (!m_hOldBrush)
            m_hOldBrush = previous;
    }
}

CXTPCompatibleDC::CXTPCompatibleDC(CDC* dc, CBitmap* bitmap)
{
    CreateCompatibleDC(dc);
    if (m_hDC && bitmap && bitmap->GetSafeHandle())
        m_hOldBitmap = ::SelectObject(m_hDC, bitmap->GetSafeHandle());
}

CXTPCompatibleDC::~CXTPCompatibleDC()
{
    if (m_hDC && m_hOldBitmap)
        ::SelectObject(m_hDC, m_hOldBitmap);
}

CXTPBufferDC::CXTPBufferDC(HDC target, const RECT& rect) : m_hDestDC(target), m_rect(rect)
{
    Attach(::CreateCompatibleDC(target));
    if (!m_hDC)
        return;
    m_bitmap.CreateCompatibleBitmap(target, rect.right, rect.bottom);
    if (m_bitmap.GetSafeHandle())
        m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap);
}

CXTPBufferDC::~CXTPBufferDC()
{
    if (m_hDC && m_hOldBitmap) {
        ::BitBlt(m_hDestDC, m_rect.left, m_rect.top, m_rect.right - m_rect.left,
                 m_rect.bottom - m_rect.top, m_hDC, m_rect.left, m_rect.top, SRCCOPY);
        ::SelectObject(m_hDC, m_hOldBitmap);
    }
}
