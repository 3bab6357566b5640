// The dock bar's rows over given bar sizes: overlapping bars, a dropped bar, shrinking and
// overflow rows, and the bar array's rows (inserting, removing, stretched bars).
#include "toolkit/commandbars/DockRowLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks how docked bars share rows, in two parts that need no windows. The first turns RowBar
// descriptions into layout input, with a callback that plays the part of measuring a bar, and
// compares the resulting places as text. The second edits flat arrays in which null entries
// separate the rows, again comparing them as text. In these tests a bar's thickness is fixed at
// 22, so a place across the rows maps directly to a row number.
constexpr int kThickness = 22;

// A bar of a natural length; a hiding bar shrinks to any length down to its minimum.
struct RowBar {
    // Where the bar asks to start along the row; it may be negative or lie past the end, and the
    // layout brings it back inside.
    int preferred;
    int natural;
    int minimum = 0;  // 0: cannot hide controls
};

struct RowResult {
    std::vector<XTPDockRowPlace> places;
    int total = 0;
};

// Runs the layout on a description of the bars. Input entries are pushed in the order of bars,
// because the measure callback uses the layout's index to look up the same bar.
RowResult LayOut(const std::vector<RowBar>& bars, int length)
{
    std::vector<XTPDockRowBar> input;
    // A minimum above 0 is what marks the bar as able to hide controls, and so to shrink.
    for (const RowBar& b : bars)
        input.push_back({b.preferred, b.minimum > 0});
    auto measure = [&bars](int index, int along) {
        const RowBar& b = bars[(size_t)index];
        // A hiding bar takes the offered length, held between its minimum and its natural length:
        // with 200 and 50, an offer of 100 gives 100, 30 gives 50 and 400 gives 200. Other bars
        // answer their natural length whatever is offered.
        const int l = b.minimum > 0 ? std::max(std::min(b.natural, along), b.minimum) : b.natural;
        return CSize(l, kThickness);
    };
    RowResult r;
    r.total = XTPLayoutDockRows(input, length, measure, r.places);
    return r;
}

// "left-right@row" for each bar.
std::string Spans(const RowResult& r)
{
    std::string out;
    for (const XTPDockRowPlace& p : r.places) {
        if (!out.empty())
            out += " ";
        // The division turns an offset into a row number, since each row is one thickness high: 44
        // / 22 is row 2.
        out += std::to_string(p.left) + "-" + std::to_string(p.left + p.length) + "@" +
               std::to_string(p.across / kThickness);
    }
    return out;
}

}  // namespace

TEST(DockRowLayoutTest, RowsOverGivenSizes)
{
    struct Case {
        const char* name;
        std::vector<RowBar> bars;  // in the row's list order
        int length;
        const char* spans;
        int total;
    };
    // Spans are listed in the order of the bars, not from left to right. An earlier bar in the
    // list keeps its place: with 120-200 taken, a bar asking for 100 moves left to 40-120. In a
    // row of 300 the right bar shrinks first, to 100; at 150 it stops at its minimum of 50 and the
    // left one takes 100. At 80 even the minimums do not fit, so a second row starts. A bar moved
    // to a new row is still kept inside it: 300 - 200 = 100.
    const Case cases[] = {
        {"apart bars keep their places", {{0, 100}, {300, 100}}, 1000, "0-100@0 300-400@0", 22},
        {"overlap: the later bar moves aside", {{100, 80}, {120, 80}}, 1000,
         "100-180@0 180-260@0", 22},
        {"overlap: the earlier bar stays, the later gives way leftwards", {{120, 80}, {100, 80}},
         1000, "120-200@0 40-120@0", 22},
        {"a dropped bar (first in the list) keeps its place, its neighbour moves left",
         {{200, 80}, {0, 100}, {120, 100}}, 1000, "200-280@0 0-100@0 100-200@0", 22},
        {"a dropped bar over a bar further right pushes it left",
         {{320, 80}, {0, 100}, {300, 100}}, 1000, "320-400@0 0-100@0 220-320@0", 22},
        {"a bar beyond the end comes back inside", {{950, 100}}, 1000, "900-1000@0", 22},
        {"no bar starts before 0", {{-40, 100}}, 1000, "0-100@0", 22},
        {"too long: the right hiding bar shrinks first", {{0, 200, 50}, {200, 200, 50}}, 300,
         "0-200@0 200-300@0", 22},
        {"shorter still: both shrink, the right one to its minimum",
         {{0, 200, 50}, {200, 200, 50}}, 150, "0-100@0 100-150@0", 22},
        {"below the minimums: the rightmost bar takes a new row", {{0, 200, 50}, {200, 200, 50}},
         80, "0-80@0 0-80@1", 44},
        {"bars that cannot hide: the rightmost takes a new row", {{0, 200}, {200, 200}}, 300,
         "0-200@0 100-300@1", 44},
        {"a single bar always fits its row", {{0, 400}}, 300, "0-300@0", 22},
        {"three rows from one", {{0, 200}, {100, 200}, {200, 200}}, 250,
         "0-200@0 50-250@1 50-250@2", 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowResult r = LayOut(c.bars, c.length);
        EXPECT_EQ(Spans(r), c.spans);
        EXPECT_EQ(r.total, c.total);
    }
}

TEST(DockRowLayoutTest, EqualPreferredEdgesFollowTheListAndRepeat)
{
    // Three bars asking for the same place: the list decides, and a second layout with the
    // results as preferred places gives the same row.
    const RowResult first = LayOut({{50, 60}, {50, 60}, {50, 60}}, 1000);
    EXPECT_EQ(Spans(first), "50-110@0 110-170@0 170-230@0");
    std::vector<RowBar> again;
    // The left edges found by the first layout become the preferred ones, so an unchanged row must
    // not drift when it is laid out again.
    for (const XTPDockRowPlace& p : first.places)
        again.push_back({p.left, 60});
    EXPECT_EQ(Spans(LayOut(again, 1000)), Spans(first));
}

namespace {

// Bars are small integers cast to pointers; 0 ends a row.
XTPDockBarArray Array(std::initializer_list<int> entries)
{
    // The arrays in these tests start and end with a 0, and a lone 0 is a dock bar without bars,
    // one separator serving as both ends.
    XTPDockBarArray out;
    for (int e : entries)
        out.push_back(reinterpret_cast<void*>((intptr_t)e));
    return out;
}

// Writes a separator as "|" and a bar as its number. Bars use single digits, so "|12|3|" reads
// without doubt as bars 1 and 2, then bar 3.
std::string Rows(const XTPDockBarArray& bars)
{
    std::string out;
    for (void* b : bars)
        out += b ? std::to_string((intptr_t)b) : std::string("|");
    return out;
}

}  // namespace

TEST(DockRowLayoutTest, InsertingByThePointAcrossTheRows)
{
    // Rows 1 2 (far edge 22) and 3 (far edge 44).
    auto edgeOf = [](void* bar) { return (intptr_t)bar == 3 ? 44 : 22; };
    struct Case {
        const char* name;
        int c;
        const char* rows;
        int index;
    };
    // The index is the new bar's position in the array with separators counted: in "|12|9|3|" the
    // 9 is entry 4. A point strictly between two edges joins that row at its front, while a point
    // on an edge opens a new row there.
    const Case cases[] = {
        {"inside the first row: first in that row", 10, "|912|3|", 1},
        {"inside the second row", 30, "|12|93|", 4},
        {"on the first row's far edge: a new row in front of the second", 22, "|12|9|3|", 4},
        {"on the top edge: a new first row", 0, "|9|12|3|", 1},
        {"before the first row: a new first row", -5, "|9|12|3|", 1},
        {"past the last row: a new last row", 60, "|12|3|9|", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The array is built again for each case because the insertion changes it in place.
        XTPDockBarArray bars = Array({0, 1, 2, 0, 3, 0});
        const int index = XTPDockArrayInsert(bars, reinterpret_cast<void*>(9), c.c, edgeOf);
        EXPECT_EQ(Rows(bars), c.rows);
        EXPECT_EQ(index, c.index);
    }
    // Hidden bars give their row no extent: the point passes it.
    XTPDockBarArray bars = Array({0, 1, 0});
    // An edge of -1 stands for a hidden bar, so even a point at 10 lies past this row and the new
    // bar gets a row after it.
    XTPDockArrayInsert(bars, reinterpret_cast<void*>(9), 10, [](void*) { return -1; });
    EXPECT_EQ(Rows(bars), "|1|9|");
    XTPDockBarArray empty = Array({0});
    // The new bar lands at index 1, behind the opening separator, and a closing one is added.
    EXPECT_EQ(XTPDockArrayAppend(empty, reinterpret_cast<void*>(9)), 1);
    EXPECT_EQ(Rows(empty), "|9|");
}

TEST(DockRowLayoutTest, RemovingLeavesNoEmptyRow)
{
    struct Case {
        std::initializer_list<int> before;
        int bar;
        int skip;
        const char* after;
        BOOL removed;
    };
    // A skip of -1 protects no entry. When a row loses its only bar, one of its separators goes
    // too, so {0, 1, 0} ends as a single 0. In the last case bar 1 is at indices 1 and 4; index 1
    // is skipped, so entry 4 goes together with its row. A bar that is not found leaves the array
    // as it was and gives FALSE.
    const Case cases[] = {
        {{0, 1, 0, 2, 0}, 2, -1, "|1|", TRUE},
        {{0, 1, 0, 2, 0}, 1, -1, "|2|", TRUE},
        {{0, 1, 2, 0}, 1, -1, "|2|", TRUE},
        {{0, 1, 2, 0}, 2, -1, "|1|", TRUE},
        {{0, 1, 0}, 1, -1, "|", TRUE},
        {{0, 1, 0}, 7, -1, "|1|", FALSE},
        // A bar moved within its dock bar: the old entry goes, not the new one.
        {{0, 1, 2, 0, 1, 0}, 1, 1, "|12|", TRUE},
    };
    for (const Case& c : cases) {
        XTPDockBarArray bars = Array(c.before);
        // The trace text is made before the removal, so a failure shows the original rows.
        SCOPED_TRACE(Rows(bars) + " without " + std::to_string(c.bar));
        EXPECT_EQ(XTPDockArrayRemove(bars, reinterpret_cast<void*>((intptr_t)c.bar), c.skip),
                  c.removed);
        EXPECT_EQ(Rows(bars), c.after);
    }
}

TEST(DockRowLayoutTest, AStretchedBarHasARowOfItsOwn)
{
    auto stretched = [](void* bar) { return (intptr_t)bar == 5; };
    struct Case {
        std::initializer_list<int> before;
        const char* after;
    };
    // Bar 5 is the stretched one. Separators are added only on sides where it has a neighbour:
    // "|152|" needs two and "|51|" one, while a bar already alone in its row gets none, as a
    // second separator would make an empty row.
    const Case cases[] = {
        {{0, 1, 5, 2, 0}, "|1|5|2|"},
        {{0, 5, 1, 0}, "|5|1|"},
        {{0, 1, 5, 0}, "|1|5|"},
        {{0, 5, 0, 1, 0}, "|5|1|"},
    };
    for (const Case& c : cases) {
        XTPDockBarArray bars = Array(c.before);
        SCOPED_TRACE(Rows(bars));
        XTPDockArraySeparateStretched(bars, stretched);
        EXPECT_EQ(Rows(bars), c.after);
    }
}
