/*
 * Opens a popup window and fills it with sample controls at fixed client positions. CreateKitDemo
 * makes the window first and then calls Build, which needs its handle as the parent for the
 * children. Build either creates a control directly or makes a plain system control and attaches a
 * member object to it by subclassing. A timer started at the end of Build adds the in-place combo
 * box later, from the message loop, so that box appears only if the caller pumps messages.
 */
#include "tests/ui/demo/KitDemo.h"

#include "platform/fw/CDC.h"
#include "ui/controls/CBlackComboBox.h"
#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/CBlackProfile.h"
#include "ui/controls/CBlackXYSliderInline.h"
#include "ui/controls/CForkStatic.h"
#include "ui/controls/CHeadStatic.h"
#include "ui/controls/CHistoWnd.h"
#include "ui/controls/CInplaceEdit.h"
#include "ui/controls/CTabBar.h"
#include "ui/controls/DarkColors.h"

#include <cmath>

namespace {

// Paints two pads: a sphere lit from the upper left and a flat field with its crosshair.
class PadView : public CWnd {
protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(rc, kPaneBackground);
        for (int k = 0; k < 2; ++k) {
            // The pad is a local object set up afresh on each paint, so no state carries over from
            // one paint to the next.
            CBlackXYSliderInline pad;
            pad.m_positionColor = 1;
            pad.AddColorPoint(0, 255, RGB(255, 0, 0));
            pad.AddColorPoint(255, 255, RGB(0, 0, 255));
            pad.AddColorPoint(127, 0, RGB(0, 255, 0));
            pad.m_sphere = k == 0;
            pad.SetSize(120, 120);
            pad.SetXY(k == 0 ? 60 : 190, k == 0 ? 70 : 150);
            // The pads start at x = 4 and x = 132, which leaves 8 pixels between them and ends the
            // second at 252.
            pad.Draw(&dc, 4 + k * 128, 4, 120, 120);
        }
    }
    // OnPaint fills the whole client area itself, so erasing first would only add flicker.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PadView, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class KitDemoWnd : public CWnd {
public:
    void Build();

protected:
    BOOL OnEraseBkgnd(CDC* dc)
    {
        CRect rc;
        GetClientRect(&rc);
        dc->FillSolidRect(rc, kPaneBackground);
        return TRUE;
    }
    void OnTimer(UINT_PTR)
    {
        // Win32 timers repeat; stopping this one at its first tick keeps a second combo box from
        // being created.
        KillTimer(1);
        ::SetForegroundWindow(m_hWnd);
        CStringArray choices;
        for (const char* s : {"Low", "Medium", "High", "Very high"})
            choices.Add(s);
        new CInPlaceComboBox(this, CRect(280, 330, 460, 350), choices, 2);
    }
    DECLARE_MESSAGE_MAP()

private:
    CTabBar m_tabs;
    CHeadStatic m_heads[4];
    CHistoWnd m_histo;
    CHistoWnd2 m_histo2;
    // Rows 0 to 3 feed the first histogram and rows 4 to 7 the second. Rows 3 and 7 are not filled
    // by Build and stay zero. As a member the table outlives Build, so the pointers handed over
    // there remain valid.
    DWORD m_counts[8][256] = {};
    CBlackProfile m_hueCurve, m_curve;
    PadView m_pads;
    CForkStatic m_fork;
    CBlackComboBox m_combo, m_disabled;
    CBlackComboLayerBox m_layers;
    CBlackDoublePanel m_double;
    CBlackSwitchPanel m_switch;
    CBlackPaneDlg m_page{902};
    CRightPanelApply m_footer;
};

BEGIN_MESSAGE_MAP(KitDemoWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

HWND Static(CWnd* parent, const char* text, const RECT& rc)
{
    // SS_NOTIFY lets the static control receive the mouse; without it, hit testing passes through
    // to the parent.
    return ::CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOTIFY, rc.left, rc.top,
                             rc.right - rc.left, rc.bottom - rc.top, parent->m_hWnd, nullptr, nullptr, nullptr);
}

// Makes a plain combo box for the caller to subclass. The height of the rectangle includes the
// dropped list, which is why callers pass 100 or 200 pixels for a box that looks one line high.
HWND Combo(CWnd* parent, DWORD style, const RECT& rc)
{
    HWND h = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, rc.left, rc.top,
                               rc.right - rc.left, rc.bottom - rc.top, parent->m_hWnd, (HMENU)1037, nullptr, nullptr);
    ::SendMessageA(h, WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), TRUE);
    return h;
}

// Creates and fills the children. It takes the tab bar's width from the client area, so the window
// must already have its size.
void KitDemoWnd::Build()
{
    CRect client;
    GetClientRect(&client);
    m_tabs.Create(this, 0, 260);
    for (const char* label : {"1. Load Files", "2. Align", "3. HDR Tuning", "4. Tone-Mapping", "5. Effects"})
        m_tabs.AddTab(label, 1124, -1, 0);
    m_tabs.SetCurSel(2);
    m_tabs.MoveWindow(0, 0, client.Width(), 25);

    const char* heads[4] = {"Histogram", "HDR Histogram", "Hue Curve", "Weighting Curve"};
    const CRect headRects[4] = {{10, 34, 270, 50}, {280, 34, 540, 50}, {550, 34, 810, 50}, {280, 162, 540, 178}};
    for (int i = 0; i < 4; ++i)
        m_heads[i].SubclassWindow(Static(this, heads[i], headRects[i]));
    m_heads[2].m_toggle = 0;  // shows " (Disabled)"
    m_heads[3].m_active = 0;

    for (int i = 0; i < 256; ++i) {
        // Bell curves with separate centres, so the channels can be told apart. This one peaks at
        // 900 for i = 90 and has fallen to 900 / e, stored as 331, at i = 120.
        m_counts[0][i] = DWORD(900 * std::exp(-std::pow((i - 90) / 30.0, 2)));
        m_counts[1][i] = DWORD(600 * std::exp(-std::pow((i - 130) / 35.0, 2)));
        m_counts[2][i] = DWORD(400 * std::exp(-std::pow((i - 170) / 28.0, 2)));
        m_counts[4][i] = m_counts[0][i];
        m_counts[5][i] = m_counts[1][i];
        m_counts[6][i] = m_counts[2][i];
    }
    m_histo.Create(CRect(10, 54, 270, 154), this);
    m_histo.SetHistogram(m_counts[0], m_counts[1], m_counts[2], m_counts[3], 255);
    m_histo2.Create(CRect(280, 54, 540, 154), this);
    m_histo2.SetHistogram(m_counts[4], m_counts[5], m_counts[6], m_counts[7], 255);

    m_hueCurve.Model().NotifyWhileDragging = TRUE;
    m_hueCurve.Create(CRect(550, 54, 810, 194), this);
    m_hueCurve.SetHueBackground(TRUE, 0);
    m_hueCurve.ResetPoints(TRUE);
    // Clears whatever ResetPoints set up, so that the curve consists of the four points added
    // below.
    m_hueCurve.RemoveAllPoints();
    for (const auto& p : {std::pair{0.0, 0.5}, {0.3, 0.8}, {0.6, 0.3}, {1.0, 0.5}})
        m_hueCurve.AddPoint(p.first, p.second);
    m_hueCurve.Recalculate();
    m_hueCurve.Invalidate();

    m_curve.Model().Tension = 0.1;
    m_curve.Model().FillColor = m_curve.Model().BackdropColor = RGB(174, 124, 65);
    m_curve.Create(CRect(280, 182, 540, 300), this);
    m_curve.RemoveAllPoints();
    for (const auto& p : {std::pair{0.0, 0.0}, {0.25, 0.7}, {0.75, 0.7}, {1.0, 0.0}})
        m_curve.AddPoint(p.first, p.second);
    // Half a sine wave as the backdrop: 0 at both ends and 254 around i = 127, because the
    // conversion to BYTE drops the fraction.
    for (int i = 0; i < 256; ++i)
        m_curve.Model().Backdrop[i] = BYTE(255 * std::sin(3.14159 * i / 255));
    m_curve.Recalculate();
    m_curve.SetDrawOptions(FALSE, FALSE, TRUE, FALSE);

    m_pads.Create(CWnd::DefaultClassName(), "", WS_CHILD | WS_VISIBLE, CRect(10, 162, 270, 290), this, 0);

    m_fork.m_selectedBranch = 2;
    m_fork.Create(CWnd::DefaultClassName(), "", WS_CHILD | WS_VISIBLE, CRect(10, 300, 70, 350), this, 0);

    // CBS_HASSTRINGS makes the owner-drawn box keep the item texts itself. Without it, AddString
    // would store only the pointer as item data.
    m_layers.SubclassWindow(Combo(this, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(80, 330, 230, 530)));
    for (const char* s : {"Normal", "Multiply", "Screen", "Overlay", ""})
        m_layers.AddString(s);
    m_layers.SetCurSel(2);
    m_disabled.SubclassWindow(Combo(this, CBS_DROPDOWNLIST, CRect(80, 360, 230, 460)));
    m_disabled.AddString("Disabled");
    m_disabled.SetCurSel(0);
    m_disabled.EnableWindow(FALSE);


    // The switch panel gets its page before CreatePanes takes it as the upper argument of the
    // pair, together with the footer.
    m_switch.AddPage(&m_page, 902);
    m_double.EnableScrolling(FALSE);
    m_double.CreatePanes(this, &m_switch, 332, &m_footer, 333, 40);
    // Ends at x = 810 and y = 440, inside the 820 by 450 window that main asks for.
    m_double.MoveWindow(560, 206, 250, 234);
    m_double.ShowWindow(SW_SHOW);

    m_combo.SubclassWindow(Combo(this, CBS_DROPDOWNLIST, CRect(80, 390, 230, 490)));
    for (const char* s : {"Linear", "Smooth", "Sharp"})
        m_combo.AddString(s);
    m_combo.SetCurSel(1);

    // The in-place choice list opens dropped down once the windows have settled.
    SetTimer(1, 300);
}

}  // namespace

// Returns the window handle, or null if the window cannot be created. A popup without a border has
// a client area as large as the rectangle, so the positions in Build count from its corner.
// WS_CLIPCHILDREN keeps the background fill from painting over the children.
HWND CreateKitDemo(const RECT& rect)
{
    auto* wnd = new KitDemoWnd;
    if (!wnd->CreateEx(0, CWnd::DefaultClassName(), "Kit", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0))
        return nullptr;
    wnd->Build();
    return wnd->m_hWnd;
}
