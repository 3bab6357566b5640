// Auto-hidden panes on a frame site: the slide-out animation stepped by its timers, the mouse
// watch that slides it back, vetoes, the slide-out size and edge limits, and the panel paint.
#include "tests/toolkit/DockingFrameSite.h"

#include "toolkit/docking/CXTPDockingPaneAutoHidePanel.h"
#include "toolkit/docking/CXTPDockingPanePaintManager.h"
#include "toolkit/docking/CXTPTabManagerItem.h"
#include "toolkit/docking/CXTPTabPaintManager.h"
#include "toolkit/docking/CXTPTabPaintManagerColorSet.h"
#include "toolkit/common/CXTPImageManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Handles whatever is waiting for this thread's windows and returns once the queue is empty. Work
// that a window puts off by posting a message to itself, such as its own destruction, happens
// here.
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
    // The pane's id is 253 plus the side, which the icon test relies on to register an icon for
    // it. The panel is fetched after the pane is hidden and the site has idled. Cursor and focus
    // are moved off the pane so that a watch tick finds no reason to keep it out.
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
    // Clears the notes first, so that Actions() afterwards lists what this slide-out reported. The
    // result is null when the site refuses the expanding action.
    CXTPDockingPaneAutoHideWnd* SlideOut(DockingFrameSite& site)
    {
        site.notes.clear();
        panel->ShowPane(pane, FALSE);
        return panel->GetActiveWindow();
    }
    // Both pointers are borrowed from the site, which therefore has to be declared before the
    // HiddenPane and outlive it.
    CXTPDockingPane* pane;
    CXTPDockingPaneAutoHidePanel* panel;
};

// Converts a window's screen rectangle to the site's client coordinates, the system GetTargetRect
// uses. The count of 2 maps the rectangle as its two corner points.
CRect InSite(const DockingFrameSite& site, HWND window)
{
    CRect r;
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, site.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Delivers a timer message directly, so a step is complete when this returns and no test waits for
// the clock. Real timer messages arrive through the queue, so they cannot add steps while a test
// isn't pumping messages.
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
    // Hiding moves the pane's container from the layout into the panel; the end of the test checks
    // the way back.
    EXPECT_TRUE(hidden.pane->GetContainer()->GetContainer() == hidden.panel);
    CXTPDockingPaneAutoHideWnd* out = hidden.SlideOut(site);
    ASSERT_TRUE(out && out->GetSafeHwnd());
    EXPECT_EQ(site.Actions(), std::vector<int>{kActionExpanding});
    // Kept as a handle because the window is destroyed further down, and IsWindow can still be
    // asked about a handle when the object must no longer be used.
    const HWND hwnd = out->GetSafeHwnd();
    const CRect target = out->GetTargetRect();
    // The window exists as soon as the slide is started, but isn't shown before a timer step.
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    for (int tick = 1; tick <= 7; ++tick) {
        Tick(out, CXTPDockingPaneAutoHideWnd::kTimerSlideOut);
        const CRect r = InSite(site, hwnd);
        // The first step already shows two eighths: with a target 160 wide it gives 40, and the
        // seventh gives the full 160. The left edge stays on the panel while the width grows.
        EXPECT_EQ(r.Width(), target.Width() * (tick + 1) / 8) << tick;
        EXPECT_EQ(r.left, target.left) << tick;
    }
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_EQ(site.Actions(), std::vector<int>{kActionExpanding});
    // The eighth tick changes no size. It ends the slide, and only then is the expanded action
    // reported.
    Tick(out, CXTPDockingPaneAutoHideWnd::kTimerSlideOut);
    EXPECT_EQ(site.Actions(), (std::vector<int>{kActionExpanding, kActionExpanded}));
    EXPECT_EQ(InSite(site, hwnd).Width(), target.Width());

    // The cursor away and no focus: the first watch tick starts sliding in.
    Tick(out, CXTPDockingPaneAutoHideWnd::kTimerWatch);
    EXPECT_TRUE(out->IsSlidingIn());
    // Sliding in starts at seven eighths and reaches one eighth on the seventh tick; the eighth
    // tick finishes it.
    for (int eighths = 7; eighths >= 1; --eighths) {
        Tick(out, CXTPDockingPaneAutoHideWnd::kTimerSlideIn);
        EXPECT_EQ(InSite(site, hwnd).Width(), target.Width() * eighths / 8) << eighths;
    }
    Tick(out, CXTPDockingPaneAutoHideWnd::kTimerSlideIn);
    EXPECT_EQ(site.Actions(), (std::vector<int>{kActionExpanding, kActionExpanded,
                                                kActionCollapsing, kActionCollapsed}));
    // After the last step the window is hidden and the panel has let go of it, but the handle
    // lives on until the queue is drained.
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
    // A refusal of the expanding action stops everything before a window becomes active: the
    // request is noted, and no expanded action follows.
    site.cancelActions[kActionExpanding] = 1;
    EXPECT_EQ(hidden.SlideOut(site), nullptr);
    EXPECT_EQ(site.Actions(), std::vector<int>{kActionExpanding});
    site.cancelActions.clear();

    CXTPDockingPaneAutoHideWnd* out = hidden.SlideOut(site);
    ASSERT_TRUE(out);
    for (int tick = 0; tick < 8; ++tick)
        Tick(out, CXTPDockingPaneAutoHideWnd::kTimerSlideOut);
    // The site is asked before the window slides in. When it refuses, the window stays out and the
    // countdown is set to 6, so the next request comes some ticks later instead of on each tick.
    site.cancelActions[kActionCollapsing] = 1;
    Tick(out, CXTPDockingPaneAutoHideWnd::kTimerWatch);
    EXPECT_FALSE(out->IsSlidingIn());
    EXPECT_EQ(out->GetCountdown(), 6);
    EXPECT_EQ(hidden.panel->GetActiveWindow(), out);
    site.cancelActions.clear();
    // The countdown runs from 6 to 1 in these five ticks, and the sixth tick starts the slide
    // although the site would have agreed earlier.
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
    // Probes the middle row in steps of 2 until the panel reports the pane, then moves 4 further
    // so that the point lies inside the tab and not on its edge.
    for (int x = client.left; x < client.right && tab.x < 0; x += 2)
        if (hidden.panel->HitTest(CPoint(x, client.CenterPoint().y)) == hidden.pane)
            tab = CPoint(x + 4, client.CenterPoint().y);
    ASSERT_GE(tab.x, 0);
    // Dropping the notes of the slide-out makes the empty list below prove that hovering asked the
    // site nothing.
    site.notes.clear();
    ::SendMessageA(hidden.panel->GetSafeHwnd(), WM_MOUSEHOVER, 0, MAKELPARAM(tab.x, tab.y));
    EXPECT_EQ(hidden.panel->GetActiveWindow(), out);
    EXPECT_TRUE(site.Actions().empty());
}

TEST(CXTPDockingPaneAutoHideTest, SizeAboveTheMaximumSlidesOutAtTheMaximum)
{
    DockingFrameSite site(true);
    // The pane is created 220 wide and limited to 120 afterwards, so the stored size is above the
    // maximum when it slides out.
    HiddenPane hidden(site, kDockLeft, CSize(220, 120));
    hidden.pane->SetMaxTrackSize(CSize(120, 32000));
    CXTPDockingPaneAutoHideWnd* out = hidden.SlideOut(site);
    ASSERT_TRUE(out);
    XTPMinMax insets;
    // Starting from zero, the call leaves just what the container adds around the pane. The
    // expected width is the maximum of 120, that addition and 4 for the sizing bar.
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
        // The docking area, the limits and the bar are compared in screen coordinates.
        const CRect d = site.manager.GetCurrentLayout()->GetTopContainer()->GetWindowRect();
        MINMAXINFO info;
        out->GetMinMaxInfo(&info, side == kDockRight || side == kDockBottom);
        // The margin kept at both ends of the docking area; the 4 is the width of the sizing bar.
        const int m = 22 + 4;
        CRect limits, bar;
        out->CWnd::GetWindowRect(&bar);
        // GetSplitterLimits takes the window's rectangle and overwrites it with that of the bar,
        // so the original is copied first.
        const CRect window = bar;
        ASSERT_TRUE(out->GetSplitterLimits(&limits, &bar));
        switch (side) {
        case kDockLeft:
            // The near limit is the larger of the margin and the pane's minimum: a minimum of 100
            // puts it at d.left + 100, a minimum of 10 at d.left + 26. The far limit uses the
            // margin alone as long as no small maximum applies.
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
        // A fresh copy of the window rectangle, since bar now holds the strip from the first call.
        CRect small = window;
        ASSERT_TRUE(out->GetSplitterLimits(&limits, &small));
        // Read again because the new maximum changes the tracking sizes.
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
    // Two strongly different ends make a gradient visible: on the left panel the two edges must
    // differ, while the right one shows the second colour throughout.
    tabs->GetColorSet()->AutoHideFace.SetStandardValues(RGB(255, 255, 255), RGB(0, 0, 128));
    for (int side : {kDockLeft, kDockRight}) {
        SCOPED_TRACE(side);
        HiddenPane hidden(site, side);
        const CRect client(0, 0, 24, 300);
        // The panel is drawn into a bitmap of fixed size, so neither its real size nor what covers
        // it on screen matters.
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

namespace {

// The client point of the first tab standing for pane, found by probing along the panel.
CPoint TabOf(CXTPDockingPaneAutoHidePanel* panel, CXTPDockingPane* pane)
{
    CRect client;
    panel->GetClientRect(&client);
    const bool across = client.Width() > client.Height();
    for (int i = 0; i < (across ? client.Width() : client.Height()); i += 2) {
        const CPoint p = across ? CPoint(i, client.CenterPoint().y) : CPoint(client.CenterPoint().x, i);
        if (panel->HitTest(p) == pane)
            return p + (across ? CPoint(4, 0) : CPoint(0, 4));
    }
    return CPoint(-1, -1);
}

// A solid 16 x 16 icon of one colour.
void SolidIcon(CXTPIconImage& image, COLORREF colour)
{
    std::vector<BYTE> bits(16 * 16 * 4), mask(16 * 16 / 8, 0);
    for (size_t i = 0; i < bits.size(); i += 4) {
        bits[i] = GetBValue(colour);
        bits[i + 1] = GetGValue(colour);
        bits[i + 2] = GetRValue(colour);
    }
    HBITMAP colourBitmap = ::CreateBitmap(16, 16, 1, 32, bits.data());
    HBITMAP maskBitmap = ::CreateBitmap(16, 16, 1, 1, mask.data());
    ICONINFO info{TRUE, 0, 0, maskBitmap, colourBitmap};
    // CreateIconIndirect copies both bitmaps, so they are deleted here, while the icon itself is
    // handed to the image.
    image.AttachIcon(::CreateIconIndirect(&info));
    ::DeleteObject(colourBitmap);
    ::DeleteObject(maskBitmap);
}

// The right and bottom edges of the area are exclusive, as usual for a CRect, so a full client
// rectangle stays within the surface.
int CountColour(const DibSurface& surface, CRect area, COLORREF colour)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += surface.Pixel(x, y) == colour;
    return count;
}

}  // namespace

TEST(CXTPDockingPaneAutoHideTest, OleDragOverSlidesOutThePaneUnderItsTabAndRefusesTheDrop)
{
    DockingFrameSite site(true);
    HiddenPane hidden(site, kDockBottom);
    CXTPDockingPaneAutoHidePanel::CPanelDropTarget* drop = hidden.panel->GetDropTarget();
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->GetWindow(), static_cast<CWnd*>(hidden.panel));
    const CPoint tab = TabOf(hidden.panel, hidden.pane);
    ASSERT_GE(tab.x, 0);
    // OLE passes screen coordinates to a drop target, so the client points are converted first.
    CPoint screen = tab;
    hidden.panel->ClientToScreen(&screen);
    IDropTarget* target = drop->GetInterface();

    // Away from every tab: nothing slides out.
    CRect client;
    hidden.panel->GetClientRect(&client);
    // The far end of the panel, free because its single tab sits further left.
    CPoint empty(client.right - 2, client.CenterPoint().y);
    hidden.panel->ClientToScreen(&empty);
    site.notes.clear();
    // The effect goes both ways: the caller passes in what the source allows and reads back what
    // the target accepts. It is therefore set again before each call.
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->DragOver(0, POINTL{empty.x, empty.y}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(hidden.panel->GetActiveWindow(), nullptr);

    // Over the tab: the pane slides out without the focus, and the drop is refused.
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragOver(0, POINTL{screen.x, screen.y}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    CXTPDockingPaneAutoHideWnd* out = hidden.panel->GetActiveWindow();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetContainer(), hidden.pane->GetContainer());
    EXPECT_EQ(site.Actions(), std::vector<int>{kActionExpanding});
    EXPECT_NE(::GetFocus(), hidden.pane->GetHwnd());

    // Still over the same tab: the window stays, nothing is asked again.
    effect = DROPEFFECT_MOVE;
    // One pixel further is still the same tab, because TabOf returned a point inside it.
    EXPECT_EQ(target->DragOver(0, POINTL{screen.x + 1, screen.y}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(hidden.panel->GetActiveWindow(), out);
    EXPECT_EQ(site.Actions(), std::vector<int>{kActionExpanding});
    target->DragLeave();
}

TEST(CXTPDockingPaneAutoHideTest, TabStripsDrawThePanesIcons)
{
    DockingFrameSite site(true);
    HiddenPane hidden(site, kDockBottom);
    CXTPIconImage red;
    SolidIcon(red, RGB(255, 0, 0));
    // The icon is registered under the pane's own id, and the pane finds it there without
    // SetIconID being called.
    ASSERT_TRUE(site.manager.GetImageManager()->SetIcon(red, 253 + kDockBottom, SIZE{16, 16}));
    CXTPTabPaintManager* tabs = site.manager.GetPaintManager()->GetAutoHideTabPaintManager();
    CRect client;
    // Changing m_showIcons affects strips built later, so each drawing runs a layout pass first
    // and reads the client size after it.
    auto draw = [&] {
        site.RecalcLayout();  // the strips are rebuilt by the layout pass
        hidden.panel->GetClientRect(&client);
        auto surface = std::make_unique<DibSurface>(client.Width(), client.Height());
        hidden.panel->DrawPanel(&surface->dc, client);
        return surface;
    };
    struct {
        BOOL showIcons;
        bool drawn;
    } cases[] = {{TRUE, true}, {FALSE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showIcons);
        tabs->m_showIcons = c.showIcons;
        const auto surface = draw();
        ASSERT_EQ(hidden.panel->GetStripCount(), 1);
        const int red = CountColour(*surface, client, RGB(255, 0, 0));
        if (c.drawn) {
            // The whole icon, inside the pane's tab.
            EXPECT_GE(red, 16 * 16 - 16);
            const CPoint tab = TabOf(hidden.panel, hidden.pane);
            ASSERT_GE(tab.x, 0);
            // Looks for the leftmost red pixel in the tab's middle row. If there were none, first
            // would stay -1 and the hit test would not find the pane.
            int first = -1;
            for (int x = 0; x < client.Width() && first < 0; ++x)
                if (surface->Pixel(x, tab.y) == RGB(255, 0, 0))
                    first = x;
            EXPECT_EQ(hidden.panel->HitTest(CPoint(first, tab.y)), hidden.pane);
        } else {
            EXPECT_EQ(red, 0);
        }
    }
    // Measuring with no item answers TRUE; an item without an icon FALSE.
    tabs->m_showIcons = TRUE;
    draw();
    // A strip used directly on the panel. Without a device context DrawIcon paints nothing and
    // merely answers whether there is an icon to measure.
    CXTPDockingPaneAutoHidePanel::CAutoHidePanelTabManager strip(hidden.panel);
    CSize size(16, 16);
    EXPECT_TRUE(strip.DrawIcon(nullptr, CPoint(), nullptr, FALSE, size));
    CXTPTabManagerItem* item = strip.AddItem(-1);
    // The item's data leads DrawIcon to the pane, and through it to the icon.
    item->SetData(hidden.pane);
    EXPECT_TRUE(strip.DrawIcon(nullptr, CPoint(), item, FALSE, size));
    // No image was registered under this id, so the lookup comes back empty.
    hidden.pane->SetIconID(999);
    EXPECT_FALSE(strip.DrawIcon(nullptr, CPoint(), item, FALSE, size));
}

TEST(CXTPDockingPaneAutoHideTest, DraggingTheEdgeResizesWithinTheLimits)
{
    // d: a move of the bar towards the docking area, which widens the window by d.
    struct {
        int side;
        int d;
    } cases[] = {{kDockLeft, 30}, {kDockRight, 30}, {kDockTop, 20}, {kDockBottom, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        DockingFrameSite site(true);
        HiddenPane hidden(site, c.side);
        CXTPDockingPaneAutoHideWnd* out = hidden.SlideOut(site);
        ASSERT_TRUE(out);
        // Finishes the slide, so that the drag starts from the full size.
        for (int tick = 0; tick < 8; ++tick)
            Tick(out, CXTPDockingPaneAutoHideWnd::kTimerSlideOut);
        const HWND hwnd = out->GetSafeHwnd();
        const bool vertical = c.side == kDockTop || c.side == kDockBottom;
        // Widening moves the bar right or down for a left or top pane, and left or up for the
        // other two.
        const int sign = c.side == kDockLeft || c.side == kDockTop ? 1 : -1;
        // The size measured away from the docked side: width for left and right, height for top
        // and bottom.
        auto across = [&](const CRect& r) { return vertical ? r.Height() : r.Width(); };
        const CRect before = InSite(site, hwnd);
        CRect client;
        out->GetClientRect(&client);
        // A press on the bar; moves and release are queued for the tracking loop.
        const CPoint press = c.side == kDockLeft    ? CPoint(client.right - 2, client.CenterPoint().y)
                             : c.side == kDockRight ? CPoint(1, client.CenterPoint().y)
                             : c.side == kDockTop   ? CPoint(client.CenterPoint().x, client.bottom - 2)
                                                    : CPoint(client.CenterPoint().x, 1);
        // The messages are posted before the press is sent because the press runs the tracking
        // loop and returns when the drag is over. The queue must therefore already hold an Escape
        // or a release, or the loop would have nothing to end it.
        auto drag = [&](int by, UINT end) {
            const CPoint to = press + (vertical ? CPoint(0, sign * by) : CPoint(sign * by, 0));
            ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
            // The watch tick during the drag is skipped: the cursor is away, yet it stays out.
            ::PostMessageA(hwnd, WM_TIMER, CXTPDockingPaneAutoHideWnd::kTimerWatch, 0);
            if (end == WM_KEYDOWN)
                ::PostMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
            else
                ::PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
            site.notes.clear();
            ::SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
            EXPECT_FALSE(out->IsSlidingIn());
            EXPECT_TRUE(site.Actions().empty());
            // The mouse capture must be given up whichever way the drag ended.
            EXPECT_NE(::GetCapture(), hwnd);
        };

        // Escape: nothing changes.
        drag(c.d, WM_KEYDOWN);
        EXPECT_EQ(InSite(site, hwnd), before);

        drag(c.d, WM_LBUTTONUP);
        const CRect after = InSite(site, hwnd);
        EXPECT_EQ(across(after), across(before) + c.d);
        // The new size is stored as well as shown: the target rectangle matches the window, and
        // the pane's docking size takes over the new extent.
        EXPECT_EQ(out->GetTargetRect(), after);
        const CSize docking = hidden.pane->GetDockingSize();
        EXPECT_EQ(vertical ? docking.cy : docking.cx, across(after));
        // The panel side stays where it was.
        switch (c.side) {
        case kDockLeft: EXPECT_EQ(after.left, before.left); break;
        case kDockRight: EXPECT_EQ(after.right, before.right); break;
        case kDockTop: EXPECT_EQ(after.top, before.top); break;
        default: EXPECT_EQ(after.bottom, before.bottom); break;
        }

        // Far past the far limit: the bar stops at it.
        CRect limits, bar;
        // The limits are taken from the window as the first drag left it, before the long drag
        // changes it.
        out->CWnd::GetWindowRect(&bar);
        ASSERT_TRUE(out->GetSplitterLimits(&limits, &bar));
        const CRect d = site.manager.GetCurrentLayout()->GetTopContainer()->GetWindowRect();
        // A move of 2000 goes far beyond the docking area, so the bar's final place is set by the
        // limit and not by the mouse.
        drag(2000, WM_LBUTTONUP);
        CRect screen;
        out->CWnd::GetWindowRect(&screen);
        switch (c.side) {
        // A limit gives the bar's left or top edge. For left and top panes the bar lies at the far
        // end of the window, which thus ends 4 further; for right and bottom panes the bar's edge
        // is the window's own.
        case kDockLeft: EXPECT_EQ(screen.right, limits.right + 4); EXPECT_EQ(screen.left, d.left); break;
        case kDockRight: EXPECT_EQ(screen.left, limits.left); EXPECT_EQ(screen.right, d.right); break;
        case kDockTop: EXPECT_EQ(screen.bottom, limits.bottom + 4); EXPECT_EQ(screen.top, d.top); break;
        default: EXPECT_EQ(screen.top, limits.top); EXPECT_EQ(screen.bottom, d.bottom); break;
        }
        // Part of the docking area stays uncovered: a left pane that stops at the margin of 26
        // ends 22 short of the far edge, and a right pane ends 26 short.
        EXPECT_LT(across(screen), across(d));
    }
}
