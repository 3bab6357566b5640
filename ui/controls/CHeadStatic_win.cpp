/*
 * Paints the header bar and handles its clicks. A negative m_toggle or m_oneShot means that the
 * header doesn't act that way, and m_active gates both.
 */
#include "ui/controls/CHeadStatic.h"

#include "ui/controls/KitFonts.h"
#include "platform/fw/CDC.h"

BEGIN_MESSAGE_MAP(CHeadStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CString CHeadStatic::Caption() const
{
    CString text = GetWindowText();
    if (m_toggle == 0)
        text += " (Disabled)";
    return text;
}

void CHeadStatic::PreSubclassWindow()
{
    // Static control types are one numbered field, not separate flags, so the old type is cleared
    // before the new one is set.
    ModifyStyle(SS_TYPEMASK, SS_OWNERDRAW);
    CStatic::PreSubclassWindow();
}

void CHeadStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, m_color);
    ::SetBkMode(dc.m_hDC, TRANSPARENT);
    CFont font;
    if (m_vertical) {
        LOGFONTA lf = MenuLogFont(-10, -1);
        // Tenths of a degree: the text runs straight up.
        lf.lfEscapement = lf.lfOrientation = 900;
        font.CreateFontIndirect(&lf);
        ScopedSelect sel(dc, font);
        ::SetTextColor(dc.m_hDC, RGB(71, 76, 91));
        rc.top += 1;
        rc.bottom -= 1;
        rc.left += 1;
        // The text's width is measured against the bar's height. With rc from 1 to 99 and text 58
        // long, it starts at 79 and ends at 21.
        SIZE s{};
        ::GetTextExtentPoint32A(dc.m_hDC, m_sideText, m_sideText.GetLength(), &s);
        ::TextOutA(dc.m_hDC, 0, rc.bottom - (rc.bottom - s.cx - rc.top) / 2, m_sideText, m_sideText.GetLength());
        return;
    }
    LOGFONTA lf{};
    lf.lfHeight = -10;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpyA(lf.lfFaceName, "Arial");
    font.CreateFontIndirect(&lf);
    ScopedSelect sel(dc, font);
    ::SetTextColor(dc.m_hDC, m_active ? RGB(255, 255, 255) : RGB(89, 95, 114));
    const CString caption = Caption();
    ::DrawTextA(dc.m_hDC, caption, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CHeadStatic::OnLButtonDown(UINT, CPoint)
{
    // Stays set only for the click that fires the one-shot; each new click clears it.
    m_clicked = 0;
    if (m_active) {
        if (m_toggle == 0 || m_toggle == 1) {
            m_toggle = !m_toggle;
            Invalidate(TRUE);
        }
        // Fires once: it stays at 1 until the owner sets it back to 0.
        if (m_oneShot == 0) {
            m_oneShot = 1;
            m_clicked = 1;
            Invalidate(TRUE);
        }
    }
    Default();
}
