// Shaded progress bar.
#include "ui/controls/CMacProgressCtrl.h"

#include "ui/controls/CMemDC.h"
#include "ui/controls/DarkColors.h"

#include <commctrl.h>

// Paints a progress bar as a shaded block with light and dark edges and a soft shadow at its right
// end. The constructor derives every shade from one bar colour and two system shadow colours and
// makes a pen for each line colour. OnPaint turns the control's position into a pixel width
// through FilledWidth and draws into a CMemDC, which puts the finished picture on screen when it
// is destroyed.
BEGIN_MESSAGE_MAP(CMacProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
// Moves a channel by 51, a fifth of 255, and stops at the end of the range: 204 and 230 both give
// 255.
int Lighter(int v) { return v > 204 ? 255 : v + 51; }
int Darker(int v) { return v <= 50 ? 0 : v - 51; }
COLORREF Lighten(COLORREF c) { return RGB(Lighter(GetRValue(c)), Lighter(GetGValue(c)), Lighter(GetBValue(c))); }
COLORREF Darken(COLORREF c) { return RGB(Darker(GetRValue(c)), Darker(GetGValue(c)), Darker(GetBValue(c))); }
}  // namespace

CMacProgressCtrl::CMacProgressCtrl()
{
    // For the default blue (0, 0, 255) the light shades are (51, 51, 255), (102, 102, 255) and
    // (153, 153, 255), the dark ones (0, 0, 204) and (0, 0, 153). Each step builds on the one
    // before, so the order matters.
    m_light1 = Lighten(m_barColor);
    m_light2 = Lighten(m_light1);
    m_light3 = Lighten(m_light2);
    m_dark1 = Darken(m_barColor);
    m_dark2 = Darken(m_dark1);
    m_darkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
    m_buttonShadow = ::GetSysColor(COLOR_BTNSHADOW);
    auto mid = [&](int b, int d) { return b + (d - b) / 2; };
    m_middleShadow = RGB(mid(GetRValue(m_buttonShadow), GetRValue(m_darkShadow)),
                         mid(GetGValue(m_buttonShadow), GetGValue(m_darkShadow)),
                         mid(GetBValue(m_buttonShadow), GetBValue(m_darkShadow)));
    m_barPen.CreatePen(PS_SOLID, 1, m_barColor);
    m_light1Pen.CreatePen(PS_SOLID, 1, m_light1);
    m_light2Pen.CreatePen(PS_SOLID, 1, m_light2);
    m_dark1Pen.CreatePen(PS_SOLID, 1, m_dark1);
    m_dark2Pen.CreatePen(PS_SOLID, 1, m_dark2);
    m_darkShadowPen.CreatePen(PS_SOLID, 1, m_darkShadow);
    m_middleShadowPen.CreatePen(PS_SOLID, 1, m_middleShadow);
    m_buttonShadowPen.CreatePen(PS_SOLID, 1, m_buttonShadow);
}

int CMacProgressCtrl::FilledWidth(int pos, int upper, int w)
{
    // The product is formed in double, so a large position cannot overflow int: 50 of 100 in 201
    // pixels gives 100.5, cut to 100.
    return static_cast<int>(static_cast<double>(pos) * w / (upper == 0 ? 1 : upper));
}

void CMacProgressCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    CMemDC dc(&paint, &rc);
    const int w = rc.Width(), h = rc.Height();
    dc.FillSolidRect(rc, kPaneBackground);
    dc.FrameSolidRect(rc, kBlack);
    const int upper = (int)SendMessage(PBM_GETRANGE, FALSE, 0);
    const int r = FilledWidth(GetPos(), upper, w);
    // An empty bar still shows its background and frame, because leaving the method destroys dc,
    // which copies them to paint.
    if (r == 0)
        return;
    dc.FillSolidRect(CRect(0, 0, r, h), m_light3);
    const int t = 0, b = h;
    auto hline = [&](const CPen& pen, int y, int x0, int x1) {
        ScopedSelect sel(dc, pen);
        dc.MoveTo(x0, y);
        dc.LineTo(x1, y);
    };
    auto vline = [&](const CPen& pen, int x, int y0, int y1) {
        ScopedSelect sel(dc, pen);
        dc.MoveTo(x, y0);
        dc.LineTo(x, y1);
    };
    hline(m_dark1Pen, t, 2, r);
    hline(m_barPen, t + 1, 2, r - 1);
    hline(m_light1Pen, t + 2, 2, r - 2);
    // LineTo leaves out its end point, so this line, drawn from right to left, covers r - 3 down
    // to 3.
    hline(m_light2Pen, t + 3, r - 3, 2);
    hline(m_light2Pen, b - 5, 2, r - 3);
    hline(m_light1Pen, b - 4, 2, r - 2);
    hline(m_barPen, b - 3, 2, r - 2);
    hline(m_dark1Pen, b - 2, 2, r - 2);
    hline(m_dark2Pen, b - 1, 2, r - 1);
    vline(m_barPen, 0, b - 1, t);
    hline(m_barPen, t, 0, 1);
    vline(m_light2Pen, r - 3, b - 5, t + 3);
    vline(m_dark1Pen, r - 2, b - 2, t + 1);
    vline(m_dark2Pen, r - 1, b - 1, t);
    // The shadow lies in the two columns just past the fill; on a full bar, where r equals w, they
    // fall outside the picture.
    vline(m_middleShadowPen, r, t, b);
    vline(m_buttonShadowPen, r + 1, t, b);
    dc.SetPixelV(1, t + 1, m_light1);
    dc.SetPixelV(1, b - 3, m_light1);
    dc.SetPixelV(1, t + 2, m_light2);
    dc.SetPixelV(1, b - 4, m_light2);
    dc.SetPixelV(1, b - 2, m_barColor);
    dc.SetPixelV(1, b - 1, m_dark1);
}
