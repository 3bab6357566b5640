// Step bar: tab widths, presses and releases through real messages, blinking and its colours.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CTabBar.h"
#include "ui/controls/KitFonts.h"
#include "platform/fw/CWinApp.h"

#include <gtest/gtest.h>

namespace {

// Drives a real three-tab step bar inside a recording frame and checks its layout, input and
// blinking. The fixture makes the frame the application's main window for its lifetime and puts
// the previous one back at the end, so that no later test finds a pointer to a destroyed frame.
// Presses are sent straight to the bar, the frame records what comes back, and colours are read
// from captures. Tab edges exist only after a first paint, so tests that need them capture the bar
// first.
struct TabBarFixture {
    NotificationRecorder frame{600, 200};
    CTabBar bar;
    CWnd* previousMain;
    TabBarFixture()
    {
        previousMain = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = &frame;
        EXPECT_TRUE(bar.Create(&frame, 0, 260));
        for (const char* label : {"1. Load Files", "2. Align", "3. HDR Tuning"})
            bar.AddTab(label, 1124, -1, 0);
        bar.MoveWindow(0, 0, 600, 25);
    }
    ~TabBarFixture() { AfxGetApp()->m_pMainWnd = previousMain; }
    // Pumps the queue before reading, so a command still waiting there is counted too. Clearing
    // the notes means a second call returns only what arrived after the first.
    std::vector<int> Commands()
    {
        PumpPending();
        std::vector<int> ids;
        for (const Notification& n : frame.notes)
            if (n.msg == WM_COMMAND)
                ids.push_back(LOWORD(n.wParam));
        frame.notes.clear();
        return ids;
    }
    void Click(int x, int releaseX)
    {
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 12));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(releaseX, 12));
    }
};

// Measures the label independently of the bar, with the 14-pixel menu font. The old font goes back
// into the DC before the new one is deleted, since a GDI object must not be deleted while
// selected.
int LabelWidth(const char* text)
{
    LOGFONTA lf = MenuLogFont(-14, FW_NORMAL);
    HFONT font = ::CreateFontIndirectA(&lf);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE s{};
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &s);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return s.cx;
}

TEST(CTabBarTest, TabsAreLabelPlusThirtyWide)
{
    TabBarFixture f;
    RECT rc;
    f.bar.GetCurTabRect(&rc);
    EXPECT_TRUE(::IsRectEmpty(&rc));  // no edges before the first paint
    EXPECT_EQ(f.bar.CalcFixedLayout(TRUE, TRUE).cy, 25);
    CaptureClient(f.bar.m_hWnd);
    const std::vector<int>& edges = f.bar.GetEdges();
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[1], LabelWidth("1. Load Files") + 30);
    EXPECT_EQ(edges[2] - edges[1], LabelWidth("2. Align") + 30);
    f.bar.GetCurTabRect(&rc);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.right, edges[1]);
}

TEST(CTabBarTest, PressSelectsReleaseAnywherePostsOnce)
{
    TabBarFixture f;
    CaptureClient(f.bar.m_hWnd);
    const std::vector<int> edges = f.bar.GetEdges();
    f.Click(10, 10);  // left of the first tab
    EXPECT_EQ(f.bar.GetCurSel(), 0);
    EXPECT_TRUE(f.Commands().empty());
    // The hit areas lie 20 pixels right of the edges, so the last tab still answers at edges[3] +
    // 20; 25 is clear of it.
    f.Click(edges[3] + 25, edges[3] + 25);  // past the last tab
    EXPECT_EQ(f.bar.GetCurSel(), 0);
    EXPECT_TRUE(f.Commands().empty());

    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edges[2] + 30, 12));
    EXPECT_EQ(f.bar.GetCurSel(), 2);  // selected on the press
    EXPECT_EQ(::GetCapture(), f.bar.m_hWnd);
    // The release is far outside the bar, yet it must still post the command, because the press
    // alone chose the tab.
    f.bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-300, 400));  // released far outside
    EXPECT_EQ(f.Commands(), std::vector<int>{1124});
    EXPECT_EQ(::GetCapture(), nullptr);
    auto px = CaptureClient(f.bar.m_hWnd);
    EXPECT_EQ(px->Pixel(3, 0), CTabBar::PaletteColor(2)) << RgbText(px->Pixel(3, 0));
}

TEST(CTabBarTest, BlinkTicksAndSetCurSelStops)
{
    TabBarFixture f;
    f.bar.StartBlink();
    auto top = [&] { return CaptureClient(f.bar.m_hWnd)->Pixel(3, 1); };
    EXPECT_EQ(top(), RGB(194, 123, 120)) << RgbText(top());
    for (int tick = 1; tick <= 10; ++tick) {
        // Sending the timer message by hand steps the blink without waiting for real time.
        f.bar.SendMessage(WM_TIMER, 2, 0);
        SCOPED_TRACE(tick);
        // Ticks 2, 4, 6 and 8 show the blink colour; odd ticks show the palette colour, and so
        // does tick 10, which ends the blinking.
        const bool on = tick < 10 && tick % 2 == 0;
        EXPECT_EQ(top(), on ? RGB(194, 123, 120) : CTabBar::PaletteColor(0)) << RgbText(top());
    }
    EXPECT_FALSE(f.bar.IsBlinking());
    f.bar.StartBlink();
    f.bar.SetCurSel(1);
    EXPECT_FALSE(f.bar.IsBlinking());
    EXPECT_EQ(top(), CTabBar::PaletteColor(1));
}

}  // namespace
