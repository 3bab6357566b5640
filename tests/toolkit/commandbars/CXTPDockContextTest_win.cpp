// The docking context driven by posted mouse and key messages in the frame: live dragging
// between floating and docked, a bar that may not float, Escape, the double-click toggle and
// resizing a floating bar from its left border.
#include "tests/toolkit/commandbars/CommandFrameTestSupport.h"

#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/CXTPDockContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Posts the gesture's messages to the frame (which does not move while the bar does), in screen
// points, then the ending message; the loop takes them once it runs.
void PostGesture(HWND frame, const std::vector<CPoint>& points, UINT endMessage, WPARAM endKey = 0)
{
    for (CPoint p : points) {
        ::ScreenToClient(frame, &p);
        ::PostMessageA(frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
    ::PostMessageA(frame, endMessage, endKey, 0);
}

CRect ScreenRect(CWnd* wnd)
{
    CRect rect;
    wnd->GetWindowRect(&rect);
    return rect;
}

struct DockContextFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_NE(f.toolBar, nullptr);
        bar = f.toolBar;
        context = bar->GetDockContext();
        ASSERT_NE(context, nullptr);
        top = f.host->GetDockBar(0);
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(bar->GetDockBar(), top);
        start = ScreenRect(bar).TopLeft() + CPoint(4, 4);
        // Synthetic moves at the cursor's place are ignored by the loop.
        ::SetCursorPos(start.x, start.y);
    }
    // A point in the frame's client area, far from every dock bar.
    CPoint Middle() const
    {
        CRect rc;
        f.frame->GetWindowRect(&rc);
        return rc.CenterPoint();
    }
    void Drag(const std::vector<CPoint>& points, UINT endMessage = WM_LBUTTONUP, WPARAM key = 0)
    {
        PostGesture(f.frame->m_hWnd, points, endMessage, key);
        context->StartDrag(start);
        PumpPending();
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    FrameFixture f;
    CXTPToolBar* bar = nullptr;
    CXTPDockContext* context = nullptr;
    CXTPDockBar* top = nullptr;
    CPoint start;
};

TEST_F(DockContextFixture, DraggedAwayItFloatsAndBackNearADockBarItDocksInTheSameDrag)
{
    const CPoint middle = Middle();
    Drag({middle});
    EXPECT_TRUE(bar->IsFloating());
    EXPECT_EQ(bar->GetDockBar(), nullptr);
    EXPECT_TRUE(ScreenRect(bar).PtInRect(middle)) << "the floating bar holds the mouse";
    EXPECT_EQ(context->GetFloatingPosition(), ScreenRect(bar).TopLeft());

    // Out and back within 19 pixels below the top dock bar, in one drag.
    start = middle;
    ::SetCursorPos(start.x, start.y);
    const CRect topRect = ScreenRect(top);
    Drag({middle + CPoint(0, 30), CPoint(topRect.left + 60, topRect.bottom + 19)});
    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ(bar->GetDockBar(), top);
}

TEST_F(DockContextFixture, ABarThatMayNotFloatStaysDocked)
{
    bar->EnableDocking(xtpFlagAlignAny);
    const CRect before = ScreenRect(bar);
    Drag({Middle(), Middle() + CPoint(10, 10)});
    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ(bar->GetDockBar(), top) << "no dock bar near the client area";
    EXPECT_EQ(ScreenRect(bar).Height(), before.Height());
}

TEST_F(DockContextFixture, EscapeLeavesTheBarWhereTheGestureLeftIt)
{
    const CPoint middle = Middle();
    Drag({middle}, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(bar->IsFloating());
    EXPECT_TRUE(ScreenRect(bar).PtInRect(middle));
}

TEST_F(DockContextFixture, DoubleClickReturnsAFloatingBarToItsRow)
{
    // A second bar on the top row makes the row position matter.
    CXTPToolBar* second = f.host->Add("Second", kBarTop);
    ASSERT_NE(second, nullptr);
    second->LoadToolBar(IDR_TEST_FRAME);
    f.frame->RecalcLayout();
    PumpPending();
    const CRect docked = ScreenRect(bar);
    Drag({Middle()});
    ASSERT_TRUE(bar->IsFloating());
    // An empty part of the bar: outside every control.
    bar->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(-1, -1));
    PumpPending();
    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ(bar->GetDockBar(), top);
    EXPECT_EQ(ScreenRect(bar).top, docked.top) << "back on its row";
    EXPECT_EQ(ScreenRect(bar).left, docked.left);
}

TEST_F(DockContextFixture, ResizingFromTheLeftBorderKeepsTheRightEdge)
{
    Drag({Middle()});
    ASSERT_TRUE(bar->IsFloating());
    const CRect before = ScreenRect(bar);
    start = CPoint(before.left + 1, before.CenterPoint().y);
    ::SetCursorPos(start.x, start.y);
    PostGesture(f.frame->m_hWnd, {start + CPoint(before.Width() / 2, 0)}, WM_LBUTTONUP);
    context->StartResize(HTLEFT, start);
    PumpPending();
    const CRect after = ScreenRect(bar);
    EXPECT_LT(after.Width(), before.Width()) << "the bar wrapped narrower";
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(bar->GetMRUWidth(), after.Width());
}

}  // namespace

namespace {

TEST(CXTPToolBarHostTest, ADockedBarThatFitsReservesNoExpandRoomUnlessAlwaysShown)
{
    FrameFixture f;
    ASSERT_NE(f.toolBar, nullptr);
    CXTPCommandBarsOptions* options = f.host->GetCommandBarsOptions();
    options->showExpandButtonAlways = TRUE;
    const CSize always = f.toolBar->CalcDockingLayout(32000, XTP_LM_HORZ | XTP_LM_HORZDOCK);
    options->showExpandButtonAlways = FALSE;
    const CSize fitting = f.toolBar->CalcDockingLayout(32000, XTP_LM_HORZ | XTP_LM_HORZDOCK);
    EXPECT_EQ(always.cy, fitting.cy);
    EXPECT_LT(fitting.cx, always.cx) << "no room kept for the expand button";
}

}  // namespace
