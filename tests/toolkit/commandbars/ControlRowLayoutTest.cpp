// The row layout over measured sizes: wrapping with group starts, the width and height
// searches, no-wrap hiding, centring, right alignment and stretching.
#include "toolkit/commandbars/ControlRowLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how a bar's controls are arranged into rows or columns, using made-up sizes instead of
// real controls. Buttons builds equal items, a test adjusts a few of them, and WrapControls or
// LayoutControlRows then writes its results into the same vector. Wraps reduces the wrap marks to
// a list of indices for comparison. Tests that read rectangles pass kLayoutCommit to the layout
// call. Most expected numbers follow from the default button of 23 by 22.
std::vector<ControlLayoutItem> Buttons(int count, int cx = 23, int cy = 22)
{
    std::vector<ControlLayoutItem> items(count);
    for (ControlLayoutItem& item : items)
        item.size = CSize(cx, cy);
    return items;
}

std::vector<int> Wraps(const std::vector<ControlLayoutItem>& items)
{
    std::vector<int> at;
    for (int i = 0; i < (int)items.size(); ++i)
        if (items[i].wrap)
            at.push_back(i);
    return at;
}

// Without borders the first row starts at 0, so expected coordinates are plain sums of control
// sizes.
const CRect kNoBorders(0, 0, 0, 0);

}  // namespace

TEST(ControlRowLayout, BreaksMoveBackToTheGroupStart)
{
    struct Case {
        const char* name;
        int count;
        int groupAt;
        int width;
        std::vector<int> wraps;
        int rows;
    };
    // Four buttons need 92, so at width 80 the fourth overflows; the break moves back to the group
    // start at 1, leaving 23 in the first row and 69 in the second. At width 0 each of the three
    // controls breaks, and the count is the breaks plus one, 4.
    const Case cases[] = {
        {"group before the third, width 60", 3, 2, 60, {2}, 2},
        {"overflow at the fourth moves back to the second", 4, 1, 80, {1}, 2},
        {"width 0 breaks before every control", 3, -1, 0, {0, 1, 2}, 4},
        {"everything fits", 3, 1, 200, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto items = Buttons(c.count);
        // A groupAt of -1 leaves the items without a group start.
        if (c.groupAt >= 0)
            items[c.groupAt].group = TRUE;
        // The flags are both input and output: they go in as 0, and the stretch bit comes back set
        // exactly when something wrapped.
        DWORD flags = 0;
        EXPECT_EQ(WrapControls(items, c.width, flags), c.rows);
        EXPECT_EQ(Wraps(items), c.wraps);
        EXPECT_EQ((flags & kLayoutStretch) != 0, !c.wraps.empty());
    }
}

TEST(ControlRowLayout, WidthSearchFindsTheNarrowestWidthWithTheSameRows)
{
    auto items = Buttons(5);
    // Width 100 holds four buttons (92) and wraps the fifth, giving two rows. The search then
    // narrows the bar as long as two rows suffice: 69 holds three and two, while 68 would hold
    // only two per row and need a third row.
    const CSize size = LayoutControlRows(items, 100, kLayoutCommit, kNoBorders, 0, 32767);
    EXPECT_EQ(size, CSize(69, 44));
    EXPECT_EQ(Wraps(items), std::vector<int>{3});
    EXPECT_EQ(items[3].rect, CRect(0, 22, 23, 44));
    EXPECT_EQ(items[4].rect, CRect(23, 22, 46, 44));
}

TEST(ControlRowLayout, HeightSearchFitsTheGivenHeight)
{
    auto items = Buttons(6);
    // Two rows of 22 fit in 44: three buttons per row.
    const CSize size =
        LayoutControlRows(items, 44, kLayoutLengthIsHeight | kLayoutCommit, kNoBorders, 0, 32767);
    EXPECT_EQ(size.cy, 44);
    // Three buttons of 23 make 69, the narrowest width that puts six buttons in two rows.
    EXPECT_EQ(size.cx, 69);
}

TEST(ControlRowLayout, NoWrapHidesButNeverTheFirstControl)
{
    auto items = Buttons(3, 50);
    DWORD flags = kLayoutNoWrap;
    // The first control overflows alone: it breaks (one row counted) and is kept.
    EXPECT_EQ(WrapControls(items, 30, flags), 1);
    // The first control stays although its 50 exceeds the width of 30, so the bar does not end up
    // without controls.
    EXPECT_FALSE(items[0].hidden);
    EXPECT_TRUE(items[1].hidden);
    EXPECT_TRUE(items[2].hidden);
    EXPECT_TRUE(flags & kLayoutStretch);

    auto two = Buttons(3, 50);
    DWORD flags2 = kLayoutNoWrap;
    // Hiding returns the rows counted so far, without the row in progress.
    EXPECT_EQ(WrapControls(two, 120, flags2), 0);
    // Two controls end at 100, within 120; the third would end at 150 and is hidden.
    EXPECT_FALSE(two[1].hidden);
    EXPECT_TRUE(two[2].hidden);
}

TEST(ControlRowLayout, EmptyBarIs23By22PlusBorders)
{
    const CRect borders(2, 3, 4, 5);
    // The width is 23 + 2 + 4 = 29 and the height 22 + 3 + 5 = 30. A non-zero length replaces the
    // width, borders included, or the height when kLayoutHorzDock is given.
    EXPECT_EQ(EmptyBarSize(0, borders, 0), CSize(29, 30));
    EXPECT_EQ(EmptyBarSize(0, borders, 100), CSize(100, 30));
    EXPECT_EQ(EmptyBarSize(kLayoutHorzDock, borders, 100), CSize(29, 100));
}

TEST(ControlRowLayout, CentringTruncatesAndBordersAreAdded)
{
    auto items = Buttons(2);
    items[1].size = CSize(16, 16);
    items[0].size = CSize(23, 23);
    const CRect borders(2, 2, 2, 2);
    const CSize size = LayoutControlRows(items, 500, kLayoutHorzDock | kLayoutCommit, borders,
                                         0, 32767);
    // The controls take 23 + 16 = 39 across and the taller one sets the row height of 23; the
    // borders add 4 each way.
    EXPECT_EQ(size, CSize(39 + 4, 23 + 4));
    // A 16-pixel control in a 23-pixel row moves down by 3.
    EXPECT_EQ(items[1].rect, CRect(25, 5, 41, 21));
    // The row rectangle spans the whole row inside the borders, so it is the same height for a
    // short control as for a tall one.
    EXPECT_EQ(items[1].rowRect, CRect(2, 2, 41, 25));
}

TEST(ControlRowLayout, StretchedControlsShareTheFreeSpaceRemainderLast)
{
    auto items = Buttons(3, 20);
    items[1].stretched = TRUE;
    items[2].stretched = TRUE;
    // 60 of content in a 67-pixel stretched bar: 7 free.
    const CSize size = LayoutControlRows(
        items, 67, kLayoutHorzDock | kLayoutStretch | kLayoutCommit, kNoBorders, 0, 32767);
    EXPECT_EQ(size.cx, 67);
    EXPECT_EQ(items[0].rect.Width(), 20);
    // The 7 free pixels are divided by two with truncation, so this control grows by 3 to 23 and
    // the last takes the other 4 and becomes 24 wide. Together they end exactly at 67.
    EXPECT_EQ(items[1].rect, CRect(20, 0, 43, 22));
    EXPECT_EQ(items[2].rect, CRect(43, 0, 67, 22));
}

TEST(ControlRowLayout, RightAlignmentOnlyInTheLastRow)
{
    auto items = Buttons(4);
    items[1].rightAlign = TRUE;
    items[3].rightAlign = TRUE;
    // Wraps at 50: rows {0, 1} and {2, 3}; the wrap stretches the bar to 50.
    const CSize size = LayoutControlRows(
        items, 50, kLayoutHorzDock | kLayoutCommit, kNoBorders, 0, 32767);
    EXPECT_EQ(size.cx, 50);
    EXPECT_EQ(items[1].rect.left, 23) << "not in the last row";
    // The right edge meets the bar's width: 50 - 23 = 27. Item 1 has the same flag but stays
    // directly after item 0.
    EXPECT_EQ(items[3].rect, CRect(27, 22, 50, 44));
}

TEST(ControlRowLayout, VerticalColumnsGrowToTheLeft)
{
    auto items = Buttons(3, 22, 23);
    const CSize size = LayoutControlRows(
        items, 50, kLayoutVertical | kLayoutCommit, kNoBorders, 0, 32767);
    // Two columns: {0, 1} and {2}.
    EXPECT_EQ(size, CSize(44, 50)) << "the wrap stretches the column to the length";
    // Two buttons of height 23 fill 46 of the 50, and a third would need 69. The first column
    // therefore stands on the right, from 22 to 44, and the second is placed to its left at 0.
    EXPECT_EQ(items[0].rect, CRect(22, 0, 44, 23));
    EXPECT_EQ(items[2].rect, CRect(0, 0, 22, 23));
}
