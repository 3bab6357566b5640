// Dark slider: thumb geometry, keys with wrapping, clicks, wheel and the buddy edit.
#include "ui/WindowTestSupport.h"
#include "ui/controls/CBlackEdit.h"
#include "ui/controls/CBlackSlider.h"
#include "ui/controls/SliderGeometry.h"

#include <commctrl.h>
#include <string>
#include <gtest/gtest.h>

namespace {

struct SliderFixture {
    NotificationRecorder parent;
    CBlackSlider slider;
    explicit SliderFixture(int width = 219)
    {
        HWND tb = ::CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, width, 20,
                                    parent.m_hWnd, (HMENU)77, nullptr, nullptr);
        slider.SubclassWindow(tb);
    }
    std::vector<Notification> Drain()
    {
        PumpPending();
        auto n = parent.notes;
        parent.notes.clear();
        return n;
    }
};

TEST(CBlackSliderTest, ThumbGeometry)
{
    EXPECT_EQ(SliderThumbX(0, 0, 100, 219), 0);
    EXPECT_EQ(SliderThumbX(50, 0, 100, 219), 100);
    EXPECT_EQ(SliderThumbX(100, 0, 100, 219), 200);
    EXPECT_EQ(SliderThumbX(500, 0, 100, 219), 200);  // clamped for drawing
    EXPECT_EQ(SliderThumbX(0, -60, 60, 139), 60);
    EXPECT_EQ(SliderWrap(255 + 20, 0, 256), 19);
    EXPECT_EQ(SliderWrap(-1, 0, 256), 255);
}

TEST(CBlackSliderTest, ThumbPaintedWhereTheValueSays)
{
    SliderFixture f;
    f.slider.SetRange(0, 100, 0);
    struct Case {
        int pos, x;
    } cases[] = {{0, 0}, {50, 100}, {100, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        f.slider.SetPos(c.pos, FALSE);
        auto px = CaptureClient(f.slider.m_hWnd);
        EXPECT_EQ(px->Pixel(c.x + 10, 8), RGB(224, 230, 236)) << RgbText(px->Pixel(c.x + 10, 8));  // thumb face
        EXPECT_EQ(px->Pixel(c.x + 1, 7), RGB(28, 25, 25));                                          // its frame
        if (c.x > 0)
            EXPECT_EQ(px->Pixel(c.x - 1, 12), RGB(86, 152, 223));  // value fill left of it
        if (c.x < 180)
            EXPECT_EQ(px->Pixel(c.x + 30, 12), RGB(98, 105, 121));  // empty groove right of it
    }
}

TEST(CBlackSliderTest, KeysStepWrapAndNotify)
{
    SliderFixture f;
    f.slider.SetRange(0, 255, 0);
    f.slider.SetPos(255, FALSE);
    f.slider.SendMessage(WM_KEYDOWN, VK_NEXT, 0);  // Page Down at the maximum wraps
    EXPECT_EQ(f.slider.GetPos(), 255 + 20 - 256);
    f.slider.SendMessage(WM_KEYUP, VK_NEXT, 0);
    f.slider.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    f.slider.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    auto n = f.Drain();
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0].msg, (UINT)WM_HSCROLL);
    EXPECT_EQ(n[0].Code(), SB_PAGEDOWN);
    EXPECT_EQ(n[0].Value(), 19);
    EXPECT_EQ(n[0].lParam, (LPARAM)f.slider.m_hWnd);
    EXPECT_EQ(n[1].Code(), SB_ENDSCROLL);
    EXPECT_EQ(n[2].Code(), SB_LINEUP);
    EXPECT_EQ(n[2].Value(), 18);
}

TEST(CBlackSliderTest, ClickDragReleaseAndWheel)
{
    SliderFixture f;
    f.slider.SetRange(0, 100, 0);
    f.slider.SetPos(0, FALSE);
    f.slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 12));
    f.slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(110, 12));
    auto n = f.Drain();
    std::string seen;
    for (const Notification& note : n)
        seen += std::to_string(note.msg) + ":" + std::to_string(note.Code()) + "/" + std::to_string(note.Value()) + " ";
    ASSERT_EQ(n.size(), 2u) << seen;
    EXPECT_EQ(n[0].Code(), SB_THUMBTRACK);
    EXPECT_EQ(n[0].Value(), SliderValueAt(110, 0, 100, 219));
    EXPECT_EQ(n[1].Code(), SB_ENDSCROLL);

    const int before = f.slider.GetPos();
    CRect window;
    f.slider.GetWindowRect(&window);
    f.slider.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120),
                         MAKELPARAM(window.left + 5, window.top + 1));
    EXPECT_EQ(f.slider.GetPos(), before + 1);
    EXPECT_TRUE(PumpUntil([&] { return !f.parent.Codes(WM_HSCROLL).empty() &&
                                       f.parent.Codes(WM_HSCROLL).back() == SB_ENDSCROLL; }));
    EXPECT_EQ(f.parent.Codes(WM_HSCROLL), (std::vector<int>{SB_THUMBTRACK, SB_ENDSCROLL}));
}

TEST(CBlackSliderTest, BuddyEditsBothWays)
{
    SliderFixture f;
    HWND editHwnd = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 40, 60, 20,
                                      f.parent.m_hWnd, (HMENU)78, nullptr, nullptr);
    CBlackEdit edit;
    edit.SubclassWindow(editHwnd);
    f.slider.SetRange(-60, 60, 0);
    f.slider.LinkEditInverse(&edit, 10, 0);
    edit.SetBuddySliderFractional(&f.slider, 10, 0);
    f.slider.SetPos(-60, FALSE);
    EXPECT_STREQ(edit.GetWindowText(), "-6.00");
    edit.SetWindowText("");
    for (char ch : std::string("2.5")) {
        edit.SendMessage(WM_CHAR, ch, 0);
        if (ch == '.')
            EXPECT_EQ(f.slider.GetPos(), 20);
    }
    EXPECT_EQ(f.slider.GetPos(), 25);
    EXPECT_STREQ(edit.GetWindowText(), "2.5");  // not rewritten while typing
    auto n = f.Drain();
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n.back().Code(), SB_ENDSCROLL);
    EXPECT_EQ(n.back().Value(), 25);
}

}  // namespace
