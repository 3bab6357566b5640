// The colour selector's layout, checked cells, keyboard moves, notifications and recent list.
#include "toolkit/common/XTColorSelectorRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds the colour selector's rules with plain rectangles, style bits and colour lists, and
// compares the plans, moves and messages that come back; no window is involved. One numbering
// links the tests: 0 is the wide button on top, the grid starts at 1 in rows of eight, the recent
// colours follow it and More Colors comes last. The helpers find a planned cell by that number, or
// nullptr if there is none, and list the checked numbers in plan order. The dialog test hands its
// recent list from call to call, so its steps build on each other.
const XTColorCellPlan* Cell(const XTColorSelectorPlan& plan, int index)
{
    for (const XTColorCellPlan& c : plan.cells)
        if (c.index == index)
            return &c;
    return nullptr;
}

std::vector<int> Checked(const XTColorSelectorPlan& plan)
{
    std::vector<int> indexes;
    for (const XTColorCellPlan& c : plan.cells)
        if (c.checked)
            indexes.push_back(c.index);
    return indexes;
}

// The button the selector drops from: its left edge 100 and its bottom 70 become the window's
// top-left corner.
const RECT kAt = {100, 50, 130, 70};
// All four margins differ, so a swapped side shows up in the sums: 2 + 4 adds 6 to the width and 3
// + 5 adds 8 to the height.
const RECT kMargins = {2, 3, 4, 5};

}  // namespace

TEST(XTColorSelectorRulesTest, Layout)
{
    const std::vector<COLORREF> none;
    const XTColorSelectorPlan plan =
        XTPlanColorSelector(kAt, kMargins, kXTColorMoreColors, RGB(1, 1, 1), 0, none);
    EXPECT_EQ(plan.window, CRect(100, 70, 100 + 144 + 6, 70 + 110 + 8));
    EXPECT_EQ(plan.rows, 2);
    // Button 0, two rows of eight and More Colors at 17 make 18 cells.
    EXPECT_EQ(plan.last, 17);
    ASSERT_EQ(plan.cells.size(), 18u);
    EXPECT_EQ(plan.cells[0].rect, CRect(2, 3, 150 - 4, 3 + 23));
    EXPECT_EQ(plan.cells[0].captionId, kXTIdsAutomatic);
    EXPECT_EQ(Cell(plan, 1)->rect, CRect(2, 3 + 46, 20, 3 + 46 + 18));
    // Cell 9 opens the second row, 18 below cell 1: 46 + 18 = 64.
    EXPECT_EQ(Cell(plan, 9)->rect, CRect(2, 3 + 64, 20, 3 + 82));
    EXPECT_EQ(Cell(plan, 2)->tipId, 9091u);
    const XTColorCellPlan* more = Cell(plan, 17);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->rect, CRect(2, 3 + 46 + 44, 146, 3 + 46 + 44 + 22));
    EXPECT_EQ(more->style, kXTCellMore);

    const XTColorSelectorPlan plain = XTPlanColorSelector(kAt, kMargins, 0, 0, 0, none);
    EXPECT_EQ(plain.window.Height(), plan.window.Height() - 28);
    // Without More Colors, last still holds a number but no cell carries it, so a lookup of last
    // must allow for nullptr.
    EXPECT_EQ(Cell(plain, plain.last), nullptr);

    const std::vector<COLORREF> recents = {RGB(1, 2, 171), RGB(3, 4, 5)};
    const XTColorSelectorPlan wide = XTPlanColorSelector(
        kAt, kMargins, kXTColorExtended | kXTColorMoreColors | kXTColorNoFill, 0, 0, recents);
    EXPECT_EQ(wide.window.Height(), 110 + 8 + 34 + 18 + 8);
    // Five rows of eight fill 1 to 40, the two recents take 41 and 42, and More Colors gets 43.
    EXPECT_EQ(wide.last, 43);
    EXPECT_EQ(wide.cells[0].captionId, kXTIdsNoFill);
    EXPECT_EQ(Cell(wide, 1)->rect.top, 3 + 27);
    EXPECT_EQ(Cell(wide, 40)->colour, RGB(255, 255, 255));
    EXPECT_EQ(Cell(wide, 41)->rect, CRect(2, 30 + 90 + 4, 20, 30 + 90 + 22));
    // The tip writes red first, 01 02 AB for 1, 2, 171, while a COLORREF keeps red in its lowest
    // byte.
    EXPECT_EQ(Cell(wide, 41)->tip, CString("Hex=0102AB"));
    EXPECT_EQ(Cell(wide, 41)->tipId, 0u);
    EXPECT_EQ(Cell(wide, 43)->rect, CRect(2, 30 + 94 + 22, 146, 30 + 94 + 22 + 23));
}

TEST(XTColorSelectorRulesTest, CheckedCells)
{
    const std::vector<COLORREF> recents = {RGB(255, 0, 0), RGB(9, 9, 9)};
    const DWORD style = kXTColorExtended | kXTColorMoreColors;
    struct Case {
        const char* name;
        DWORD style;
        COLORREF current, defaultColour;
        std::vector<int> checked;
    };
    // A default of 1 matches none of the current colours, which keeps the button out of those
    // cases. With both at 0 the button claims black; under No Fill the same black falls to grid
    // cell 1.
    const Case cases[] = {
        {"standard and recent both", style, RGB(255, 0, 0), 1, {17, 41}},
        {"a custom colour checks More Colors", style, RGB(1, 2, 3), 1, {43}},
        {"no colour checks nothing", style, kXTColorNone, 1, {}},
        {"the default colour checks the button, not the grid", style, 0, 0, {0}},
        {"No Fill never checks the button", style | kXTColorNoFill, 0, 0, {1}},
        {"the first equal grid cell only", kXTColorMoreColors, RGB(255, 255, 255), 1, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Checked(XTPlanColorSelector(kAt, kMargins, c.style, c.current,
                                              c.defaultColour, recents)),
                  c.checked);
    }
}

TEST(XTColorSelectorRulesTest, KeyboardMoves)
{
    using K = XTColorKey;
    struct Case {
        K key;
        int hot, last, rows, recent, expected;
    };
    // Up and Down step by eight inside the grid, as from 12 to 4. From More Colors, Up lands on
    // the first cell of the last grid row, 1 + 8 * (rows - 1), so 9 for two rows and 33 for five;
    // with two recents it goes from 19 to 17, the first of them. A hot value of -1 means no cell
    // yet: Down enters at 0, Up and Left at last.
    const Case cases[] = {
        {K::up, 1, 41, 5, 0, 0},    {K::down, 0, 41, 5, 0, 1},   {K::down, -1, 41, 5, 0, 0},
        {K::up, -1, 41, 5, 0, 41},  {K::up, 0, 41, 5, 0, 41},    {K::up, 17, 17, 2, 0, 9},
        {K::up, 19, 19, 2, 2, 17},  {K::up, 12, 17, 2, 0, 4},    {K::down, 12, 17, 2, 0, 17},
        {K::down, 17, 17, 2, 0, 0}, {K::left, 0, 17, 2, 0, 17},  {K::left, -1, 17, 2, 0, 17},
        {K::left, 5, 17, 2, 0, 4},  {K::right, 17, 17, 2, 0, 0}, {K::right, 3, 17, 2, 0, 4},
        {K::up, 41, 41, 5, 0, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.key) << " from " << c.hot);
        EXPECT_EQ(XTColorSelectorMove(c.key, c.hot, c.last, c.rows, c.recent), c.expected);
    }
}

TEST(XTColorSelectorRulesTest, Notifications)
{
    struct Case {
        const char* name;
        int index;
        DWORD style;
        COLORREF cell;
        UINT message;
        COLORREF colour;
    };
    const COLORREF current = RGB(255, 0, 0), def = RGB(0, 0, 255);
    // A cancelled pick still hands back the current colour. For index 0 the cell's colour is
    // ignored: the style decides between the default and kXTColorNone.
    const Case cases[] = {
        {"same colour", 17, 0, current, WM_XTCOLOR_SELSAME, current},
        {"other colour", 3, 0, RGB(0, 1, 0), WM_XTCOLOR_SELCHANGE, RGB(0, 1, 0)},
        {"cancelled", -1, 0, 0, WM_XTCOLOR_CANCEL, current},
        {"No Fill", 0, kXTColorNoFill, 0, WM_XTCOLOR_NOFILL, kXTColorNone},
        {"Automatic picks the default", 0, 0, 0, WM_XTCOLOR_SELCHANGE, def},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XTColorPick pick = XTColorPickResult(c.index, c.style, current, def, c.cell);
        EXPECT_EQ(pick.message, c.message);
        EXPECT_EQ(pick.colour, c.colour);
    }
    EXPECT_EQ(UWM_COLOR_SELENDOK, 0x0DC7u);
}

TEST(XTColorSelectorRulesTest, DialogPicksAndTheRecentList)
{
    const DWORD style = kXTColorExtended | kXTColorMoreColors;
    std::vector<COLORREF> recent = {RGB(1, 1, 1)};
    XTColorPick pick = XTColorDialogResult(FALSE, RGB(7, 7, 7), RGB(2, 2, 2), style, recent);
    EXPECT_EQ(pick.message, WM_XTCOLOR_CANCEL);
    EXPECT_EQ(pick.colour, RGB(2, 2, 2));
    EXPECT_EQ(recent, std::vector<COLORREF>{RGB(1, 1, 1)});

    pick = XTColorDialogResult(TRUE, RGB(7, 7, 7), RGB(2, 2, 2), style, recent);
    EXPECT_EQ(pick.message, WM_XTCOLOR_SELCHANGE);
    // The extra parentheses keep the comma between the two colours from splitting the macro's
    // arguments; braces alone don't protect it.
    EXPECT_EQ(recent, (std::vector<COLORREF>{RGB(1, 1, 1), RGB(7, 7, 7)}));
    pick = XTColorDialogResult(TRUE, RGB(2, 2, 2), RGB(2, 2, 2), style, recent);
    EXPECT_EQ(pick.message, WM_XTCOLOR_SELSAME);
    // The current colour picked again is reported as unchanged, yet it joins the list, because
    // neither the colour table nor the list held it.
    EXPECT_EQ(recent.size(), 3u);

    // Eight entries: the oldest goes even when the pick is already known.
    std::vector<COLORREF> full;
    for (int i = 0; i < 8; ++i)
        full.push_back(RGB(i, 100, 100));
    // Trimming comes before the check for a known colour: entry 0 goes, entry 3 is found, nothing
    // is added, and seven remain.
    XTColorDialogResult(TRUE, RGB(3, 100, 100), 0, style, full);
    EXPECT_EQ(full.size(), 7u);
    EXPECT_EQ(full.front(), RGB(1, 100, 100));
    XTColorDialogResult(TRUE, RGB(255, 0, 0), 0, style, full);  // a table colour
    EXPECT_EQ(full.size(), 7u);
    // Seven entries leave room for one more, so this pick is appended and nothing is dropped.
    XTColorDialogResult(TRUE, RGB(5, 5, 5), 0, style, full);
    EXPECT_EQ(full.size(), 8u);
    EXPECT_EQ(full.back(), RGB(5, 5, 5));
    // Known in the 16-colour table only without the extended style.
    EXPECT_TRUE(XTIsKnownColor(RGB(128, 128, 128), 0, {}));
    EXPECT_TRUE(XTIsKnownColor(RGB(128, 128, 128), kXTColorExtended, {}));
    // This colour is only in the larger table, whereas the grey above is found with either style.
    EXPECT_FALSE(XTIsKnownColor(RGB(153, 51, 0), 0, {}));
    EXPECT_TRUE(XTIsKnownColor(RGB(153, 51, 0), kXTColorExtended, {}));
}
