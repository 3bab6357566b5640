// Dark slider: thumb geometry, keys with wrapping, clicks, wheel and the buddy edit.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackEdit.h"
#include "ui/controls/CBlackSlider.h"
#include "ui/controls/SliderGeometry.h"

#include <commctrl.h>
#include <string>
#include <gtest/gtest.h>

namespace {

// Drives a subclassed trackbar with sent key, mouse and wheel messages and reads the effect back
// three ways: the position, pixels captured from the client area, and the notifications its parent
// recorded. The first test needs no window and calls the geometry functions alone. The parent is
// declared before the slider because members are built in declaration order and the trackbar needs
// the parent's handle. Tests set the range, then the position, then act. Notices are read only
// after pumping, so a test drains or waits before it counts them.
struct SliderFixture {
    NotificationRecorder parent;
    CBlackSlider slider;
    explicit SliderFixture(int width = 219)
    {
        // For a child window the menu argument carries the control ID, here 77. The default width
        // of 219 gives the thumb 200 pixels of travel, so on a range of 0 to 100 one unit is 2
        // pixels.
        HWND tb = ::CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, width, 20,
                                    parent.m_hWnd, (HMENU)77, nullptr, nullptr);
        slider.SubclassWindow(tb);
    }
    // Pumps first so that pending notices reach the parent, then copies the list before clearing
    // it. A call thus returns only what came since the last one.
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
    // The thumb's left edge travels the width less 19 pixels: 219 - 19 = 200, so 50 on a range of
    // 0 to 100 lies at 100.
    EXPECT_EQ(SliderThumbX(0, 0, 100, 219), 0);
    EXPECT_EQ(SliderThumbX(50, 0, 100, 219), 100);
    EXPECT_EQ(SliderThumbX(100, 0, 100, 219), 200);
    EXPECT_EQ(SliderThumbX(500, 0, 100, 219), 200);  // clamped for drawing
    EXPECT_EQ(SliderThumbX(0, -60, 60, 139), 60);
    // The third argument is one past the maximum: 275 - 256 = 19, and -1 + 256 = 255.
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
        // At position 0 the sample column would be -1, outside the picture.
        if (c.x > 0) {
            EXPECT_EQ(px->Pixel(c.x - 1, 12), RGB(86, 152, 223));  // value fill left of it
        }
        // At position 100 the sample column would be 230, beyond the width of 219.
        if (c.x < 180) {
            EXPECT_EQ(px->Pixel(c.x + 30, 12), RGB(98, 105, 121));  // empty groove right of it
        }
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
    // Home adds no notice: the count of 3 below is Page Down, its release and Left.
    f.slider.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    auto n = f.Drain();
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0].msg, (UINT)WM_HSCROLL);
    EXPECT_EQ(n[0].Code(), SB_PAGEDOWN);
    EXPECT_EQ(n[0].Value(), 19);
    EXPECT_EQ(n[0].lParam, (LPARAM)f.slider.m_hWnd);
    EXPECT_EQ(n[1].Code(), SB_ENDSCROLL);
    // Left steps one down, from 19 to 18. No key release is sent after it, so no end notice
    // follows.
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
    // Lists what arrived as message, code and value, to explain a wrong count.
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
    // Wheel messages carry screen coordinates, unlike the button messages above, hence the window
    // rectangle. The casts keep the sign of -120 in the high word.
    f.slider.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120),
                         MAKELPARAM(window.left + 5, window.top + 1));
    EXPECT_EQ(f.slider.GetPos(), before + 1);
    // No release message ends a wheel turn; the end notice comes later by itself, so the test
    // pumps until it is the last code.
    EXPECT_TRUE(PumpUntil([&] { return !f.parent.Codes(WM_HSCROLL).empty() &&
                                       f.parent.Codes(WM_HSCROLL).back() == SB_ENDSCROLL; }));
    // Drain emptied the list after the click, so these two codes belong to the wheel alone.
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
    // Position to text divides here: -60 / 10 gives -6.00. The next call sets the way back, where
    // the text is multiplied: 2.5 x 10 = 25.
    f.slider.LinkEditInverse(&edit, 10, 0);
    edit.SetBuddySliderFractional(&f.slider, 10, 0);
    f.slider.SetPos(-60, FALSE);
    EXPECT_STREQ(edit.GetWindowText(), "-6.00");
    edit.SetWindowText("");
    // The slider follows the text while it is typed: after "2." it is already at 20, and after the
    // 5 at 25.
    for (char ch : std::string("2.5")) {
        edit.SendMessage(WM_CHAR, ch, 0);
        if (ch == '.') {
            EXPECT_EQ(f.slider.GetPos(), 20);
        }
    }
    EXPECT_EQ(f.slider.GetPos(), 25);
    EXPECT_STREQ(edit.GetWindowText(), "2.5");  // not rewritten while typing
    auto n = f.Drain();
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n.back().Code(), SB_ENDSCROLL);
    EXPECT_EQ(n.back().Value(), 25);
}

TEST(CBlackSliderTest, SymmetricRangeFillsFromTheMiddle)
{
    SliderFixture f(139);  // thumb x = position + 60, middle at 69
    f.slider.SetRange(-60, 60, 0);
    const COLORREF red = RGB(201, 129, 131), blue = RGB(86, 152, 223), groove = RGB(98, 105, 121);
    // The fill runs between the middle at 69 and the thumb. At -30 the thumb starts at 30, so 50
    // is filled while 20 and 100 are not; at 30 it starts at 90, so 75 is filled.
    struct Case {
        int pos;
        int x;
        COLORREF at;
    } cases[] = {
        {0, 50, groove}, {0, 100, groove},  // nothing filled at 0
        {-30, 50, red},  {-30, 20, groove}, {-30, 100, groove},
        {30, 75, blue},  {30, 50, groove},  {30, 120, groove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos << " at x " << c.x);
        f.slider.SetPos(c.pos, FALSE);
        auto px = CaptureClient(f.slider.m_hWnd);
        EXPECT_EQ(px->Pixel(c.x, 12), c.at) << RgbText(px->Pixel(c.x, 12));
    }
}

TEST(CBlackSliderTest, TickClicksSetExactValuesWithoutDragging)
{
    SliderFixture f;  // width 219: tick x = value x 2
    f.slider.SetRange(0, 100, 0);
    f.slider.SetPos(10, FALSE);
    // The second argument marks a tick, here only the one of 100.
    for (int t : {0, 50, 100})
        f.slider.AddTick(t, t == 100);
    // A click in the top band between ticks changes nothing.
    f.slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 3));
    f.slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, 3));
    EXPECT_EQ(f.slider.GetPos(), 10);
    EXPECT_TRUE(f.Drain().empty());

    // On the tick of 50: exactly 50, code 5, no drag and no code 8 on release.
    f.slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 3));
    // The thumb for 50 starts at 100 and the click lies 10 pixels further in. Row 3 is in the tick
    // band, while the clicks at row 12 in the other tests land on the groove.
    EXPECT_EQ(f.slider.GetPos(), 50);
    // With no drag begun, the moves below can change the value only through the ticks.
    EXPECT_EQ(f.slider.m_dragState, 0);
    // Sliding along the tick row with the button held jumps to the marked tick of 100.
    f.slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 3));
    // x 150 answers to 70, where there is no tick, so the position stays.
    EXPECT_EQ(f.slider.GetPos(), 50);
    f.slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(210, 3));
    EXPECT_EQ(f.slider.GetPos(), 100);
    f.slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(210, 3));
    auto n = f.Drain();
    std::vector<int> codes, values;
    for (const Notification& note : n) {
        codes.push_back(note.Code());
        values.push_back(note.Value());
    }
    EXPECT_EQ(codes, (std::vector<int>{SB_THUMBTRACK, SB_THUMBTRACK}));
    EXPECT_EQ(values, (std::vector<int>{50, 100}));
}

TEST(CBlackSliderTest, RelativeDragMovesBySensitivityNotOnPress)
{
    SliderFixture f;  // client width 219
    f.slider.SetRange(0, 1000, 0);
    f.slider.SetPos(100, FALSE);
    // The arguments are relative dragging, leave to pass the ends of the range, and the
    // sensitivity.
    f.slider.SetDragMode(TRUE, FALSE, 0.5f);
    f.slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(180, 12));
    EXPECT_EQ(f.slider.GetPos(), 100);  // no jump on press
    f.slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(180 + 110, 12));
    // 1001 is the number of values and 220 the client width plus one; the result of 250.25 is cut
    // to 250. The move ends at x 290, outside the client area, and still counts.
    EXPECT_EQ(f.slider.GetPos(), 100 + 250);  // 1001 x 0.5 / 220 x 110
    f.slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(180 + 110, 12));
    EXPECT_EQ(f.Drain().back().Code(), SB_ENDSCROLL);

    // Unbounded: half the width takes the value past the maximum.
    f.slider.SetRange(0, 100, 0);
    f.slider.SetPos(90, FALSE);
    f.slider.SetDragMode(TRUE, TRUE, 1.0f);
    f.slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 12));
    f.slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(110, 12));
    f.slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(110, 12));
    // The exact step is 50.5, cut to 50, so the position is 140 on a range that ends at 100.
    EXPECT_EQ(f.slider.GetPos(), 90 + 50);  // 101 / 220 x 110
    // Bounded again: clamped.
    f.slider.SetDragMode(TRUE, FALSE, 1.0f);
    f.slider.SetPos(90, FALSE);
    f.slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 12));
    f.slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(110, 12));
    f.slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(110, 12));
    // The same move from 90 would again give 140; the limit holds it at 100.
    EXPECT_EQ(f.slider.GetPos(), 100);
}

TEST(CBlackSliderTest, WheelStepsThenOneEndNotice)
{
    SliderFixture f;
    f.slider.SetRange(0, 100, 0);
    f.slider.SetPos(40, FALSE);
    CRect window;
    f.slider.GetWindowRect(&window);
    // 480 is four notches in one message, yet a message moves one step only, so three of them take
    // 40 to 37.
    for (int i = 0; i < 3; ++i)
        f.slider.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120 * 4), MAKELPARAM(window.left + 5, window.top + 1));
    EXPECT_EQ(f.slider.GetPos(), 37);  // one step per message, away from the user is down
    ASSERT_TRUE(PumpUntil([&] {
        auto c = f.parent.Codes(WM_HSCROLL);
        return !c.empty() && c.back() == SB_ENDSCROLL;
    }));
    // Pumps once more so that a second end notice, if one were pending, would show up in the exact
    // list below.
    PumpPending();
    EXPECT_EQ(f.parent.Codes(WM_HSCROLL),
              (std::vector<int>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_ENDSCROLL}));
    // An inactive slider ignores the wheel.
    f.slider.SetActive(FALSE);
    f.slider.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(window.left + 5, window.top + 1));
    EXPECT_EQ(f.slider.GetPos(), 37);
}

TEST(CBlackSliderTest, WholeNumberBuddyShowsThePosition)
{
    SliderFixture f;
    HWND editHwnd = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 40, 60, 20,
                                      f.parent.m_hWnd, (HMENU)78, nullptr, nullptr);
    CBlackEdit edit;
    edit.SubclassWindow(editHwnd);
    f.slider.SetRange(-60, 60, 0);
    // LinkEdit shows (position - offset) x factor, the opposite of the dividing LinkEditInverse.
    f.slider.LinkEdit(&edit, 1, 0);
    f.slider.SetPos(-60, FALSE);
    EXPECT_STREQ(edit.GetWindowText(), "-60");
    // Linking the same edit again replaces the earlier factor and offset.
    f.slider.LinkEdit(&edit, 0.5, 10);
    f.slider.SetPos(25, FALSE);
    EXPECT_STREQ(edit.GetWindowText(), "7");  // (25 - 10) x 0.5 truncated
}

TEST(CBlackSliderTest, UnboundedValuesDrawAtTheNearerEndOrNotAtAll)
{
    SliderFixture f;  // client 219 x 20
    f.slider.SetRange(0, 100, 0);
    // With the second argument set, SetPos keeps 150 as it is. Only the drawing is limited: the
    // thumb starts at 200, and column 210 hits its face.
    f.slider.SetDragMode(FALSE, TRUE, 1.0f);
    f.slider.SetPos(150, FALSE);
    EXPECT_EQ(f.slider.GetPos(), 150);
    auto px = CaptureClient(f.slider.m_hWnd);
    EXPECT_EQ(px->Pixel(210, 8), RGB(224, 230, 236));  // the thumb at the right end

    // Relative look: a red marker column inside the strip, none once the value is past its end.
    auto redColumns = [&](int pos) {
        f.slider.SetPos(pos, FALSE);
        auto shot = CaptureClient(f.slider.m_hWnd);
        std::vector<int> xs;
        // Scans the full width, so a marker drawn in a wrong column is found too.
        for (int x = 0; x < shot->width; ++x)
            if (shot->Pixel(x, 10) == RGB(255, 0, 0))
                xs.push_back(x);
        return xs;
    };
    f.slider.SetDragMode(TRUE, TRUE, 1.0f);
    // 217 is the client width less one pixel on each side, and 101 the number of values: 50 x 217
    // / 101 = 107, plus 1 for the left edge gives column 108.
    EXPECT_EQ(redColumns(50), (std::vector<int>{50 * 217 / 101 + 1}));
    EXPECT_TRUE(redColumns(150).empty());
    EXPECT_TRUE(redColumns(-20).empty());
}

}  // namespace
