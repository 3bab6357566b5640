// The lists' filter and view positions, geometry, animations, and the layer list's reordering
// and drop rows.
#include "browser/SelectorListModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// With three columns this client gives cells of 96 x 72 starting at (2, 2), so a change here moves
// the points and numbers the geometry test expects.
const RECT kClient{0, 0, 300, 400};

// A preset grid of three columns: captions with subtitles.
SelectorListModel PresetGrid(std::vector<std::pair<const char*, const char*>> items)
{
    SelectorListModel list;
    list.m_columns = 3;
    // This geometry is taken while the list is still empty and serves each AddItem below. A test
    // must call Layout again on the filled list before it relies on rows or scroll limits.
    const auto g = list.Layout(kClient);
    // Data values run as 100 plus the item index, so a value read through a filtered position
    // shows which item it came from: 103 is item 3.
    int value = 100;
    for (const auto& [caption, subtitle] : items)
        list.AddItem(nullptr, caption, subtitle, CString(caption) + ".prs", value++, FALSE, g);
    return list;
}

// Reads captions by view position, so the result is what the user would see, in order. Without
// search text the positions run over all items; with it they run over m_filter, which may be
// empty.
std::vector<std::string> Shown(const SelectorListModel& list)
{
    std::vector<std::string> shown;
    const int n = list.m_searchText.IsEmpty() ? list.Count() : int(list.m_filter.size());
    for (int p = 0; p < n; ++p)
        shown.push_back(list.GetItemCaption(p).GetString());
    return shown;
}

}  // namespace

// Types a filter, checks the mapping between view positions and item indices, then clears the
// filter and overfills the search text. The geometry is laid out anew after keys that change the
// filter, because the number of positions changes with it.
TEST(SelectorListModelTest, TypingFiltersCaptionOrSubtitleAndEscapeRestoresTheCurrentItem)
{
    SelectorListModel list = PresetGrid({{"Natural", "soft|x"}, {"Vivid", "strong colours"},
                                         {"Abstract", "art"}, {"Grunge", "rough, ABrasive"},
                                         {"Dramatic", "dark"}, {"Sharp", "detail"}});
    auto g = list.Layout(kClient);
    // The current item must be one the filter will hide: neither "Dramatic" nor "dark" contains
    // "ab".
    list.SetCurSel(4, g);   // Dramatic
    list.m_restartSearch = 1;
    EXPECT_TRUE(list.TypeKey('A', false, g));
    g = list.Layout(kClient);
    EXPECT_TRUE(list.TypeKey('B', false, g));
    // Keys arrive as upper-case codes and the text is kept in lower case. Matching ignores case,
    // so "ab" finds both "Abstract" and "ABrasive".
    EXPECT_EQ("ab", list.m_searchText);
    EXPECT_EQ(std::vector<std::string>({"Abstract", "Grunge"}), Shown(list));   // caption or subtitle
    EXPECT_EQ(-1, list.m_current);   // Dramatic is filtered out
    // Under a filter positions are view positions; notifications carry item indices.
    EXPECT_EQ(2, list.ItemIndex(0));
    // The filter now holds items {2, 3}: position 0 is item 2, position 1 is item 3, and position
    // 2 lies past the end and gives -1.
    EXPECT_EQ(3, list.ItemIndex(1));
    EXPECT_EQ(-1, list.ItemIndex(2));
    EXPECT_EQ(103, list.GetItemData(1));
    EXPECT_EQ("Grunge.prs", list.GetItemKey(1));
    // The reverse mapping: item 3 is found at position 1.
    EXPECT_EQ(1, list.PositionOfItem(3));

    // Arrows and Enter are consumed and change nothing; Ctrl passes on.
    EXPECT_TRUE(list.TypeKey(0x28, false, g));
    EXPECT_TRUE(list.TypeKey(0x0D, false, g));
    EXPECT_EQ("ab", list.m_searchText);
    // The return value tells whether the list used the key. False leaves Ctrl+C to whoever handles
    // it next, and the search text does not gain a "c".
    EXPECT_FALSE(list.TypeKey('C', true, g));

    EXPECT_TRUE(list.TypeKey(0x1B, false, g));
    g = list.Layout(kClient);
    EXPECT_TRUE(list.m_searchText.IsEmpty());
    EXPECT_EQ(6u, Shown(list).size());
    EXPECT_EQ(4, list.m_current);   // the remembered caption is current again

    // An eleventh character is ignored; a text matching nothing leaves no current item.
    for (UINT key : {'Q', 'Q', 'Q', 'Q', 'Q', 'Q', 'Q', 'Q', 'Q', 'Q', 'Q'})
        list.TypeKey(key, false, g);
    EXPECT_EQ(10, list.m_searchText.GetLength());
    EXPECT_TRUE(Shown(list).empty());
    EXPECT_EQ(-1, list.m_current);
    g = list.Layout(kClient);
    // The point (20, 40) would lie in the first cell of a filled list, so the -1 comes from the
    // empty filter and not from the place pressed.
    EXPECT_EQ(-1, list.HitTest(g, POINT{20, 40}));   // presses in it choose nothing
}

// Puts the scroll offset outside its range by hand and counts the ticks until it is back. The tick
// counts fix the speed of the animation, and the last check fixes where it comes to rest.
TEST(SelectorListModelTest, RubberBandReturnsOverTheExpectedTicks)
{
    struct Case {
        const char* name;
        // The sign picks the side: a negative value is added to minOffset, past the end of the
        // list, while a positive one is the offset itself, above the top position 0.
        int overshoot;
        int ticks;
    } cases[] = {{"100 px past the end", -100, 14}, {"50 px past the top", 50, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectorListModel list = PresetGrid({{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""},
                                             {"e", ""}, {"f", ""}, {"g", ""}, {"h", ""},
                                             {"i", ""}, {"j", ""}, {"k", ""}, {"l", ""},
                                             {"m", ""}, {"n", ""}, {"o", ""}});
        const auto g = list.Layout(RECT{0, 0, 300, 200});   // 5 rows of 72 in 189 px
        // Fifteen items in three columns make 5 rows, 360 px in all, which do not fit. Without a
        // negative minOffset there would be no end to scroll past.
        ASSERT_LT(g.minOffset, 0);
        list.m_scrollOffset = c.overshoot < 0 ? g.minOffset + c.overshoot : c.overshoot;
        int ticks = 0;
        while (list.OutOfRange()) {
            list.RubberTick();
            ++ticks;
        }
        EXPECT_EQ(c.ticks, ticks);
        // The return must land exactly on the limit, with no rest from rounding and no swing to
        // the other side.
        EXPECT_EQ(c.overshoot < 0 ? g.minOffset : 0, list.m_scrollOffset);
    }
}

TEST(SelectorListModelTest, PopOutGrowsOneThenTwoPixelsWithShadowsThreeAndFive)
{
    SelectorListModel list = PresetGrid({{"a", ""}, {"b", ""}});
    const auto g = list.Layout(kClient);
    list.SetCurSel(1, g);
    EXPECT_EQ(0, list.PopOutGrowth());
    std::vector<std::pair<int, int>> frames;
    while (list.PopOutGrowth() < list.m_popOutSize) {
        // The test advances the step itself, so no window or timer is needed. Each frame is
        // recorded after its tick, which is why growth 0 is not among the expected pairs.
        ++list.m_popOutStep;   // one tick of timer 10
        frames.emplace_back(list.PopOutGrowth(), SelectorListModel::PopOutShadow(list.PopOutGrowth()));
    }
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 3}, {2, 5}}), frames);
    list.SetCurSel(1, g);   // the same item: no restart
    EXPECT_EQ(2, list.PopOutGrowth());
    // Choosing another item starts the growth again from 0, unlike choosing the same one above.
    list.SetCurSel(0, g);
    EXPECT_EQ(0, list.PopOutGrowth());
}

TEST(SelectorListModelTest, GeometryHitTestsAndFixedRowText)
{
    SelectorListModel list;
    list.m_fixedRows = 1;
    list.m_columns = 1;
    list.m_fixedRowHeight = 60;
    EXPECT_EQ(90, list.FixedRowTextLeft(0));
    list.m_fixedRowHeight = 50;
    list.m_aspect = 0.9f;
    EXPECT_EQ(65, list.FixedRowTextLeft(0));

    // An empty list counts one row; a grid too narrow for a row height paints nothing.
    SelectorListModel empty;
    auto g = empty.Layout(RECT{0, 0, 200, 100});
    EXPECT_EQ(1, g.rows);
    SelectorListModel narrow;
    narrow.m_columns = 1;
    // A cell width of 1 comes with a row height of 0, so code that divides by rowHeight has to
    // allow for zero.
    g = narrow.Layout(RECT{0, 0, 11, 100});
    EXPECT_EQ(1, g.cellWidth);
    EXPECT_EQ(0, g.rowHeight);

    SelectorListModel grid = PresetGrid({{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}});
    g = grid.Layout(kClient);   // cells of 96 x 72 from (2, 2)
    EXPECT_EQ(96, g.cellWidth);
    EXPECT_EQ(72, g.rowHeight);
    const RECT cell = grid.CellRect(g, 4);
    // Position 4 is column 1 of row 1: left is 2 + 96 = 98 and top is 2 + 72 = 74. The right edge
    // is 195, one more than the next cell's left at 194, so neighbours share a pixel column.
    EXPECT_EQ(98, cell.left);
    EXPECT_EQ(74, cell.top);
    EXPECT_EQ(195, cell.right);
    // The grid holds items 0 to 3 only, yet positions 4 and 5 are returned here. HitTest names a
    // cell, and whether an item is in it is a separate question.
    EXPECT_EQ(4, grid.HitTest(g, POINT{100, 80}));
    grid.m_current = 2;
    EXPECT_EQ(2, grid.HitTest(g, POINT{10, 1}));   // above the content: the current item
    // x = 299 would fall into a fourth column, as (299 - 2) / 96 is 3, and is held to column 2.
    // With row 1 that makes 1 * 3 + 2 = 5.
    EXPECT_EQ(5, grid.HitTest(g, POINT{299, 80}));   // right of the cells: the last column
    // One wheel notch: three quarters of a row in a grid, a fixed row in a row list.
    EXPECT_EQ(54, grid.WheelStep(g));
    list.m_fixedRowHeight = 25;
    EXPECT_EQ(25, list.WheelStep(list.Layout(kClient)));
}

TEST(SelectorListModelTest, SizeGripSitsOnTheBottomEdgeAndTheExpansionStaysAboveTheParentsBottom)
{
    // The grip is 25 px wide and 5 px high. It is centred with integer division, (300 - 25) / 2 =
    // 137, and its bottom is the client's bottom.
    const RECT grip = SelectorListModel::SizeGripRect(RECT{0, 0, 300, 100});
    EXPECT_EQ(137, grip.left);
    EXPECT_EQ(162, grip.right);
    EXPECT_EQ(95, grip.top);
    EXPECT_EQ(100, grip.bottom);
    struct Case {
        const char* name;
        // The mode value is the height to open to, so the wanted bottom is top + mode, limited to
        // parentBottom - 5. For the cases: 10 + 300 = 310 fits, 10 + 1000 is cut to 395, and 95 +
        // 300 meets 395 exactly.
        int top, mode, parentBottom, bottom;
    } cases[] = {{"room enough", 10, 300, 400, 310},
                 {"kept 5 px above the parent's bottom", 10, 1000, 400, 395},
                 {"exactly at the limit", 95, 300, 400, 395}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bottom, SelectorListModel::ExpandedBottom(c.top, c.mode, c.parentBottom));
    }
}

TEST(SelectorListModelTest, RemoveAllKeepsTheCurrentPositionWithoutAnItem)
{
    SelectorListModel list = PresetGrid({{"a", ""}, {"b", ""}});
    const auto g = list.Layout(kClient);
    list.SetCurSel(1, g);
    list.RemoveAll();
    // m_current outlives the items, so it can point past the end of the list. The getters must
    // accept such a position and answer with an empty key or -1 rather than index the items.
    EXPECT_EQ(1, list.m_current);
    EXPECT_TRUE(list.GetItemKey(1).IsEmpty());
    EXPECT_EQ(-1, list.GetItemData(1));
    list.SetCurSel(-1, g);
    EXPECT_EQ(0, list.m_scrollOffset);
}

// Drags the top of three rows to different heights. An insertion row is the index before which the
// dragged row would go, 3 meaning after the last, and -1 means that the order stays as it is.
TEST(SelectorListModelTest, LayerInsertionRowsForThreeRows)
{
    LayerListModel layers;
    auto g = layers.Layout(RECT{0, 0, 200, 300});
    for (const char* name : {"Top", "Middle", "Base"})
        layers.AddItem(nullptr, name, "", "", 0, FALSE, g);
    g = layers.Layout(RECT{0, 0, 200, 300});   // rows of 30 from y = 2
    struct Case {
        const char* name;
        // Row 1 spans y = 32 to 62 with its middle at 47. So 35 is still in the upper half and
        // would leave the top row where it is, while 52 gives insertion row 2. Row 2 has its
        // middle at 77, and 82 gives 3.
        int y;
        int insertion;
    } cases[] = {
        {"within row 0", 2 + 10, -1},
        {"upper half of row 1", 2 + 33, -1},
        {"lower half of row 1", 2 + 50, 2},
        {"lower half of row 2", 2 + 80, 3},
        {"far below the rows", 2 + 200, 3},
        {"above the first row", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again with row 0 as the current item and the press point inside row 0,
        // then goes through press, start and move in that order.
        layers.m_current = 0;
        layers.BeginPress();
        layers.StartReorder(POINT{40, 15});
        layers.MoveReorder(g, POINT{40, c.y});
        EXPECT_EQ(c.insertion, layers.m_insertionRow);
        EXPECT_EQ(c.insertion >= 0, bool(layers.HasPendingMove()));
    }
    // More than 120 px to the right drags out; back within 120 cancels.
    layers.BeginPress();
    layers.StartReorder(POINT{40, 15});
    // The distance is measured from the start point: 161 - 40 = 121 is beyond the limit, while 160
    // - 40 = 120 is not. Dragging out counts as a pending move even though no insertion row is
    // involved.
    layers.MoveReorder(g, POINT{161, 15});
    EXPECT_EQ(1, layers.m_draggedOut);
    EXPECT_TRUE(layers.HasPendingMove());
    layers.MoveReorder(g, POINT{160, 15});
    EXPECT_EQ(0, layers.m_draggedOut);
    EXPECT_FALSE(layers.HasPendingMove());
}

TEST(SelectorListModelTest, LayerDropRowStopsAtTheLastRowOrBelowItWithCtrl)
{
    LayerListModel layers;
    layers.m_acceptDrops = 1;
    auto g = layers.Layout(RECT{0, 0, 200, 300});
    for (const char* name : {"a", "b", "c", "d"})
        layers.AddItem(nullptr, name, "", "", 0, FALSE, g);
    g = layers.Layout(RECT{0, 0, 200, 300});
    // y = 40 lies in row 1, which spans 32 to 62. The value 17 stands for the dragged item and is
    // remembered in m_lastDropped.
    layers.DragOver(g, POINT{50, 40}, 17, false);
    EXPECT_EQ(1, layers.m_dropRow);
    EXPECT_EQ(17, layers.m_lastDropped);
    // The four rows end at 2 + 4 * 30 = 122, so y = 250 is below them. The drop row is held to 3,
    // the last one; with Ctrl it becomes 4, one past the last.
    layers.DragOver(g, POINT{50, 250}, 17, false);
    EXPECT_EQ(3, layers.m_dropRow);
    layers.DragOver(g, POINT{50, 250}, 17, true);
    EXPECT_EQ(4, layers.m_dropRow);
    layers.m_acceptDrops = 0;
    // Clearing the row by hand makes the next check meaningful: a value still at -1 shows that
    // DragOver wrote nothing.
    layers.m_dropRow = -1;
    layers.DragOver(g, POINT{50, 40}, 18, false);
    EXPECT_EQ(-1, layers.m_dropRow);   // ignored while drops are not accepted

    // A flash lasts six ticks.
    layers.FlashItem(2);
    // Counting starts at 1 because the loop body runs only for ticks that return true. The sixth
    // tick returns false and ends the flash, so it has to be counted here.
    int ticks = 1;
    while (layers.FlashTick())
        ++ticks;
    EXPECT_EQ(6, ticks);
    EXPECT_EQ(-1, layers.m_flashPosition);
}
