// Auto-hidden panes on a frame site: the slide-out animation stepped by its timers, the mouse
// watch that slides it back, vetoes, the slide-out size and edge limits, and the panel paint.
#include "DockingFrameSite.h"

#include "toolkit/docking/CXTPDockingPaneAutoHidePanel.h"
#include "toolkit/docking/CXTPDockingPanePaintManager.h"
#include "toolkit/docking/CXTPTabManagerItem.h"
#include "toolkit/docking/CXTPTabPaintManager.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"

#include <gtest/gtest.h>

namespace {

void RunQueued()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// One pane hidden at a side of the site, the cursor away and the focus on the site.
struct HiddenPane {
    HiddenPane(DockingFrameSite& site, int side, CSize size = CSize(160, 120))
    {
        pane = site.manager.CreatePane(253 + side, CRect(CPoint(0, 0), size), side);
        site.Idle();
        site.manager.ToggleAutoHide(pane);
        site.Idle();
        panel = site.manager.GetCurrentLayout()->GetAutoHidePanel(side);
        ::SetCursorPos(1270, 1010);
        ::SetFocus(site.GetSafeHwnd());
    }
    CXTPDockingPaneAutoHideWnd* SlideOut(DockingFrameSite& site)
    {
        site.notes.clear();
        panel->ShowPane(pane, FALSE);
        return panel->GetActiveWindow();
    }
    CXTPDockingPane* pane;
    CXTPDockingPaneAutoHidePanel* panel;
};

CRect InSite(const DockingFrameSite& site, HWND window)
{
    CRect r;
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, site.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void Tick(CXTPDockingPaneAutoHideWnd* window, UINT_PTR timer)
{
    ::SendMessageA(window->GetSafeHwnd(), WM_TIMER, timer, 0);
}

}  // namespace

TEST(CXTPDockingPaneAutoHideTest, SlidesOutAndBackByEighths)
{
    DockingFrameSite site(true);
    HiddenPane hidden(site, kDockLeft);
    ASSERT_TRUE(hidden.panel && hidden.panel->GetSafeHwnd());
    EXPECT_TRUE(hidden.pane->GetContainer()->GetContainer() == hidden.panel);
    CXTPDockingPaneAutoHideWnd* out = hidden.SlideOut(site);
    ASSERT_TRUE(out && out->GetSafeHwnd());
    EXPECT_EQ(site.Actions(), std::vector<int>{kActionExpanding});
    const HWND hwnd = out->GetSafeHwnd();
    const CRect target = out->GetTargetRect();
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    for (int tick = 1; tick <= 7; ++tick) {
        Tick(out, CXTPDockingPaneAutoHideWnd::kTimerSlideOut);
        const CRect r = InSite(site, hwnd);
        EXPECT_EQ(r.Width(), target.Width() * (tick + 1) / 8) << tick;
        EXPECT_EQ(r.left, target.left) << tick;
    }
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_EQ(site.Actions(), std::vector<int>{kActionExpanding});
    Tick(out, CXTPDockingPaneAutoHideWnd::kTimerSlideOut);
    EXPECT_EQ(site.Actions(), (std::vector<int>{kActionExpanding, kActionExpanded}));
    EXPECT_EQ(InSite(site, hwnd).Width(), target.Width());

    // The cursor away and no focus: the first watch tick starts sliding in.
    Tick(out, CXTPDockingPaneAutoHideWnd::kTimerWatch);
    EXPECT_TRUE(out->IsSlidingIn());
    for (int eighths = 7; eighths >= 1; --eighths) {
        Tick(out, CXTPDockingPaneAutoHideWnd::kTimerSlideIn);
        EXPECT_EQ(InSite(site, hwnd).Width(), target.Width() * eighths / 8) << eighths;
    }
    Tick(out, CXTPDockingPaneAutoHideWnd::kTimerSlideIn);
    EXPECT_EQ(site.Actions(), (std::vector<int>{kActionExpanding, kActionExpanded,
                                                kActionCollapsing, kActionCollapsed}));
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    EXPECT_EQ(hidden.panel->GetActiveWindow(), nullptr);
    RunQueued();
    EXPECT_FALSE(::IsWindow(hwnd));
    // The container went back to the site.
    EXPECT_EQ(::GetParent(hidden.pane->GetContainer()->GetPaneHwnd()), site.GetSafeHwnd());
}

TEST(CXTPDockingPaneAutoHideTest, Vetoes)
{
    DockingFrameSite site(true);
    HiddenPane hidden(site, kDockLeft);
    site.cancelActions[kActionExpanding] = 1;
    EXPECT_EQ(hidden.SlideOut(site), nullptr);
    EXPECT_EQ(site.Actions(), std::vector<int>{kActionExpanding});
    site.cancelActions.clear();

    CXTPDockingPaneAutoHideWnd* out = hidden.SlideOut(site);
    ASSERT_TRUE(out);
    for (int tick = 0; tick < 8; ++tick)
        Tick(out, CXTPDockingPaneAutoHideWnd::kTimerSlideOut);
    site.cancelActions[kActionCollapsing] = 1;
    Tick(out, CXTPDockingPaneAutoHideWnd::kTimerWatch);
    EXPECT_FALSE(out->IsSlidingIn());
    EXPECT_EQ(out->GetCountdown(), 6);
    EXPECT_EQ(hidden.panel->GetActiveWindow(), out);
    site.cancelActions.clear();
    for (int tick = 0; tick < 5; ++tick)
        Tick(out, CXTPDockingPaneAutoHideWnd::kTimerWatch);
    EXPECT_FALSE(out->IsSlidingIn());
    Tick(out, CXTPDockingPaneAutoHideWnd::kTimerWatch);
    EXPECT_TRUE(out->IsSlidingIn());
}

TEST(CXTPDockingPaneAutoHideTest, HoveringTheShownPaneKeepsItsWindow)
{
    DockingFrameSite site(true);
    HiddenPane hidden(site, kDockBottom);
    ::SetForegroundWindow(site.GetSafeHwnd());
    CXTPDockingPaneAutoHideWnd* out = hidden.SlideOut(site);
    ASSERT_TRUE(out);
    ASSERT_EQ(hidden.panel->GetStripCount(), 1);
    // The tab's centre, found by probing the panel for the pane.
    CRect client;
    hidden.panel->GetClientRect(&client);
    CPoint tab(-1, -1);
    for (int x = client.left; x < client.right && tab.x < 0; x += 2)
        if (hidden.panel->HitTest(CPoint(x, client.CenterPoint().y)) == hidden.pane)
            tab = CPoint(x + 4, client.CenterPoint().y);
    ASSERT_GE(tab.x, 0);
    site.notes.clear();
    ::SendMessageA(hidden.panel->GetSafeHwnd(), WM_MOUSEHOVER, 0, MAKELPARAM(tab.x, tab.y));
    EXPECT_EQ(hidden.panel->GetActiveWindow(), out);
    EXPECT_TRUE(site.Actions().empty());
}

TEST(CXTPDockingPaneAutoHideTest, SizeAboveTheMaximumSlidesOutAtTheMaximum)
{
    DockingFrameSite site(true);
    HiddenPane hidden(site, kDockLeft, CSize(220, 120));
    hidden.pane->SetMaxTrackSize(CSize(120, 32000));
    CXTPDockingPaneAutoHideWnd* out = hidden.SlideOut(site);
    ASSERT_TRUE(out);
    XTPMinMax insets;
    insets.maxTrack = POINT{0, 0};
    static_cast<CXTPDockingPaneTabbedContainer*>(hidden.pane->GetContainer())
        ->AdjustMinMaxInfo(insets, TRUE);
    EXPECT_EQ(out->GetTargetRect().Width(), 120 + insets.maxTrack.x + 4);
}

TEST(CXTPDockingPaneAutoHideTest, EdgeLimitsPerSide)
{
    for (int side = kDockLeft; side <= kDockBottom; ++side) {
        SCOPED_TRACE(side);
        DockingFrameSite site(true);
        HiddenPane hidden(site, side);
        CXTPDockingPaneAutoHideWnd* out = hidden.SlideOut(site);
        ASSERT_TRUE(out);
        const CRect d = site.manager.GetCurrentLayout()->GetTopContainer()->GetWindowRect();
        MINMAXINFO info;
        out->GetMinMaxInfo(&info, side == kDockRight || side == kDockBottom);
        const int m = 22 + 4;
        CRect limits, bar;
        out->CWnd::GetWindowRect(&bar);
        const CRect window = bar;
        ASSERT_TRUE(out->GetSplitterLimits(&limits, &bar));
        switch (side) {
        case kDockLeft:
            EXPECT_EQ(limits.left, d.left + std::max<int>(m, info.ptMinTrackSize.x));
            EXPECT_EQ(limits.right, d.right - m);
            EXPECT_EQ(bar, CRect(window.right - 4, window.top, window.right, window.bottom));
            break;
        case kDockRight:
            EXPECT_EQ(limits.left, d.left + m);
            EXPECT_EQ(limits.right, d.right - std::max<int>(m, info.ptMinTrackSize.x));
            EXPECT_EQ(bar, CRect(window.left, window.top, window.left + 4, window.bottom));
            break;
        case kDockTop:
            EXPECT_EQ(limits.top, d.top + std::max<int>(m, info.ptMinTrackSize.y));
            EXPECT_EQ(limits.bottom, d.bottom - m);
            EXPECT_EQ(bar, CRect(window.left, window.bottom - 4, window.right, window.bottom));
            break;
        default:
            EXPECT_EQ(limits.top, d.top + m);
            EXPECT_EQ(limits.bottom, d.bottom - std::max<int>(m, info.ptMinTrackSize.y));
            EXPECT_EQ(bar, CRect(window.left, window.top, window.right, window.top + 4));
            break;
        }
        // A small maximum pulls the far limit in.
        hidden.pane->SetMaxTrackSize(CSize(60, 60));
        CRect small = window;
        ASSERT_TRUE(out->GetSplitterLimits(&limits, &small));
        out->GetMinMaxInfo(&info, side == kDockRight || side == kDockBottom);
        if (side == kDockLeft) {
            EXPECT_EQ(limits.right, d.left + info.ptMaxTrackSize.x);
        }
        if (side == kDockBottom) {
            EXPECT_EQ(limits.top, d.bottom - info.ptMaxTrackSize.y);
        }
    }
}

TEST(CXTPDockingPaneAutoHideTest, RightPanelPaintsSolid)
{
    DockingFrameSite site(true);
    CXTPTabPaintManager* tabs = site.manager.GetPaintManager()->GetAutoHideTabPaintManager();
    ASSERT_TRUE(tabs && tabs->GetColorSet());
    tabs->GetColorSet()->AutoHideFace.SetStandardValues(RGB(255, 255, 255), RGB(0, 0, 128));
    for (int side : {kDockLeft, kDockRight}) {
        SCOPED_TRACE(side);
        HiddenPane hidden(site, side);
        const CRect client(0, 0, 24, 300);
        DibSurface surface(client.Width(), client.Height());
        hidden.panel->DrawPanel(&surface.dc, client);
        // Below the tabs: the background alone.
        const COLORREF leftEdge = surface.Pixel(0, 290);
        const COLORREF rightEdge = surface.Pixel(23, 290);
        if (side == kDockRight) {
            EXPECT_EQ(leftEdge, RGB(0, 0, 128));
            EXPECT_EQ(rightEdge, RGB(0, 0, 128));
        } else {
            EXPECT_NE(leftEdge, rightEdge);
        }
    }
}
