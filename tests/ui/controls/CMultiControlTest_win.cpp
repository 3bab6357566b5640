// The parameter control under Wine: pixels of its paint, input through real messages pumped by
// the framework's loop, the in-place editors and the colour popup as real windows, the font
// enumeration and the paint time of a long mixed list.
#include "tests/platform/fw/PaneKeysTestSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "tests/ui/controls/KitTestSupport.h"
#include "tests/support/TempPaths.h"

#include "image/CISImageEx.h"
#include "platform/fw/CFileDialog.h"
#include "toolkit/common/XTColorSelectorRules.h"
#include "ui/controls/CInplaceEdit.h"
#include "ui/controls/CMultiControl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives a real CMultiControl window and checks what it paints, stores and reports. A test
// describes items with SetItem, has them laid out by a real paint, posts mouse and key messages at
// places taken from the item rectangles, then reads the values and the WM_HSCROLL codes the parent
// recorded. Two fixtures share this pattern: McFixture uses a bare recording parent,
// PaneControlFixture a pane in a frame with shortcut keys and one log of notifications and
// commands. Rectangles exist only after a paint and can change when an item opens, so they are
// read after it. This colour is the backdrop under items painted off screen.
constexpr COLORREF kBackground = RGB(132, 137, 150);

// A control in a recording parent, the parent in front so that editors keep the focus.
struct McFixture {
    NotificationRecorder parent;
    CMultiControl control;

    // The parent is 20 pixels larger than the control but never taller than 1000, so a very tall
    // control reaches past it. Tests of such a control read an off-screen paint instead of the
    // window.
    explicit McFixture(int width = 300, int height = 600) : parent(width + 20, std::min(height + 20, 1000))
    {
        control.SetItemCount(0);
        ::SetForegroundWindow(parent.m_hWnd);
        // Activation can take a while, so the messages are pumped until the parent is in front,
        // for two seconds at most. An editor that lost the focus to another window could end too
        // early.
        PumpUntil([this] { return ::GetForegroundWindow() == parent.m_hWnd; }, 2000);
        EXPECT_TRUE(control.Create(CRect(0, 0, width, height), &parent));
    }
    // Lays the items out by a real paint.
    void Show(int count)
    {
        // The count comes after the SetItem calls and before the paint, since the paint gives the
        // counted items the rectangles that Rect and the mouse helpers rely on.
        control.SetItemCount(count);
        control.RedrawNow();
        PumpFramework();
    }
    // The message is posted and then pumped, so it takes the way of real input through the
    // framework's loop. When Send returns, its effects can be checked at once.
    void Send(UINT msg, WPARAM wParam, POINT p)
    {
        ::PostMessageA(control.m_hWnd, msg, wParam, MAKELPARAM(p.x, p.y));
        PumpFramework();
    }
    void Down(POINT p) { Send(WM_LBUTTONDOWN, MK_LBUTTON, p); }
    // MK_LBUTTON marks the button as still held, which makes this a drag and not a plain hover.
    void Move(POINT p) { Send(WM_MOUSEMOVE, MK_LBUTTON, p); }
    void Up(POINT p) { Send(WM_LBUTTONUP, 0, p); }
    void Click(POINT p)
    {
        Down(p);
        Up(p);
    }
    void Key(UINT vk)
    {
        ::PostMessageA(control.m_hWnd, WM_KEYDOWN, vk, 1);
        PumpFramework();
    }
    void Wheel(int delta, POINT client)
    {
        // WM_MOUSEWHEEL carries screen coordinates, unlike the button messages, so the client
        // point is converted first. The turn goes into the high word as a signed 16-bit number,
        // which keeps -120 intact. In these tests a positive turn lowers the value and a negative
        // one raises it.
        POINT screen = client;
        ::ClientToScreen(control.m_hWnd, &screen);
        ::PostMessageA(control.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)delta), MAKELPARAM(screen.x, screen.y));
        PumpFramework();
    }
    // Returns the whole history since the fixture was made or its notes were cleared, not just the
    // news since the last call. Expected lists therefore grow through a test: a second report of 8
    // is checked as {8, 8}.
    std::vector<int> Codes()
    {
        PumpFramework();
        return parent.Codes(WM_HSCROLL);
    }
    RECT Rect(int i) const { return control.Item(i).rect; }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // A paint of the whole control into a 32-bit DIB.
    std::unique_ptr<DibSurface> Paint()
    {
        // The upper left corner of a client rectangle is always (0, 0), so right and bottom serve
        // as the width and height of the surface.
        RECT client;
        ::GetClientRect(control.m_hWnd, &client);
        auto surface = std::make_unique<DibSurface>(client.right, client.bottom);
        // Filled beforehand so that a pixel no item paints reads as kBackground, which lets a test
        // show that nothing was drawn there.
        surface->dc.FillSolidRect(client, kBackground);
        control.PaintItems(&surface->dc, client);
        return surface;
    }
};

TEST(CMultiControlTest, PaintsCheckMarkThumbAndCentreBars)
{
    McFixture f;
    f.control.SetItem(0, "Checked", 1, 0, 1, kParamCheckBox, 0);
    f.control.SetItem(1, "Plain", 50, 0, 100, kParamSlider, 0);
    f.control.SetItem(2, "Plus", 50, -100, 100, kParamSlider, 0);
    f.control.SetItem(3, "Minus", -50, -100, 100, kParamSlider, 0);
    f.control.SetItem(4, "Unchecked", 0, 0, 1, kParamCheckBox, 0);
    f.Show(5);
    auto s = f.Paint();

    // Check mark: 21 pixels in the frame colour inside the checked box only.
    const RECT check = f.Rect(0);
    // The box starts two rows below the item's top. The same two offsets are used for both check
    // boxes, so the reading in the unchecked one fails if the mark were drawn regardless of the
    // value.
    const int boxTop = check.top + 2;
    EXPECT_EQ(RgbText(s->Pixel(1 + 2, boxTop + 1 + 3)), RgbText(RGB(30, 31, 32)));
    EXPECT_EQ(RgbText(s->Pixel(1 + 8, boxTop + 1 + 1)), RgbText(RGB(30, 31, 32)));
    const int uncheckedTop = f.Rect(4).top + 2;
    EXPECT_NE(RgbText(s->Pixel(1 + 2, uncheckedTop + 1 + 3)), RgbText(RGB(30, 31, 32)));

    // Thumb: column 283 / 100 x 50 + 1 of the bar, red.
    const RECT plain = f.Rect(1);
    // A control 300 wide has bars 285 wide. For the value 50 this gives 283 / 100 x 50 = 141.5,
    // cut to 141, and so column 142. The reading three columns further on proves that the thumb is
    // narrow.
    const int thumb = (int)(283.0 / 100 * 50) + 1;
    EXPECT_EQ(RgbText(s->Pixel(thumb, plain.top + 7)), RgbText(RGB(255, 0, 0)));
    EXPECT_NE(RgbText(s->Pixel(thumb + 3, plain.top + 7)), RgbText(RGB(255, 0, 0)));

    // Centre bars: green right of the middle, red left of it, none over [0, 100].
    const int middle = 285 / 2;
    EXPECT_EQ(RgbText(s->Pixel(middle + 20, f.Rect(2).top - 3)), RgbText(RGB(100, 116, 82)));
    EXPECT_EQ(RgbText(s->Pixel(middle - 20, f.Rect(3).top - 3)), RgbText(RGB(116, 97, 97)));
    EXPECT_EQ(RgbText(s->Pixel(middle, f.Rect(2).top - 4)), RgbText(RGB(62, 69, 85)));  // the tick
    EXPECT_EQ(RgbText(s->Pixel(middle + 20, plain.top - 3)), RgbText(kBackground));
}

TEST(CMultiControlTest, HueShiftBarMovesItsUpperHalf)
{
    // The two ends of the range shift the spectrum in opposite directions by the same amount. A
    // new fixture for each value keeps the second paint independent of the first.
    for (double value : {180.0, -180.0}) {
        SCOPED_TRACE(value);
        McFixture f;
        f.control.SetItem(0, "Shift", value, -180, 180, kParamSlider, 40);
        f.control.SetItem(1, "Hue", 0, 0, 360, kParamSlider, 20);
        f.Show(2);
        auto s = f.Paint();
        const RECT bar = f.Rect(0);
        const int w = bar.right - bar.left;
        const auto& table = f.control.HueTable();
        // One table entry for one column of the bar: the column number can be used directly as the
        // index.
        ASSERT_EQ(table.Entries(), w);
        // Half the width, towards the left at 180 and the right at -180 (the thumb is at an end).
        const int shift = (int)(-value / 180 * (w / 2));
        EXPECT_EQ(std::abs(shift), w / 2);
        for (int c = 5; c < w - 5; c += 7) {
            // The remainder of a negative number is negative in C++, so the width is added and the
            // remainder taken again to bring the index into 0 to w - 1.
            EXPECT_EQ(RgbText(s->Pixel(c, bar.top + 2)), RgbText(table.Entry(((c + shift) % w + w) % w)));
            EXPECT_EQ(RgbText(s->Pixel(c, bar.top + 12)), RgbText(table.Entry(c)));
        }
        // Row 7 lies between the shifted upper half and the unshifted lower half and has a colour
        // of its own, which belongs to neither spectrum.
        EXPECT_EQ(RgbText(s->Pixel(20, bar.top + 7)), RgbText(RGB(80, 85, 100)));
        EXPECT_EQ(RgbText(s->Pixel(20, f.Rect(1).top + 2)), RgbText(table.Entry(20)));  // the spectrum, unshifted
    }
}

TEST(CMultiControlTest, HueTableBuiltOncePerWidthAndNarrowHueBarsArePlain)
{
    McFixture f;
    CMultiControl& c = f.control;
    // The result tells whether a table was built by this call: a width of 9 is refused and leaves
    // the table empty, 200 builds it, and asking for 200 again keeps what is there. The build
    // counter confirms that the second call did no work.
    EXPECT_FALSE(c.BuildHueTable(9));
    EXPECT_TRUE(c.HueTable().Empty());
    EXPECT_TRUE(c.BuildHueTable(200));
    EXPECT_FALSE(c.BuildHueTable(200));
    EXPECT_EQ(c.HueTable().Builds(), 1);

    McFixture narrow(20, 200);  // W = 5: drawn as a plain bar, no table read
    narrow.control.SetItem(0, "Hue", 90, 0, 360, kParamSlider, 20);
    narrow.Show(1);
    auto s = narrow.Paint();
    EXPECT_TRUE(narrow.control.HueTable().Empty());
    EXPECT_EQ(RgbText(s->Pixel(2, narrow.Rect(0).top - 1)), RgbText(RGB(28, 25, 25)));  // the frame is there
}

TEST(CMultiControlTest, ButtonStylesByTheirMarkers)
{
    struct Case {
        const char* caption;
        COLORREF inner;
    };
    // The marker counts at the end of the caption only: "A*B" gets the same inner colour as the
    // unmarked "X". The markers ~ and & lead to the same colour.
    const Case cases[] = {
        {"X*", RGB(231, 143, 140)},
        {"A*B", RGB(159, 163, 176)},
        {"X~", RGB(140, 188, 230)},
        {"X&", RGB(140, 188, 230)},
        {"X", RGB(159, 163, 176)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.caption);
        DibSurface s(60, 30);
        s.dc.FillSolidRect(CRect(0, 0, 60, 30), kBackground);
        CMultiControl::DrawButton(k.caption, &s.dc, 5, 5, 50, 20, TRUE, FALSE);
        // Column 5 is the button's left frame line and column 6 the first one inside it, where the
        // style shows.
        EXPECT_EQ(RgbText(s.Pixel(5, 10)), RgbText(RGB(30, 31, 32)));
        EXPECT_EQ(RgbText(s.Pixel(6, 10)), RgbText(k.inner));
    }
    DibSurface off(60, 30);
    // With the first flag FALSE the marker loses its effect on the colour: "X*" is drawn in a grey
    // that none of the cases above has.
    CMultiControl::DrawButton("X*", &off.dc, 5, 5, 50, 20, FALSE, FALSE);
    EXPECT_EQ(RgbText(off.Pixel(6, 10)), RgbText(RGB(128, 133, 148)));
}

TEST(CMultiControlTest, FillGradientPaintsOnlyTheClippedColumns)
{
    DibSurface s(220, 20);
    s.dc.FillSolidRect(CRect(0, 0, 220, 20), RGB(1, 2, 3));
    // Cuts the 200-column gradient down to columns 50 to 99. The lower rows stay inside the clip,
    // so the reading at (60, 12) tests the gradient's own bottom edge at row 10 and not the
    // clipping.
    s.dc.IntersectClipRect(50, 0, 100, 20);
    const COLORREF a = RGB(200, 0, 0), b = RGB(0, 0, 200);
    CMultiControl::FillGradient(&s.dc, CRect(0, 0, 200, 10), a, b, TRUE);
    EXPECT_EQ(RgbText(s.Pixel(49, 5)), RgbText(RGB(1, 2, 3)));
    // The mix is counted from the gradient's left edge, not from the clip's. Column 50 has 0.75 as
    // its share and column 99 has 0.505; starting anew at the clip would give column 50 the pure
    // first colour.
    EXPECT_EQ(RgbText(s.Pixel(50, 5)), RgbText(CMultiControl::MixColors(a, b, 1 - 50.0 / 200)));
    EXPECT_EQ(RgbText(s.Pixel(99, 5)), RgbText(CMultiControl::MixColors(a, b, 1 - 99.0 / 200)));
    EXPECT_EQ(RgbText(s.Pixel(100, 5)), RgbText(RGB(1, 2, 3)));
    EXPECT_EQ(RgbText(s.Pixel(60, 12)), RgbText(RGB(1, 2, 3)));
}

TEST(CMultiControlTest, TypingThroughTheLoopShowsTheHighlightAndReports)
{
    McFixture f;
    // The large maximum keeps the six-digit number in range, so the limit on the length of the
    // text can be tested without the limit on the value getting in the way.
    f.control.SetItem(0, "Big", 10, 0, 1000000, kParamSlider, 0);
    f.Show(1);
    const RECT bar = f.Rect(0);
    f.Down(POINT{bar.right - 10, bar.top - 10});  // the value box
    f.Up(POINT{bar.right - 10, bar.top - 10});
    EXPECT_EQ(f.control.m_typedItem, 0);
    auto s = CaptureClient(f.control.m_hWnd);
    EXPECT_EQ(RgbText(s->Pixel(bar.right + 1, bar.top - 10)), RgbText(RGB(82, 87, 100)));

    // The text holds six characters, so the seventh digit is dropped. The value follows the text
    // at each key, yet the parent hears nothing until the typing ends.
    for (char key : {'1', '2', '3', '4', '5', '6', '7'})
        f.Key(key);
    EXPECT_STREQ(f.control.m_typedText, "123456");
    EXPECT_EQ(f.control.GetItemValue(0), 123456);
    EXPECT_TRUE(f.Codes().empty());
    // Escape brings back the value from before the typing and still reports an end, because the
    // parent may have to drop what it showed in between.
    f.Key(VK_ESCAPE);
    EXPECT_EQ(f.control.GetItemValue(0), 10);
    EXPECT_EQ(f.Codes(), std::vector<int>{8});

    f.Key(VK_RIGHT);  // any key on the active slider starts typing
    for (UINT key : {UINT('1'), UINT(VK_OEM_PERIOD), UINT('5'), UINT(VK_OEM_PERIOD), UINT('7')})
        f.Key(key);
    // A second point is accepted into the text, but the number ends before it: "1.5.7" counts as
    // 1.5.
    EXPECT_STREQ(f.control.m_typedText, "1.5.7");
    EXPECT_DOUBLE_EQ(f.control.GetItemValue(0), 1.5);
    f.Key(VK_RETURN);
    EXPECT_DOUBLE_EQ(f.control.GetItemValue(0), 1.5);
    EXPECT_EQ(f.Codes(), (std::vector<int>{8, 8}));
}

// By real keys: Ctrl+A selects the typed text (drawn highlighted; the next digit replaces it),
// and the focus leaving the control ends the typing as Enter does: the box shows the value
// again and the parent hears the end.
TEST(CMultiControlTest, CtrlASelectsTheTypedTextAndLeavingEndsTheTyping)
{
    McFixture f;
    f.control.SetItem(0, "Big", 10, 0, 100, kParamSlider, 0);
    f.Show(1);
    CWnd other;
    other.SubclassWindow(::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 60, 20,
                                           f.parent.m_hWnd, (HMENU)81, nullptr, nullptr));
    // The edit box lies over the bottom 20 rows of the control, far from the slider, and has to be
    // on top there for a real click to reach it.
    other.SetWindowPos(nullptr, 0, 580, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::BringWindowToTop(other.m_hWnd);
    const RECT bar = f.Rect(0);
    const POINT box{bar.right - 10, bar.top - 10};
    // Reads one pixel at the right end of the value box, beside the digits, so the result depends
    // on the box's background and not on the text in it.
    auto highlighted = [&] {
        auto s = CaptureClient(f.control.m_hWnd);
        return s->Pixel(bar.right + 1, bar.top - 10) == RGB(82, 87, 100);
    };
    f.Click(box);
    ASSERT_EQ(f.control.m_typedItem, 0);
    ASSERT_EQ(::GetFocus(), f.control.m_hWnd);

    // Real keys arrive some time after the call, so the test waits for the resulting text before
    // it checks anything. "1.1.40" uses all six characters and is worth 1.1.
    SendKeys({{'1', true}, {'1', false}, {VK_OEM_PERIOD, true}, {VK_OEM_PERIOD, false}, {'1', true}, {'1', false},
              {VK_OEM_PERIOD, true}, {VK_OEM_PERIOD, false}, {'4', true}, {'4', false}, {'0', true}, {'0', false}});
    ASSERT_TRUE(PumpFrameworkUntil([&] { return f.control.m_typedText == "1.1.40"; }, 3000))
        << f.control.m_typedText.GetString();
    EXPECT_DOUBLE_EQ(f.control.GetItemValue(0), 1.1);
    EXPECT_FALSE(highlighted());

    SendKeys({{VK_CONTROL, true}, {'A', true}, {'A', false}, {VK_CONTROL, false}});
    // The flag makes the next key replace the text. Ctrl+A itself leaves the text and the value
    // alone, as the next check shows.
    ASSERT_TRUE(PumpFrameworkUntil([&] { return f.control.m_replaceOnKey != 0; }, 3000));
    EXPECT_STREQ(f.control.m_typedText, "1.1.40");
    EXPECT_TRUE(highlighted());
    SendKeys({{'2', true}, {'2', false}});
    ASSERT_TRUE(PumpFrameworkUntil([&] { return f.control.m_typedText == "2"; }, 3000))
        << f.control.m_typedText.GetString();
    EXPECT_DOUBLE_EQ(f.control.GetItemValue(0), 2);
    EXPECT_TRUE(f.Codes().empty());

    RECT otherRect;
    ::GetWindowRect(other.m_hWnd, &otherRect);
    // A real click, so that the focus moves as it does for a user. Typing ended this way keeps the
    // 2 and reports once; the list was still empty before the click.
    SendLeftClick(POINT{(otherRect.left + otherRect.right) / 2, (otherRect.top + otherRect.bottom) / 2});
    ASSERT_TRUE(PumpFrameworkUntil([&] { return ::GetFocus() == other.m_hWnd; }, 3000));
    EXPECT_EQ(f.control.m_typedItem, -1);
    EXPECT_DOUBLE_EQ(f.control.GetItemValue(0), 2);
    EXPECT_EQ(f.Codes(), std::vector<int>{8});
    auto s = CaptureClient(f.control.m_hWnd);
    EXPECT_NE(s->Pixel(bar.right - 30, bar.top - 10), RGB(220, 220, 220));  // the box is drawn plain
    other.DestroyWindow();
}

// By real keys: Ctrl+A on the active slider when no typing is open (a second click on the box
// ended it) opens the box with its value highlighted, so that what the next digit replaces shows;
// with a check box active it opens nothing.
TEST(CMultiControlTest, CtrlAWithTheBoxClosedOpensItHighlighted)
{
    McFixture f;
    f.control.SetItem(0, "Big", 10, 0, 100, kParamSlider, 0);
    f.control.SetItem(1, "Tick", 0, 0, 1, kParamCheckBox, 0);
    f.Show(2);
    const RECT bar = f.Rect(0);
    const POINT box{bar.right - 10, bar.top - 10};
    auto highlighted = [&] {
        auto s = CaptureClient(f.control.m_hWnd);
        return s->Pixel(bar.right + 1, bar.top - 10) == RGB(82, 87, 100);
    };
    auto ctrlA = [&] {
        SendKeys({{VK_CONTROL, true}, {'A', true}, {'A', false}, {VK_CONTROL, false}});
        // The condition is never true, so the loop simply runs for 300 milliseconds. One use of
        // this helper expects Ctrl+A to do nothing, which leaves no change to wait for.
        PumpFrameworkUntil([] { return false; }, 300);
    };
    f.Click(box);
    SendKeys({{'4', true}, {'4', false}});
    ASSERT_TRUE(PumpFrameworkUntil([&] { return f.control.m_typedText == "4"; }, 3000));
    // The click keeps the 4 and leaves the slider active, which is the state the test is about: no
    // open box, but an item Ctrl+A can act on.
    f.Click(box);  // ends the typing
    ASSERT_EQ(f.control.m_typedItem, -1);
    ASSERT_EQ(f.control.GetActiveItem(), 0);
    EXPECT_FALSE(highlighted());

    ctrlA();
    EXPECT_EQ(f.control.m_typedItem, 0);
    EXPECT_TRUE(highlighted()) << "Ctrl+A selected the value without showing it";
    SendKeys({{'7', true}, {'7', false}});
    ASSERT_TRUE(PumpFrameworkUntil([&] { return f.control.m_typedText == "7"; }, 3000))
        << f.control.m_typedText.GetString();
    // Escape goes back to the value at the moment the box was opened again, 4, and not to the 10
    // the item started with.
    SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
    ASSERT_TRUE(PumpFrameworkUntil([&] { return f.control.m_typedItem < 0; }, 3000));
    EXPECT_DOUBLE_EQ(f.control.GetItemValue(0), 4);

    f.control.SetActiveItem(1);
    ctrlA();
    EXPECT_EQ(f.control.m_typedItem, -1);
    EXPECT_FALSE(highlighted());
}

TEST(CMultiControlTest, WheelAtTheMaximumHighlightsButSendsNothing)
{
    McFixture f;
    f.control.SetItem(0, "Full", 100, 0, 100, kParamSlider, 0);
    f.Show(1);
    const POINT at = McFixture::Centre(f.Rect(0));
    // A negative turn asks for more than the maximum. The item is still marked as the one under
    // the wheel, but its value cannot change.
    f.Wheel(-120, at);
    EXPECT_EQ(f.control.m_wheelItem, 0);
    EXPECT_EQ(f.control.GetItemValue(0), 100);
    auto s = CaptureClient(f.control.m_hWnd);
    // The frame's dark red channel is pulled up, green and blue stay.
    const COLORREF framed = s->Pixel(at.x, f.Rect(0).top - 1);
    // A light blend of full red over the frame's 28: (28 x 247 + 8 x 255) / 256 is 34 in whole
    // numbers.
    EXPECT_EQ(GetRValue(framed), (28 * 247 + 8 * 255) / 256);
    EXPECT_EQ(GetGValue(framed), 25);
    // No timer: the highlight stays and nothing arrives.
    PumpUntil([] { return false; }, 1500);
    EXPECT_EQ(f.control.m_wheelItem, 0);
    EXPECT_TRUE(f.Codes().empty());
}

TEST(CMultiControlTest, WheelGestureEndsElevenTicksAfterItsLastChange)
{
    McFixture f;
    // The extra number of a check box names the item it governs, counted from 1, so 2 means index
    // 1. Unchecked, the box disables that item.
    f.control.SetItem(0, "Master", 0, 0, 1, kParamCheckBox, 2);  // disables item 2
    f.control.SetItem(1, "Off", 50, 0, 100, kParamSlider, 0);
    f.Show(2);
    ASSERT_FALSE(f.control.IsItemInteractive(1));
    // Taken before the turn, so the measured time covers the whole gesture. The lower bound of one
    // second shows that the report waits for the wheel to rest; nothing is sent at the moment the
    // value changes.
    const DWORD start = ::GetTickCount();
    f.Wheel(120, McFixture::Centre(f.Rect(1)));
    EXPECT_EQ(f.control.GetItemValue(1), 49);  // a disabled slider still moves
    EXPECT_TRUE(f.Codes().empty());
    ASSERT_TRUE(PumpUntil([&f] { return !f.parent.Codes(WM_HSCROLL).empty(); }, 4000));
    const DWORD elapsed = ::GetTickCount() - start;
    EXPECT_GE(elapsed, 1000u);
    EXPECT_EQ(f.Codes(), std::vector<int>{8});
    EXPECT_EQ(f.control.m_wheelItem, -1);
}

TEST(CMultiControlTest, PointOpensAtReleaseAndClosesAfterADragInItsPad)
{
    McFixture f(300, 400);
    f.control.SetItem(0, "Light", 0.5, 0, 1, kParamPoint, 0.5);
    f.Show(1);
    // The press alone does not open the pad; the release changes the item's kind. Opening it
    // reports nothing because no value has changed yet.
    f.Click(McFixture::Centre(f.Rect(0)));
    EXPECT_EQ(f.control.GetItemKind(0), kParamPointPad);
    EXPECT_TRUE(f.Codes().empty());
    // Read again after the click, as the item has grown into a square. The old rectangle would put
    // the drag in the wrong place.
    const RECT pad = f.Rect(0);
    EXPECT_EQ(pad.right - pad.left, pad.bottom - pad.top);
    f.Down(POINT{pad.left + 10, pad.bottom - 10});
    f.Move(POINT{pad.left + 20, pad.bottom - 10});
    f.Up(POINT{pad.left + 20, pad.bottom - 10});
    EXPECT_EQ(f.control.GetItemKind(0), kParamPoint);
    EXPECT_DOUBLE_EQ(f.control.GetItemExtra(0), 1);
    // Inside the pad the press and the move each report 5 and the release reports 8. The release
    // also closes the pad.
    EXPECT_EQ(f.Codes(), (std::vector<int>{5, 5, 8}));
}

TEST(CMultiControlTest, SlidersDragByKindAndCheckBoxesRerunTheRules)
{
    McFixture f;
    // The drag spans 286 pixels for the whole range, so with a maximum of 286 one pixel is worth
    // exactly one unit.
    f.control.SetItem(0, "Plain", 0, 0, 286, kParamSlider, 0);
    f.control.SetItem(1, "Gamma", 1, 0, 10, kParamGammaSlider, 0);
    f.control.SetItem(2, "Square", 0, 0, 4, kParamQuadraticSlider, 0);
    f.control.SetItem(3, "Enable", 1, 0, 1, kParamCheckBox, 1 + 4);
    f.control.SetItem(4, "Dependent", 5, 0, 10, kParamSlider, 0);
    f.control.SetItem(5, "Log", 0, 0, 100, kParamLogSlider, 0);
    f.control.SetItem(6, "Hue", 0, 0, 360, kParamSlider, 20);
    f.Show(7);

    const int y0 = McFixture::Centre(f.Rect(0)).y;
    f.Down(POINT{10, y0});
    // A plain slider moves by the distance from the press, not to the pointer: from 10 to 110 adds
    // 100. The press alone reports nothing, hence just one 5 before the closing 8.
    f.Move(POINT{110, y0});
    EXPECT_EQ(f.control.GetItemValue(0), 100);
    f.Up(POINT{110, y0});
    EXPECT_EQ(f.Codes(), (std::vector<int>{5, 8}));
    EXPECT_EQ(f.parent.notes.back().Value(), 100);

    const int y1 = McFixture::Centre(f.Rect(1)).y;
    f.Down(POINT{0, y1});
    // This kind runs backwards: its value 1 sits at the middle position, 143, and dragging left by
    // 143 pixels reaches the maximum at position 0.
    f.Move(POINT{-143, y1});  // far left: position 0, value 10
    EXPECT_DOUBLE_EQ(f.control.GetItemValue(1), 10);
    f.Up(POINT{-143, y1});

    const int y2 = McFixture::Centre(f.Rect(2)).y;
    f.Down(POINT{0, y2});
    // 143 of 286 is one half, squared it is 0.25, and a quarter of the range 0 to 4 is 1.
    f.Move(POINT{143, y2});  // half way: a quarter of the range
    EXPECT_NEAR(f.control.GetItemValue(2), 1, 0.01);
    f.Up(POINT{143, y2});

    const int y5 = McFixture::Centre(f.Rect(5)).y;
    f.Down(POINT{0, y5});
    f.Move(POINT{143, y5});  // the middle position: (1 - 0.1) / 9.9 of the range
    // 0.9 / 9.9 is 1/11 of the range, about 9.09 out of 100. The tolerance leaves room for
    // rounding in the position.
    EXPECT_NEAR(f.control.GetItemValue(5), 100.0 / 11, 0.01);
    f.Up(POINT{143, y5});

    // The hue bar jumps to the pressed point.
    f.parent.notes.clear();
    f.Down(POINT{95, McFixture::Centre(f.Rect(6)).y});
    // 95 of 285 columns is a third of the circle, 120 degrees. Unlike the plain slider, this bar
    // reports at the press, since the press already sets a value.
    EXPECT_NEAR(f.control.GetItemValue(6), 95 * 360.0 / 285, 1e-9);
    EXPECT_EQ(f.Codes(), std::vector<int>{5});
    f.Up(POINT{95, McFixture::Centre(f.Rect(6)).y});

    EXPECT_TRUE(f.control.IsItemInteractive(4));
    // The box's extra number is 5, the fifth item, index 4. Unchecking it has to take effect at
    // once, without another call from the test.
    f.Click(POINT{5, f.Rect(3).top + 5});
    EXPECT_EQ(f.control.GetItemValue(3), 0);
    EXPECT_FALSE(f.control.IsItemInteractive(4));
}

TEST(CMultiControlTest, SpinArrowsAndRightClickSelection)
{
    McFixture f;
    // Set before the items are shown; the right click further down relies on it to offer the
    // selection button.
    f.control.m_rightClickMode = 1;
    f.control.SetItem(0, "a|b|c", 1, 0, 2, kParamChoiceList, 1);
    f.control.SetItem(1, "Pick", 10, 0, 100, kParamSlider, 0);
    f.Show(2);
    const RECT r = f.Rect(0);
    const POINT left{r.right - 40, r.top + 10}, right{r.right - 22, r.top + 10};
    // The first click goes from 1 to 0. The second finds the value at its minimum and changes
    // nothing, but it still reports the pair 5 and 8.
    f.Click(left);
    f.Click(left);
    EXPECT_EQ(f.control.GetItemValue(0), 0);
    // Split into press and release to see the state of the held arrow. With the two clicks after
    // it the value goes 1, 2 and stays at 2; five presses in all give the ten codes.
    f.Down(right);
    EXPECT_EQ(f.control.m_spinState, 2);
    f.Up(right);
    f.Click(right);
    f.Click(right);
    EXPECT_EQ(f.control.GetItemValue(0), 2);
    EXPECT_EQ(f.Codes(), (std::vector<int>{5, 8, 5, 8, 5, 8, 5, 8, 5, 8}));

    f.Send(WM_RBUTTONDOWN, MK_RBUTTON, McFixture::Centre(f.Rect(1)));
    EXPECT_EQ(f.control.m_rightClickItem, 1);
    // The bar gives up 20 of its 285 columns to make room for the selection button, whose place is
    // known only after the right click.
    EXPECT_EQ(f.Rect(1).right, 265);
    const RECT button = f.control.Layout().selectionButton;
    f.Click(McFixture::Centre(button));
    // Pressing the button makes the item the active one and takes the button away again.
    EXPECT_EQ(f.control.m_rightClickItem, -1);
    EXPECT_EQ(f.control.GetActiveItem(), 1);
}

// A texture folder with a few small images, removed at the end.
struct TextureFolder {
    std::filesystem::path dir;
    explicit TextureFolder(int files)
    {
        dir = testsupport::ProcessTempPath("mc-textures");
        // Files left by an earlier run, cached thumbnails among them, would change the file count
        // or what the rows draw.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (int i = 0; i < files; ++i) {
            CISImageEx image;
            image.Create(80, 60, 24);
            // Image i is a flat grey of 40 + 20 x i, so a single pixel of a thumbnail tells which
            // file a row shows: 100 means tex03. The fill goes by row bytes and so includes any
            // padding.
            std::fill(image.GetPixels(), image.GetPixels() + image.GetRowBytes() * 60, BYTE(40 + 20 * i));
            char name[32];
            std::snprintf(name, sizeof name, "tex%02d.bmp", i);
            image.SaveFile((dir / name).string().c_str(), kFileTypeBmp);
        }
    }
    ~TextureFolder()
    {
        // The form with an error code does not throw when a file cannot be removed, which matters
        // in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TEST(CMultiControlTest, FileListRowsReportAtOnceAndAtReleaseScrollingReportsNothing)
{
    TextureFolder folder(6);
    McFixture f;
    f.control.m_textureFolder = folder.dir.string().c_str();
    // The extra number is the count of visible rows: 3 of the 6 files show at a time.
    f.control.SetItem(0, "", 0, 0, 0, kParamFileList, 3);
    f.Show(1);
    ASSERT_EQ(f.control.m_fileList.size(), 6u);
    const RECT r = f.Rect(0);
    // Rows are 40 pixels high, so 45 pixels down is in the second row, index 1. The press selects
    // it and reports, and the release reports again.
    f.Down(POINT{60, r.top + 45});
    EXPECT_EQ(f.control.GetItemValue(0), 1);
    EXPECT_EQ(f.Codes(), std::vector<int>{8});
    f.Up(POINT{60, r.top + 45});
    EXPECT_EQ(f.Codes(), (std::vector<int>{8, 8}));
    EXPECT_TRUE(std::string(f.control.GetItemLabel(0)).find("tex01.bmp") != std::string::npos);

    // The strip at the right edge scrolls. The drag ends with file 3 on top, the furthest possible
    // start with six files and three rows, and the code list stays as it was.
    f.Down(POINT{r.right - 4, r.top + 115});
    f.Move(POINT{r.right - 4, r.top + 100});
    f.Up(POINT{r.right - 4, r.top + 100});
    EXPECT_EQ(f.control.m_firstVisibleFile, 3);
    EXPECT_EQ(f.Codes(), (std::vector<int>{8, 8}));

    // The rows drew their thumbnails from cache files beside the images.
    EXPECT_TRUE(std::filesystem::exists(folder.dir / "tex03.bmp.tmb"));
    auto s = f.Paint();
    EXPECT_EQ(RgbText(s->Pixel(5, r.top + 5)), RgbText(RGB(100, 100, 100)));  // tex03 is grey 100
}

TEST(CMultiControlTest, EightBitThumbnailDrawsDimmed)
{
    CISImageEx grey;
    ASSERT_EQ(grey.Create(10, 10, 8), kImageOk);
    grey.SetGreyPalette();
    std::fill(grey.GetPixels(), grey.GetPixels() + 100, BYTE(60));
    DibSurface s(20, 20);
    CMultiControl::DrawDimmedImage(&s.dc, POINT{2, 2}, grey);
    // Dimming is an even mix with the background colour: grey 60 becomes (96, 98, 105), with
    // halves cut off. The surface point (5, 5) is point (3, 3) of the image, which was drawn at
    // (2, 2).
    EXPECT_EQ(RgbText(s.Pixel(5, 5)), RgbText(RGB((60 + 132) / 2, (60 + 137) / 2, (60 + 150) / 2)));
}

TEST(CMultiControlTest, ForwardMouseWheelRefusesHiddenOrDisabledControls)
{
    McFixture f;
    f.control.SetItem(0, "Wheel", 50, 0, 100, kParamSlider, 0);
    f.Show(1);
    POINT screen = McFixture::Centre(f.Rect(0));
    ::ClientToScreen(f.control.m_hWnd, &screen);
    // The call takes a screen point and returns 1 when the control used the turn. A refusal
    // returns 0 and must leave the value alone, so the 49 from this first call is checked again
    // after the refusals.
    EXPECT_EQ(f.control.ForwardMouseWheel(0, 120, screen), 1);
    EXPECT_EQ(f.control.GetItemValue(0), 49);
    EXPECT_EQ(f.control.ForwardMouseWheel(0, 120, POINT{screen.x + 1000, screen.y}), 0);
    f.control.EnableWindow(FALSE);
    EXPECT_EQ(f.control.ForwardMouseWheel(0, 120, screen), 0);
    f.control.EnableWindow(TRUE);
    f.control.ShowWindow(SW_HIDE);
    EXPECT_EQ(f.control.ForwardMouseWheel(0, 120, screen), 0);
    EXPECT_EQ(f.control.GetItemValue(0), 49);
    // Without a window there is no rectangle to test the point against; the call still has to
    // return 0.
    CMultiControl unmade;
    EXPECT_EQ(unmade.ForwardMouseWheel(0, 120, screen), 0);
}

TEST(CMultiControlTest, BrowseButtonsAskTheFileDialog)
{
    TextureFolder folder(2);
    const std::string textures = folder.dir.string();
    McFixture f;
    f.control.m_textureFolder = textures.c_str();
    f.control.SetItem(0, "C:\\old\\a.png", 0, 0, 1, kParamFileChooser, 0);
    // The extra number 10 makes this chooser ask for a program instead of an image, which changes
    // the filter and leaves the texture folder out of it.
    f.control.SetItem(1, "C:\\tools\\old.exe", 0, 0, 1, kParamFileChooser, 10);
    f.control.SetItem(2, "", 0, 0, 0, kParamFileList, 2);
    f.Show(3);
    // The image chosen first lies in another folder with a stale cache file beside it (no
    // thumbnail folder is set, so the cache is named after the image).
    const std::filesystem::path other = folder.dir / "other";
    std::filesystem::create_directories(other);
    const std::string picked = (other / "pick.png").string();
    // Both files are empty: the scripted dialog only hands back the name, and the test looks at
    // whether the cache file is gone afterwards.
    for (const std::string& name : {picked, picked + ".tmb"}) {
        std::FILE* file = std::fopen(name.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    const std::string listed = (folder.dir / "tex01.bmp").string();

    // The answers are used up in this order, one for a click on a browse button, so the clicks
    // below must keep the same order. The script also records what the control asked for.
    FileDialogScript script({FileDialogAnswer::Cancel(), FileDialogAnswer::Ok(picked.c_str()),
                             FileDialogAnswer::Ok("D:\\bin\\tool.exe"), FileDialogAnswer::Ok(listed.c_str())});
    const RECT image = f.Rect(0);
    f.Click(POINT{image.right - 5, image.top + 5});  // cancelled: nothing changes
    EXPECT_STREQ(f.control.GetItemLabel(0), "C:\\old\\a.png");
    EXPECT_EQ(f.control.GetItemValue(0), 0);
    f.Click(POINT{image.right - 5, image.top + 5});
    EXPECT_STREQ(f.control.GetItemLabel(0), picked.c_str());
    EXPECT_EQ(f.control.GetItemValue(0), 1);
    // Choosing an image moves the texture folder to where it lies. The request checked below still
    // carries the earlier folder, since the dialog was opened before the change.
    EXPECT_STREQ(f.control.m_textureFolder, other.string().c_str());
    // The old thumbnail is deleted along with the choice, so it cannot be shown for the newly
    // picked image.
    EXPECT_FALSE(std::filesystem::exists(picked + ".tmb"));
    ASSERT_EQ(script.requests.size(), 2u);
    const FileDialogRequest& r = script.requests[1];
    EXPECT_TRUE(r.open);
    EXPECT_STREQ(r.title, "Load image file");
    EXPECT_STREQ(r.initialFolder, textures.c_str());
    EXPECT_STREQ(r.fileName, "*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd");
    EXPECT_TRUE(r.flags & OFN_FILEMUSTEXIST);
    const std::string filter = r.filter.GetString();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the filter's beginning.
    EXPECT_EQ(filter.rfind("All Supported Image Files|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD|", 0), 0u);
    for (const char* pair : {"ZSoft PCX Files (*.PCX)|*.PCX|", "Targa TGA Files (*.TGA)|*.TGA|",
                             "Adobe Photoshop (*.PSD)|*.PSD|", "Kodak PhotoCD (*.PCD)|*.PCD|"})
        EXPECT_NE(filter.find("|" + std::string(23, '\t') + "  " + pair), std::string::npos) << pair;
    const std::string last = "All files (*.*)|*.*||";
    ASSERT_GE(filter.size(), last.size());
    EXPECT_EQ(filter.substr(filter.size() - last.size()), last);

    // Put back so that the two choices still to come can show that they leave the folder alone.
    f.control.m_textureFolder = textures.c_str();
    const RECT program = f.Rect(1);
    f.Click(POINT{program.right - 5, program.top + 5});
    ASSERT_EQ(script.requests.size(), 3u);
    EXPECT_STREQ(script.requests[2].filter, "Application|*.exe||");
    EXPECT_STREQ(script.requests[2].fileName, "*.exe");
    EXPECT_TRUE(script.requests[2].initialFolder.IsEmpty());
    EXPECT_STREQ(f.control.GetItemLabel(1), "D:\\bin\\tool.exe");
    EXPECT_EQ(f.control.GetItemValue(1), 1);
    EXPECT_STREQ(f.control.m_textureFolder, textures.c_str());  // programs leave the folder

    const RECT list = f.Rect(2);
    f.Click(POINT{list.right - 5, list.bottom - 5});  // the list's "..." button
    EXPECT_STREQ(f.control.GetItemLabel(2), listed.c_str());
    // A file chosen through the dialog is no row of the list, so the value is -1 and the label
    // alone names the file, even though tex01.bmp lies in the listed folder.
    EXPECT_EQ(f.control.GetItemValue(2), -1);
    EXPECT_STREQ(f.control.m_textureFolder, textures.c_str());  // mode 100 keeps the folder
    // Four clicks, the cancelled one among them, and four codes in total.
    EXPECT_EQ(f.Codes(), (std::vector<int>{8, 8, 8, 8}));
}

HWND ChildOfClass(HWND parent, const char* cls)
{
    // Editors may appear a little after the click, so this looks again while pumping, for up to
    // two seconds. It finds direct children only and returns null when none of the class turned
    // up.
    HWND found = nullptr;
    PumpUntil([&] { return (found = ::FindWindowExA(parent, nullptr, cls, nullptr)) != nullptr; }, 2000);
    return found;
}

// A key through the framework's step, as the loop would deliver it to the focused editor.
void EditorKey(HWND target, UINT vk)
{
    // Built by hand and given straight to the framework's step, so the control's key handling sees
    // it before the editor does. The pumping afterwards carries out what the key set off, such as
    // the end of the editor.
    MSG down{target, WM_KEYDOWN, vk, 1, static_cast<DWORD>(::GetMessageTime()), {}};
    FwDispatchStep(&down);
    PumpFramework();
}

TEST(CMultiControlTest, TextAndIntegerEditorsStoreTheirResults)
{
    McFixture f;
    f.control.SetItem(0, "Title", 0, 0, 1, kParamTextField, 0);
    f.control.SetItem(1, "Count", 3, 2, 50, kParamIntegerField, 0);
    f.control.SetItem(2, "Some words", 0, 0, 0, kParamTextBox, 0);
    f.Show(3);
    struct Case {
        int item;
        const char* typed;
        UINT key;
        const char* label;
        double value;
        std::vector<int> codes;
    };
    // The cases run in this order on one control, so labels, values and codes carry over:
    // "Dropped" must leave "Renamed" from the case before, and 99 is held to the maximum of 50,
    // which the cancelled 30 then leaves in place.
    const Case cases[] = {
        {0, "Renamed", VK_RETURN, "Renamed", 0, {8}},
        {0, "Dropped", VK_ESCAPE, "Renamed", 0, {8}},
        {1, "42", VK_RETURN, "Count", 42, {8, 8}},
        {1, "99", VK_RETURN, "Count", 50, {8, 8, 8}},
        {1, "30", VK_ESCAPE, "Count", 50, {8, 8, 8}},
        {2, "Other words", VK_RETURN, "Other words", 0, {8, 8, 8, 8}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        f.Click(POINT{150, f.Rect(k.item).top + 5});
        HWND edit = ChildOfClass(f.control.m_hWnd, "EDIT");
        ASSERT_NE(edit, nullptr);
        ::SetWindowTextA(edit, k.typed);
        EditorKey(edit, k.key);
        // The editor's window can outlive the key for a moment; the results are read once it is
        // gone.
        PumpUntil([&] { return !::IsWindow(edit); }, 2000);
        EXPECT_STREQ(f.control.GetItemLabel(k.item), k.label);
        EXPECT_EQ(f.control.GetItemValue(k.item), k.value);
        EXPECT_EQ(f.Codes(), k.codes);
    }
}

// The control in a pane inside a frame with shortcut keys, as in the program's step panes.
struct PaneControlFixture : panekeys::PaneKeysFixture {
    CMultiControl control;
    PaneControlFixture()
    {
        control.SetItemCount(0);
        EXPECT_TRUE(control.Create(CRect(0, 0, 300, 400), &pane));
    }
    void Show(int count)
    {
        control.SetItemCount(count);
        control.RedrawNow();
        // Empties the log, so that a test starts with nothing left over from the set-up.
        Take();
    }
    void Click(POINT p)
    {
        ::PostMessageA(control.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        ::PostMessageA(control.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        Pump();
    }
    // A click on the slider's value box, then the digits typed.
    void TypeInValueBox(int item, const char* digits)
    {
        const RECT bar = control.Item(item).rect;
        Click(POINT{bar.right - 10, bar.top - 10});
        // An empty string is allowed: the box is then open with nothing typed, a case some tests
        // need.
        for (const char* d = digits; *d; ++d)
            Press(control.m_hWnd, UINT(*d));
    }
};

// A shortcut of the frame pressed while a number is typed takes the number as Enter would, and
// the pane hears of it before the command runs (a save must find it); Ctrl+Z still takes the
// typing back, and "-", a shortcut too, is typed. Once the typing ended the slider stays active,
// and a shortcut starts no new typing.
TEST(CMultiControlTest, AShortcutWhileTypingTakesTheNumberThenRuns)
{
    {
        // The block closes this fixture's windows before the second one is made, so the two never
        // compete for the focus.
        PaneControlFixture f;
        f.control.SetItem(0, "Brightness", 10, -100, 100, kParamSlider, 0);
        f.Show(1);
        f.TypeInValueBox(0, "21");
        ASSERT_EQ(f.control.m_typedItem, 0);
        EXPECT_EQ(f.control.GetItemValue(0), 21);
        EXPECT_TRUE(f.Take().empty());

        f.Press(f.control.m_hWnd, 'S', true);
        EXPECT_EQ(f.control.m_typedItem, -1) << "the typing goes on";
        EXPECT_EQ(f.control.GetItemValue(0), 21);
        // The order matters as much as the content: the notification has to stand before the
        // command.
        EXPECT_EQ(f.Take(), (std::vector<std::string>{"notify 8", "command 57603"}));

        f.Press(f.control.m_hWnd, 'S', true);
        EXPECT_EQ(f.control.m_typedItem, -1) << "the shortcut started typing";
        EXPECT_EQ(f.Take(), std::vector<std::string>{"command 57603"});
    }

    PaneControlFixture f;
    f.control.SetItem(0, "Brightness", 10, -100, 100, kParamSlider, 0);
    f.Show(1);
    f.TypeInValueBox(0, "21");
    // The value returns to 10 but the box stays open, so the keys that follow go on with the same
    // typing and start a new text.
    f.Press(f.control.m_hWnd, 'Z', true);
    EXPECT_EQ(f.control.m_typedItem, 0);
    EXPECT_EQ(f.control.GetItemValue(0), 10);
    f.Press(f.control.m_hWnd, VK_OEM_MINUS);
    f.Press(f.control.m_hWnd, '5');
    EXPECT_STREQ(f.control.m_typedText, "-5");
    EXPECT_EQ(f.control.GetItemValue(0), -5);
    EXPECT_TRUE(f.Take().empty()) << "a key reached the pane or the frame";
}

// A typed number lasts to Enter, Escape or a click: Tab is used up on the way, with the focus,
// the typed text and the value where they were, and nothing reaching the pane or the frame.
TEST(CMultiControlTest, TabWhileTypingIsUsedUp)
{
    PaneControlFixture f;
    f.control.SetItem(0, "Brightness", 10, -100, 100, kParamSlider, 0);
    f.Show(1);
    // Gives Tab somewhere to go. Without a second control the focus would stay put anyway and the
    // test would prove nothing.
    HWND next = f.AddControl("BUTTON", BS_PUSHBUTTON, 1500);
    ASSERT_NE(next, nullptr);
    f.TypeInValueBox(0, "21");
    ASSERT_EQ(f.control.m_typedItem, 0);
    ASSERT_EQ(::GetFocus(), f.control.m_hWnd);
    f.Take();
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift+Tab" : "Tab");
        // The key state is set for this one press and cleared right after, so the later keys are
        // not read with Shift.
        panekeys::SetKeyState(VK_SHIFT, shift);
        f.Press(f.control.m_hWnd, VK_TAB);
        panekeys::SetKeyState(VK_SHIFT, false);
        EXPECT_EQ(f.control.m_typedItem, 0) << "Tab ended the typing";
        EXPECT_STREQ(f.control.m_typedText, "21");
        EXPECT_EQ(f.control.GetItemValue(0), 21);
        EXPECT_EQ(::GetFocus(), f.control.m_hWnd) << "Tab moved the focus";
        EXPECT_TRUE(f.Take().empty()) << "Tab reached the pane or the frame";
    }
    // The digit joins the text instead of replacing it, so the typing was not started afresh. 215
    // is then held to the maximum of 100.
    f.Press(f.control.m_hWnd, '5');
    EXPECT_STREQ(f.control.m_typedText, "215");
    f.Press(f.control.m_hWnd, VK_RETURN);
    EXPECT_EQ(f.control.m_typedItem, -1);
    EXPECT_EQ(f.control.GetItemValue(0), 100);
    EXPECT_EQ(f.Take(), std::vector<std::string>{"notify 8"});
}

// The keypad's digits type a number, though keypad 0 is also the frame's Zoom Fit: into the
// value box, and as the first key on the active slider. With the focus elsewhere in the pane
// keypad 0 zooms.
TEST(CMultiControlTest, KeypadDigitsTypeInTheControlAndZoomElsewhere)
{
    PaneControlFixture f;
    f.control.SetItem(0, "Brightness", 10, -100, 100, kParamSlider, 0);
    f.Show(1);
    const RECT bar = f.control.Item(0).rect;
    f.Click(POINT{bar.right - 10, bar.top - 10});
    for (UINT key : {UINT(VK_NUMPAD1), UINT(VK_NUMPAD7)})
        f.Press(f.control.m_hWnd, key);
    EXPECT_EQ(f.control.m_typedItem, 0);
    EXPECT_EQ(f.control.GetItemValue(0), 17);
    EXPECT_TRUE(f.Take().empty()) << "a keypad key reached the pane or the frame";
    // Enter closes the box but leaves the slider active, which the next part needs: there the
    // first keypad key has to open the typing by itself.
    f.Press(f.control.m_hWnd, VK_RETURN);
    EXPECT_EQ(f.Take(), std::vector<std::string>{"notify 8"});

    // Not typing, the slider active: keypad 0 starts the typing with its digit.
    for (UINT key : {UINT(VK_NUMPAD0), UINT(VK_DECIMAL), UINT(VK_NUMPAD5)})
        f.Press(f.control.m_hWnd, key);
    EXPECT_EQ(f.control.m_typedItem, 0);
    EXPECT_STREQ(f.control.m_typedText, "0.5");
    EXPECT_DOUBLE_EQ(f.control.GetItemValue(0), 0.5);
    EXPECT_TRUE(f.Take().empty());
    f.Press(f.control.m_hWnd, VK_RETURN);
    f.Take();

    HWND other = f.AddControl("BUTTON", BS_PUSHBUTTON, 1500);
    ASSERT_NE(other, nullptr);
    ::SetFocus(other);
    f.Press(other, VK_NUMPAD0);
    // The same key now reaches the frame as a command, and the slider keeps its 0.5.
    EXPECT_EQ(f.Take(), std::vector<std::string>{"command 32810"});
    EXPECT_DOUBLE_EQ(f.control.GetItemValue(0), 0.5);
}

// An open text field is an edit box: it keeps Ctrl+Z, and the frame's other chords pass it.
TEST(CMultiControlTest, AnOpenTextFieldKeepsCtrlZ)
{
    PaneControlFixture f;
    f.control.SetItem(0, "Title", 0, 0, 1, kParamTextField, 0);
    f.Show(1);
    f.Click(POINT{150, f.control.Item(0).rect.top + 5});
    HWND edit = ChildOfClass(f.control.m_hWnd, "EDIT");
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(::GetFocus(), edit);
    f.Take();
    f.Press(edit, 'Z', true);
    EXPECT_TRUE(f.Take().empty()) << "Ctrl+Z left the field";
    f.Press(edit, 'S', true);
    // Only the command is logged: the field's text was not changed, so the pane gets no
    // notification before it.
    EXPECT_EQ(f.Take(), std::vector<std::string>{"command 57603"});
}

// A frame key pressed in an open editor ends the editor as Enter would, and the pane hears of
// its result before the command runs: a save finds the typed text, an undo the chosen entry
// already applied. An editor left as it was tells the pane nothing.
TEST(CMultiControlTest, AFrameKeyInAnOpenEditorAppliesItsValueFirst)
{
    // One row is one kind of editor with what is done in it, the key pressed with Ctrl, and the
    // log, label and value expected afterwards. All start from the label "a|b|c" and the value 2,
    // so an unchanged row must end with just these.
    struct Case {
        const char* name;
        int kind;
        const char* editorClass;
        std::function<void(HWND)> edit;
        UINT key;
        std::vector<std::string> log;
        const char* label;
        double value;
    } cases[] = {
        {"text field, Ctrl+S", kParamTextField, "EDIT", [](HWND e) { ::SetWindowTextA(e, "Typed"); }, 'S',
         {"notify 8", "command 57603"}, "Typed", 2},
        {"text field unchanged, Ctrl+S", kParamTextField, "EDIT", [](HWND) {}, 'S', {"command 57603"},
         "a|b|c", 2},
        {"integer field, Ctrl+S", kParamIntegerField, "EDIT", [](HWND e) { ::SetWindowTextA(e, "42"); }, 'S',
         {"notify 8", "command 57603"}, "a|b|c", 42},
        {"choice list, Ctrl+Z", kParamChoiceList, "COMBOBOX",
         [](HWND c) { ::SendMessageA(c, CB_SETCURSEL, 0, 0); }, 'Z', {"notify 8", "command 57643"}, "a|b|c", 0},
        {"choice list unchanged, Ctrl+S", kParamChoiceList, "COMBOBOX", [](HWND) {}, 'S', {"command 57603"},
         "a|b|c", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaneControlFixture f;
        f.control.SetItem(0, "a|b|c", 2, 0, 100, c.kind, 0);
        f.Show(1);
        f.Click(POINT{150, f.control.Item(0).rect.top + 5});
        HWND editor = ChildOfClass(f.control.m_hWnd, c.editorClass);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(::GetFocus(), editor);
        c.edit(editor);
        // Drops what opening and filling the editor may have logged; what follows belongs to the
        // key alone.
        f.Take();
        f.Press(editor, c.key, true);
        EXPECT_EQ(f.Take(), c.log);
        EXPECT_STREQ(f.control.GetItemLabel(0), c.label);
        EXPECT_EQ(f.control.GetItemValue(0), c.value);
        EXPECT_FALSE(::IsWindow(editor)) << "the editor stays open";
        // The focus returns to the control, so further keys go to the items and not to a window
        // that no longer exists.
        EXPECT_EQ(::GetFocus(), f.control.m_hWnd);
    }
}

// A number being typed into a slider's box ends before anything else acts on the value: a wheel
// notch ends it, the pane hearing of the number before the notch moves on from it, so the box
// never shows one value while another is applied; a frame command without a key of its own (the
// step bar, a menu) ends it before it runs. Left unchanged, the number tells the pane nothing.
TEST(CMultiControlTest, ATypedNumberEndsBeforeAWheelNotchOrAFrameCommand)
{
    constexpr WORD kStepBar = 1124;
    struct Case {
        const char* name;
        const char* digits;
        bool wheel;
        std::vector<std::string> log;
        double value;
        const char* shown;
    } cases[] = {
        {"wheel notch", "21", true, {"notify 8"}, 20.76, "20.76"},
        {"wheel notch, nothing typed", "", true, {}, 17.76, "17.76"},
        {"step bar", "21", false, {"notify 8", "command 1124"}, 21, "21.00"},
        {"step bar, nothing typed", "", false, {"command 1124"}, 18, "18.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaneControlFixture f;
        f.control.SetItem(0, "Brightness", 18, 6, 30, kParamSlider, 0);
        f.Show(1);
        f.TypeInValueBox(0, c.digits);
        ASSERT_EQ(f.control.m_typedItem, 0);
        ASSERT_TRUE(f.Take().empty());
        if (c.wheel) {
            const RECT bar = f.control.Item(0).rect;
            POINT at{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
            ::ClientToScreen(f.control.m_hWnd, &at);
            ::PostMessageA(f.control.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
                           MAKELPARAM(at.x, at.y));
        } else {
            ::PostMessageA(f.frame->m_hWnd, WM_COMMAND, kStepBar, 0);
        }
        // In the wheel rows this is the report of the typed number only. The notch reports later,
        // when the wheel has rested, and with nothing typed the log is still empty here.
        EXPECT_EQ(f.Take(), c.log);
        EXPECT_EQ(f.control.m_typedItem, -1) << "the box stays open";
        EXPECT_NEAR(f.control.GetItemValue(0), c.value, 1e-9);
        EXPECT_STREQ(f.control.FormatItemValue(0), c.shown);
        if (!c.wheel)
            continue;
        // The notch's own end follows: the value applied then is the one the row shows.
        std::vector<std::string> after;
        // Take empties the log, so its result is kept in the same step that tests it; a second
        // call after the wait would find nothing.
        EXPECT_TRUE(PumpUntil([&] {
            after = f.Take();
            return !after.empty();
        }, 5000));
        EXPECT_EQ(after, std::vector<std::string>{"notify 8"});
        EXPECT_NEAR(f.control.GetItemValue(0), c.value, 1e-9);
        EXPECT_STREQ(f.control.FormatItemValue(0), c.shown);
    }
}

// An editor still open when the panel's items are set again (an undo fills it with another
// layer's parameters) ends into none of the new items and reports nothing.
TEST(CMultiControlTest, AnEditorOpenWhileTheItemsAreSetAgainLeavesThemAlone)
{
    struct Case {
        const char* name;
        int kind;
        const char* editorClass;
        std::function<void(HWND)> edit;
    } cases[] = {
        {"text field", kParamTextField, "EDIT", [](HWND e) { ::SetWindowTextA(e, "Typed"); }},
        {"choice list", kParamChoiceList, "COMBOBOX", [](HWND c) { ::SendMessageA(c, CB_SETCURSEL, 1, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        McFixture f;
        f.control.SetItem(0, "a|b|c", 2, 0, 100, c.kind, 0);
        f.Show(1);
        f.Click(POINT{150, f.Rect(0).top + 5});
        HWND editor = ChildOfClass(f.control.m_hWnd, c.editorClass);
        ASSERT_NE(editor, nullptr);
        c.edit(editor);
        // Replaces the items while the editor is still open. The new value 40 and the new labels
        // differ from what the editor holds, so a late result written into either item would be
        // seen.
        f.control.SetItem(0, "Other", 40, 0, 100, kParamTextField, 0);
        f.control.SetItem(1, "Title", 0, 0, 1, kParamTextField, 0);
        f.control.SetItemCount(2);
        ::SetFocus(f.parent.m_hWnd);
        // Moving the focus to the parent makes the editor end by itself. The wait covers an end
        // that comes a little later.
        PumpUntil([&] { return !::IsWindow(editor); }, 2000);
        EXPECT_FALSE(::IsWindow(editor));
        EXPECT_EQ(f.control.GetItemValue(0), 40);
        EXPECT_STREQ(f.control.GetItemLabel(0), "Other");
        EXPECT_STREQ(f.control.GetItemLabel(1), "Title");
        EXPECT_TRUE(f.Codes().empty());
    }
}

TEST(CMultiControlTest, ChoiceAndFontListsThroughTheInPlaceCombo)
{
    McFixture f;
    f.control.SetItem(0, "one|two|three", 0, 0, 2, kParamChoiceList, 0);
    f.control.SetItem(1, "Default", 0, 0, 1000, kParamFontChoice, 0);
    f.Show(2);

    f.Click(POINT{50, f.Rect(0).top + 5});
    HWND combo = ChildOfClass(f.control.m_hWnd, "COMBOBOX");
    ASSERT_NE(combo, nullptr);
    // The label is split at the bars, so "one|two|three" gives three entries, and the value is the
    // index of the chosen one.
    EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    ::SendMessageA(combo, CB_SETCURSEL, 2, 0);
    EditorKey(combo, VK_RETURN);
    PumpUntil([&] { return !::IsWindow(combo); }, 2000);
    EXPECT_EQ(f.control.GetItemValue(0), 2);
    EXPECT_EQ(f.Codes(), std::vector<int>{8});

    f.Click(POINT{50, f.Rect(1).top + 5});
    combo = ChildOfClass(f.control.m_hWnd, "COMBOBOX");
    ASSERT_NE(combo, nullptr);
    const std::vector<CString>& fonts = f.control.m_fontList;
    // "Default" and at least one installed face are needed, since the test goes on to pick entry
    // 1.
    ASSERT_GE(fonts.size(), 2u);
    EXPECT_STREQ(fonts[0], "Default");
    // Windows lists the vertical variant of a font under the same name with a leading @; these are
    // kept out of the list.
    for (const CString& face : fonts)
        EXPECT_LT(face.Find('@'), 0) << face.GetString();
    ::SendMessageA(combo, CB_SETCURSEL, 1, 0);
    EditorKey(combo, VK_RETURN);
    PumpUntil([&] { return !::IsWindow(combo); }, 2000);
    EXPECT_EQ(f.control.GetItemValue(1), 1);
    // A font choice stores two things, the index as the value and the face name as the label,
    // whereas the plain list keeps its label.
    EXPECT_STREQ(f.control.GetItemLabel(1), fonts[1]);
    EXPECT_EQ(f.Codes(), (std::vector<int>{8, 8}));

    // Esc closes the list without a change or a report.
    f.Click(POINT{50, f.Rect(0).top + 5});
    combo = ChildOfClass(f.control.m_hWnd, "COMBOBOX");
    ASSERT_NE(combo, nullptr);
    ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
    EditorKey(combo, VK_ESCAPE);
    PumpUntil([&] { return !::IsWindow(combo); }, 2000);
    EXPECT_EQ(f.control.GetItemValue(0), 2);
    EXPECT_EQ(f.Codes(), (std::vector<int>{8, 8}));
}

TEST(CMultiControlTest, ColourPopupPickBecomesTheValue)
{
    McFixture f;
    // The extra number holds the default colour the popup offers, here different from the current
    // one. The second item has both the same, to test a choice that changes nothing.
    f.control.SetItem(0, "Tint", RGB(10, 20, 30), 0, 0xFFFFFF, kParamColor, RGB(200, 100, 50));
    f.control.SetItem(1, "Same", RGB(5, 5, 5), 0, 0xFFFFFF, kParamColor, RGB(5, 5, 5));
    f.Show(2);
    struct Case {
        int item;
        std::vector<UINT> keys;
        COLORREF value;
        std::vector<int> codes;
    };
    // The codes add up over the cases: the single 8 in the last row is the one from the row
    // before, so picking the current colour added no report.
    const Case cases[] = {
        {0, {VK_ESCAPE}, RGB(10, 20, 30), {}},
        {0, {VK_DOWN, VK_RETURN}, RGB(200, 100, 50), {8}},  // the default colour
        {1, {VK_DOWN, VK_RETURN}, RGB(5, 5, 5), {8}},       // the current colour: nothing
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        const RECT r = f.Rect(k.item);
        f.Click(POINT{r.right - 30, r.top + 7});
        HWND popup = nullptr;
        // The popup takes the mouse capture, which is how it is found. The control may hold the
        // capture itself during the click, so its own window does not count.
        ASSERT_TRUE(PumpUntil([&] { return (popup = ::GetCapture()) != nullptr && popup != f.control.m_hWnd; }, 2000));
        for (UINT key : k.keys) {
            ::PostMessageA(popup, WM_KEYDOWN, key, 1);
            PumpFramework();
        }
        PumpUntil([&] { return !::IsWindow(popup); }, 2000);
        // Item values are doubles, and a colour is kept as its number, which a double holds
        // exactly.
        EXPECT_EQ(f.control.GetItemValue(k.item), (double)k.value);
        EXPECT_EQ(f.Codes(), k.codes);
    }
}

// A long list of every kind paints down to the file list at its end, whose rows show the
// folder's thumbnails (bench/ParamPaintTiming_win.cpp times the same list).
TEST(CMultiControlTest, LongMixedListPaintsDownToTheFileList)
{
    TextureFolder folder(8);
    // Tall enough for all 29 items. The parent stops at 1000, so the lower items have no place on
    // the screen and the check reads an off-screen paint.
    McFixture f(300, 2300);
    CMultiControl& c = f.control;
    c.m_textureFolder = folder.dir.string().c_str();
    const int kinds[] = {kParamSlider, kParamCheckBox, kParamCaption, kParamOptionList, kParamColor,
                         kParamChoiceList, kParamSpherePad, kParamColorPad, kParamPoint, kParamNote,
                         kParamTextField, kParamIntegerField, kParamButtonRow, kParamLogSlider};
    // Goes through the 14 kinds twice. The first slider is given the extra number 40 and the
    // second 20, so both hue bars are painted; option lists get a maximum of 2 to match their
    // three entries.
    for (int i = 0; i < 28; ++i) {
        const int kind = kinds[i % 14];
        const double extra = kind == kParamSlider ? (i < 14 ? 40 : 20) : 0;
        c.SetItem(i, kind == kParamOptionList ? "a|b|c" : "Item|two", 0.5, 0, kind == kParamOptionList ? 2 : 1, kind, extra);
    }
    c.SetItem(28, "", 0, 0, 0, kParamFileList, 4);
    f.Show(29);
    EXPECT_EQ(c.m_fileList.size(), 8u);
    const RECT list = f.Rect(28);
    // If the list ended below the surface, the readings further down would miss its rows, so the
    // test stops here.
    ASSERT_LE(list.bottom, 2300);
    auto s = f.Paint();
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const BYTE grey = BYTE(40 + 20 * row);  // tex0<row> is this grey
        // Rows are 40 pixels apart and the list starts at the first file, so the four rows show
        // the greys 40, 60, 80 and 100.
        EXPECT_EQ(RgbText(s->Pixel(5, list.top + 5 + 40 * row)), RgbText(RGB(grey, grey, grey)));
    }
}

}  // namespace
