// Where the frame opens, the version rows, the toolbar tints, the panels' answers and the dark
// highlight of a control.
#include "frame/FrameRules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A single 1280 by 1024 monitor whose work area stops at 994, 30 pixels short of the screen. The
// two heights differ on purpose of the tests' numbers: a clamp measured from the screen gives 1024
// - 32 = 992, one measured from the work area would give 962.
PlacementScreen Screen1280()
{
    PlacementScreen s;
    s.workArea = RECT{0, 0, 1280, 994};
    s.screenWidth = 1280;
    s.screenHeight = 1024;
    s.iconWidth = 32;
    s.iconHeight = 32;
    // This list decides whether a stored rectangle still lies on some monitor. With only the main
    // work area in it, rectangles wholly to the left or above count as off every screen.
    s.monitorWorkAreas = {s.workArea};
    return s;
}

// Takes edges, not a size, so a row's expected cx and cy are right - left and bottom - top.
StoredPlacement Stored(int status, int left, int top, int right, int bottom)
{
    StoredPlacement p;
    p.status = status;
    p.left = left;
    p.top = top;
    p.right = right;
    p.bottom = bottom;
    return p;
}

}  // namespace

// Runs each stored placement against the same screen. A placement is either rejected as a whole,
// giving useDefaults with show command 3 (maximised), or kept with its size intact and its
// position moved only if it starts beyond the right or bottom of the screen.
TEST(FramePlacementTest, Table)
{
    struct Case {
        const char* name;
        StoredPlacement stored;
        bool defaults;
        int show, x, y, cx, cy;
    };
    // One edge with this marker is enough to reject the placement, even when the other three are
    // usable.
    const int kMissing = StoredPlacement::kMissingEdge;
    // Example of a clamp: left 3000 becomes 1280 - 32 = 1248, so one icon's width stays reachable,
    // while the width stays 3500 - 3000 = 500. The rows with INT_MIN and INT_MAX need a size check
    // that does not itself overflow int.
    const Case cases[] = {
        {"nothing stored", StoredPlacement{}, true, 3, 0, 0, 0, 0},
        {"status missing", Stored(-1, 10, 10, 500, 400), true, 3, 0, 0, 0, 0},
        {"one edge missing", Stored(1, 10, kMissing, 500, 400), true, 3, 0, 0, 0, 0},
        {"bottom missing", Stored(1, 10, 10, 500, kMissing), true, 3, 0, 0, 0, 0},
        {"normal", Stored(1, 10, 20, 510, 420), false, 1, 10, 20, 500, 400},
        {"left edge beyond the screen", Stored(1, 3000, 20, 3500, 420), false, 1, 1248, 20,
         500, 400},
        {"top edge beyond the screen", Stored(1, 10, 2000, 510, 2400), false, 1, 10, 992, 500,
         400},
        {"maximised kept", Stored(3, 0, 0, 800, 600), false, 3, 0, 0, 800, 600},
        // The monitor at the left was removed: the window would open off every screen.
        {"removed monitor at the left", Stored(1, -1900, 10, -1000, 600), true, 3, 0, 0, 0, 0},
        {"removed monitor above", Stored(1, 10, -1500, 800, -900), true, 3, 0, 0, 0, 0},
        {"minimised kept", Stored(2, 10, 20, 510, 420), false, 2, 10, 20, 500, 400},
        // Hand-edited or damaged profile values.
        {"hidden", Stored(0, 10, 20, 510, 420), true, 3, 0, 0, 0, 0},
        {"status past the show commands", Stored(12, 10, 20, 510, 420), true, 3, 0, 0, 0, 0},
        {"negative status", Stored(-5, 10, 20, 510, 420), true, 3, 0, 0, 0, 0},
        {"right at left", Stored(1, 10, 20, 10, 420), true, 3, 0, 0, 0, 0},
        {"right before left", Stored(1, 500, 20, 10, 420), true, 3, 0, 0, 0, 0},
        {"bottom before top", Stored(1, 10, 420, 510, 20), true, 3, 0, 0, 0, 0},
        {"width past int", Stored(1, INT_MIN, 20, INT_MAX, 420), true, 3, 0, 0, 0, 0},
        {"height past int", Stored(1, 10, INT_MIN, 510, INT_MAX), true, 3, 0, 0, 0, 0},
        {"left far off to the left", Stored(1, INT_MIN, 20, INT_MIN + 500, 420), true, 3, 0, 0,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FramePlacement p = ComputeFramePlacement(c.stored, Screen1280());
        EXPECT_EQ(c.defaults, p.useDefaults);
        EXPECT_EQ(c.show, p.showCommand);
        // For a rejected placement the position and size are not compared, so the zeros in those
        // rows are fillers and promise nothing about the result.
        if (!c.defaults) {
            EXPECT_EQ(c.x, p.x);
            EXPECT_EQ(c.y, p.y);
            EXPECT_EQ(c.cx, p.cx);
            EXPECT_EQ(c.cy, p.cy);
        }
    }
}

TEST(FramePlacementTest, WorkAreaOffsetAndSecondMonitor)
{
    PlacementScreen s = Screen1280();
    // Stored positions are relative to the work area's corner, so with the top at 30 a stored top
    // of 20 must come out as 50, while x stays 10.
    s.workArea = RECT{0, 30, 1280, 1024};  // a bar along the top
    const FramePlacement p = ComputeFramePlacement(Stored(1, 10, 20, 510, 420), s);
    EXPECT_EQ(10, p.x);
    EXPECT_EQ(50, p.y);
    // An edge near int's end, moved by the work area, is kept one icon inside the screen.
    const FramePlacement low = ComputeFramePlacement(Stored(1, 10, INT_MAX - 10, 510, INT_MAX), s);
    // Adding the offset of 30 to INT_MAX - 10 would pass the end of int, so the sum has to be
    // limited before or without overflowing. The result is 1024 - 32 = 992 and the height is still
    // INT_MAX - (INT_MAX - 10) = 10.
    EXPECT_FALSE(low.useDefaults);
    EXPECT_EQ(992, low.y);
    EXPECT_EQ(10, low.cy);

    // A monitor at the left still present keeps the stored rectangle there.
    s.monitorWorkAreas.push_back(RECT{-1920, 0, 0, 1080});
    // The same rectangle is rejected in the table above; the added monitor is the only thing that
    // makes it acceptable here.
    const FramePlacement left = ComputeFramePlacement(Stored(1, -1900, 10, -1000, 600), s);
    EXPECT_FALSE(left.useDefaults);
    EXPECT_EQ(-1900, left.x);
}

TEST(WindowsVersionTest, Rows)
{
    struct Case {
        DWORD platform, major, minor, build;
        int code;
        const char* name;
    };
    // Build numbers split the rows that share a version: for 4.0 on platform 1, 950 is the plain
    // release, 951 to 1080 give code 2 and 900 matches nothing. The platform counts too, so 5.1 is
    // Windows XP on platform 2 but unknown on platform 1. Unknown combinations give code 0 with a
    // printable name, not a null one.
    const Case cases[] = {
        {1, 4, 0, 950, 1, "Windows 95"},
        {1, 4, 0, 951, 2, "Windows 95 SP1"},
        {1, 4, 0, 1080, 2, "Windows 95 SP1"},
        {1, 4, 3, 1081, 3, "Windows 95 OSR2"},
        {1, 4, 0, 900, 0, "unknown Windows version"},
        {1, 4, 10, 1998, 4, "Windows 98"},
        {1, 4, 10, 2182, 5, "Windows 98 SP1"},
        {1, 4, 10, 2222, 6, "Windows 98 SE"},
        {1, 4, 10, 0x04000000 | 2222, 6, "Windows 98 SE"},  // only the low word counts
        {1, 4, 90, 3000, 7, "Windows ME"},
        {2, 3, 51, 1057, 101, "Windows NT 3.51"},
        {2, 4, 0, 1381, 102, "Windows NT 4"},
        {2, 5, 0, 2195, 103, "Windows 2000"},
        {2, 5, 1, 2600, 104, "Windows XP"},
        {2, 5, 2, 3790, 105, "Windows 2003 Server"},
        {2, 6, 0, 6000, 106, "Windows Vista"},
        {2, 6, 1, 7601, 107, "Windows 7"},
        {2, 10, 0, 19045, 0, "unknown Windows version"},
        {1, 5, 1, 2600, 0, "unknown Windows version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowsVersionRow row = LookUpWindowsVersion(c.platform, c.major, c.minor, c.build);
        EXPECT_EQ(c.code, row.code);
        EXPECT_STREQ(c.name, row.name);
    }
}

TEST(ToolbarRecolourTest, TintsAndSparesTheMask)
{
    // Colour table entries as blue, green, red, reserved.
    auto entry = [](COLORREF c) {
        // A COLORREF keeps red in its lowest byte while a bitmap's colour table starts with blue,
        // so the bytes must be swapped here.
        return std::vector<BYTE>{GetBValue(c), GetGValue(c), GetRValue(c), 0};
    };
    const COLORREF standard[] = {RGB(0, 128, 0),    RGB(255, 0, 0),     RGB(128, 0, 0),
                                 RGB(0, 0, 255),    RGB(0, 0, 128),     RGB(128, 128, 128),
                                 RGB(128, 128, 0),  RGB(192, 192, 192), RGB(255, 255, 0),
                                 RGB(0, 255, 0),    RGB(0, 0, 0),       RGB(255, 0, 255)};
    // Paired with the array above by index, so both must keep the same order. The last two, black
    // and magenta, map to themselves, which leaves ten colours that change.
    const COLORREF tinted[] = {RGB(0, 151, 94),   RGB(172, 83, 164),  RGB(123, 1, 126),
                               RGB(58, 123, 252), RGB(1, 81, 205),    RGB(100, 100, 100),
                               RGB(8, 167, 228),  RGB(205, 198, 187), RGB(33, 218, 255),
                               RGB(56, 218, 255), RGB(0, 0, 0),       RGB(255, 0, 255)};
    std::vector<BYTE> table;
    for (COLORREF c : standard) {
        const std::vector<BYTE> e = entry(c);
        table.insert(table.end(), e.begin(), e.end());
    }
    // The mask colour is one of the tinted colours: it must stay, the rest change.
    std::vector<BYTE> masked = table;
    // Ten colours have a tint and silver, one of them, is spared as the mask, hence 9. The return
    // value counts changed entries, not entries visited.
    EXPECT_EQ(9, RecolourToolbarPalette(masked.data(), 12, RGB(192, 192, 192)));
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const COLORREF want = i == 7 ? standard[i] : tinted[i];
        EXPECT_EQ(entry(want), std::vector<BYTE>(masked.begin() + 4 * i, masked.begin() + 4 * i + 4));
    }
    // With a mask outside the table every standard colour is tinted; the reserved byte stays.
    std::vector<BYTE> plain = table;
    // A non-zero marker, since a reserved byte overwritten with 0 would otherwise go unnoticed.
    plain[3] = 7;
    // Magenta has no tint of its own, so naming it as the mask takes nothing off the count of ten.
    EXPECT_EQ(10, RecolourToolbarPalette(plain.data(), 12, RGB(255, 0, 255)));
    EXPECT_EQ(7, plain[3]);
    // Byte 4 * 7 + 2 = 30 is the red of the silver entry, which goes from 192 to 205.
    EXPECT_EQ(GetRValue(tinted[7]), plain[4 * 7 + 2]);
    // Only count entries are looked at.
    std::vector<BYTE> part = table;
    EXPECT_EQ(2, RecolourToolbarPalette(part.data(), 2, RGB(255, 0, 255)));
    // The third entry lies just past the count, so its red stays 128 instead of becoming 123.
    EXPECT_EQ(table[4 * 2 + 2], part[4 * 2 + 2]);
}

TEST(PaneNotifyAnswerTest, PanelsAndFrame)
{
    // No answers at all and only negative answers both give 0, so the result alone cannot tell
    // them from a real 0.
    EXPECT_EQ(0, PanelNotifyAnswer({}));
    EXPECT_EQ(0, PanelNotifyAnswer({-1, -1, -1, -1, -1}));
    EXPECT_EQ(4, PanelNotifyAnswer({-1, 4, -1, -1, -1}));
    EXPECT_EQ(2, PanelNotifyAnswer({7, -1, 2, -1, -5}));  // the last non-negative one
    // Zero counts as an answer: it replaces the earlier 3, and the -1 after it is skipped.
    EXPECT_EQ(0, PanelNotifyAnswer({3, 0, -1}));

    // A left page answering wins; a panel without answers gives 0, which still wins.
    EXPECT_EQ(0, CombinePanelAnswers(PanelNotifyAnswer({0, -1}), 9));
    EXPECT_EQ(0, CombinePanelAnswers(PanelNotifyAnswer({-1, -1}), PanelNotifyAnswer({-1})));
    // Only a negative first value lets the second one through.
    EXPECT_EQ(9, CombinePanelAnswers(-1, 9));
    EXPECT_EQ(5, CombinePanelAnswers(5, -1));
}

// A pane floated from its dock opens over the view, inside the edge it came from, and covers
// nothing of the docked panes beside the view.
TEST(FloatedPaneRectTest, Table)
{
    const RECT view{240, 94, 1040, 1000};
    struct Case {
        const char* name;
        RECT docked, view, expected;
    };
    // The margin is 16: from the left column the pane opens at 240 + 16 = 256, from the right it
    // ends at 1040 - 16 = 1024. A pane 300 high starting at 900 moves up to 700 to end at the
    // view's 1000, but one taller than the view, 909 against 906, keeps the view's top and is cut.
    // In the last row 240 + 2 * 16 exceeds the view's 260, so the pane sits flush with the right
    // edge.
    const Case cases[] = {
        {"the left column", {0, 94, 240, 1003}, view, {256, 94, 496, 1000}},
        {"the right column's top", {1040, 94, 1280, 779}, view, {784, 94, 1024, 779}},
        {"the right column's foot", {1040, 780, 1280, 1000}, view, {784, 780, 1024, 1000}},
        {"a pane that reaches below the view", {1040, 900, 1280, 1200}, view, {784, 700, 1024, 1000}},
        {"a view narrower than the pane and its margins", {1040, 94, 1280, 400}, {700, 94, 960, 1000},
         {720, 94, 960, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = FloatedPaneRect(c.docked, c.view);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST(DarkControlStateTest, Table)
{
    const COLORREF kBlue = RGB(85, 152, 233);
    const COLORREF kLight = RGB(124, 191, 255);
    struct Case {
        const char* name;
        int selected, pressed;
        BOOL enabled, checked, popped;
        bool draw;
        COLORREF fill;
        int frame;
    };
    // Popped outranks the rest, even when disabled. Otherwise selected or pressed alone gives the
    // light fill, both together give blue, and pressed 2 gives blue by itself. Checked keeps frame
    // 50 with the light fill when selected, but not when pressed. A disabled control draws nothing
    // for selected 1 or checked, yet still draws for selected 2.
    const Case cases[] = {
        {"popped", 0, 0, TRUE, FALSE, TRUE, true, kBlue, 43},
        {"popped disabled", 0, 0, FALSE, FALSE, TRUE, true, kBlue, 43},
        {"checked", 0, 0, TRUE, TRUE, FALSE, true, kBlue, 50},
        {"checked selected", 1, 0, TRUE, TRUE, FALSE, true, kLight, 50},
        {"checked pressed", 0, 1, TRUE, TRUE, FALSE, true, kLight, 32},
        {"checked selected pressed", 1, 1, TRUE, TRUE, FALSE, true, kBlue, 50},
        {"pressed 2", 0, 2, TRUE, FALSE, FALSE, true, kBlue, 50},
        {"plain", 0, 0, TRUE, FALSE, FALSE, false, 0, 0},
        {"pressed only", 0, 1, TRUE, FALSE, FALSE, true, kLight, 32},
        {"selected pressed", 1, 1, TRUE, FALSE, FALSE, true, kBlue, 50},
        {"selected", 1, 0, TRUE, FALSE, FALSE, true, kLight, 32},
        {"disabled selected 2", 2, 0, FALSE, FALSE, FALSE, true, kLight, 32},
        {"disabled selected 1", 1, 0, FALSE, FALSE, FALSE, false, 0, 0},
        {"disabled checked", 0, 0, FALSE, TRUE, FALSE, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DarkControlState s =
            ChooseDarkControlState(c.selected, c.pressed, c.enabled, c.checked, c.popped);
        EXPECT_EQ(c.draw, s.draw);
        // Fill and frame carry no meaning when nothing is drawn, so they are left unchecked.
        if (c.draw) {
            EXPECT_EQ(c.fill, s.fill);
            EXPECT_EQ(c.frame, s.frameIndex);
        }
    }
}

TEST(DarkPaneCaptionTest, Height)
{
    // The height is the argument plus 2 but at least 20: 13 would give 15 and is raised, 18 lands
    // exactly on the minimum, and 19 is the first to exceed it.
    EXPECT_EQ(20, DarkPaneCaptionHeight(13));
    EXPECT_EQ(20, DarkPaneCaptionHeight(18));
    EXPECT_EQ(21, DarkPaneCaptionHeight(19));
    EXPECT_EQ(26, DarkPaneCaptionHeight(24));
}
