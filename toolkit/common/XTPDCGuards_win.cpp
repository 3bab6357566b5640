// The device-context guards.
#include "toolkit/common/XTPDCGuards.h"

// Only the handles are kept, so the font must outlive the guard. m_oldFont stays null when nothing
// was selected, and the destructor then restores nothing.
CXTPFontDC::CXTPFontDC(CDC* dc, CFont* font) : m_hDC(dc ? dc->GetSafeHdc() : nullptr)
{
    if (m_hDC && font && font->GetSafeHandle())
        m_oldFont = static_cast<HFONT>(::SelectObject(m_hDC, font->GetSafeHandle()));
}

CXTPFontDC::~CXTPFontDC()
{
    if (m_hDC && m_oldFont)
        ::SelectObject(m_hDC, m_oldFont);
}

CXTPPenDC::CXTPPenDC(HDC dc, COLORREF colour) : m_pen(PS_SOLID, 1, colour), m_hDC(dc)
{
    if (m_hDC && m_pen.GetSafeHandle())
        m_oldPen = static_cast<HPEN>(::SelectObject(m_hDC, m_pen));
}

// The body runs before m_pen is destroyed, so the pen has left the DC by then.
CXTPPenDC::~CXTPPenDC()
{
    if (m_hDC && m_oldPen)
        ::SelectObject(m_hDC, m_oldPen);
}

// Asks GDI for the pen's colour; a missing pen or a failed query gives 0, which is also black.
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
        m_oldBrush = static_cast<HBRUSH>(::SelectObject(m_hDC, m_brush));
}

CXTPBrushDC::~CXTPBrushDC()
{
    if (m_hDC && m_oldBrush)
        ::SelectObject(m_hDC, m_oldBrush);
}

void CXTPBrushDC::SetColor(COLORREF colour)
{
    // The guard's brush leaves the DC before it is deleted.
    if (m_hDC && m_oldBrush)
        ::SelectObject(m_hDC, m_oldBrush);
    m_brush.CreateSolidBrush(colour);
    if (m_hDC && m_brush.GetSafeHandle()) {
        HBRUSH previous = static_cast<HBRUSH>(::SelectObject(m_hDC, m_brush));
        // Taken only if the constructor selected nothing; otherwise the brush found first is
        // already held.
        if (!m_oldBrush)
            m_oldBrush = previous;
    }
}

CXTPCompatibleDC::CXTPCompatibleDC(CDC* dc, CBitmap* bitmap)
{
    CreateCompatibleDC(dc);
    if (m_hDC && bitmap && bitmap->GetSafeHandle())
        m_oldBitmap = ::SelectObject(m_hDC, bitmap->GetSafeHandle());
}

// A bitmap can be selected into one DC at a time, so the caller's is released here before the base
// class is destroyed.
CXTPCompatibleDC::~CXTPCompatibleDC()
{
    if (m_hDC && m_oldBitmap)
        ::SelectObject(m_hDC, m_oldBitmap);
}

CXTPBufferDC::CXTPBufferDC(HDC target, const RECT& rect) : m_target(target), m_rect(rect)
{
    Attach(::CreateCompatibleDC(target));
    if (!m_hDC)
        return;
    // Made from the target, since a fresh memory DC would yield a monochrome bitmap. A rect from
    // 100,50 to 300,90 takes a 300 by 90 surface, of which 200 by 40 is copied back.
    m_bitmap.CreateCompatibleBitmap(target, rect.right, rect.bottom);
    if (m_bitmap.GetSafeHandle())
        m_oldBitmap = ::SelectObject(m_hDC, m_bitmap);
}

CXTPBufferDC::~CXTPBufferDC()
{
    // Without a selected bitmap there is nothing to copy. The copy must precede the deselection,
    // and target must still be valid here.
    if (m_hDC && m_oldBitmap) {
        ::BitBlt(m_target, m_rect.left, m_rect.top, m_rect.right - m_rect.left,
                 m_rect.bottom - m_rect.top, m_hDC, m_rect.left, m_rect.top, SRCCOPY);
        ::SelectObject(m_hDC, m_oldBitmap);
    }
}
