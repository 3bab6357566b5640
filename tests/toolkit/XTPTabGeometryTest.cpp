// Tab-strip arithmetic: margins by position, fitting, scrolling, navigate buttons, text cuts.
#include "toolkit/docking/XTPTabGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// Every character 5 pixels wide, except "W" at 9: a font the cut can be worked out by hand.
class FixedMeasure : public ITabTextMeasure {
public:
    int TextWidth(const CString& text) override
    {
        ++calls;
        int w = 0;
        for (int i = 0; i < text.GetLength(); ++i)
            w += text.GetAt(i) == 'W' ? 9 : 5;
        return w;
    }
    int calls = 0;
};

}  // namespace

TEST(XTPTabGeometryTest, MarginsTurnToTheTabSide)
{
    // Margins: leading 1, tab side 2, trailing 3, far side 4.
    const RECT margins{1, 2, 3, 4};
    struct Case {
        int position;
        RECT expected;
    } cases[] = {
        {kTabPositionTop, {100 - 1, 200 - 2, 300 + 3, 400 + 4}},
        {kTabPositionLeft, {100 - 2, 200 - 1, 300 + 4, 400 + 3}},
        {kTabPositionBottom, {100 - 1, 200 - 4, 300 + 3, 400 + 2}},
        {kTabPositionRight, {100 - 4, 200 - 1, 300 + 2, 400 + 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        RECT r{100, 200, 300, 400};
        InflateRectByPosition(r, margins, c.position);
        EXPECT_TRUE(SameRect(r, c.expected)) << Text(r);
        DeflateRectByPosition(r, margins, c.position);
        EXPECT_TRUE(SameRect(r, RECT{100, 200, 300, 400})) << Text(r);
    }
}

TEST(XTPTabGeometryTest, BandsLieOnTheTabSide)
{
    const RECT control{10, 20, 210, 120};
    struct Case {
        int position;
        RECT header, client, items;
    } cases[] = {
        {kTabPositionTop, {10, 20, 210, 45}, {10, 44, 210, 120}, {10, 23, 210, 43}},
        {kTabPositionLeft, {10, 20, 35, 120}, {34, 20, 210, 120}, {13, 20, 33, 120}},
        {kTabPositionBottom, {10, 95, 210, 120}, {10, 20, 210, 96}, {10, 97, 210, 117}},
        {kTabPositionRight, {185, 20, 210, 120}, {10, 20, 186, 120}, {187, 20, 207, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const RECT header = TabHeaderBand(control, c.position, 25);
        EXPECT_TRUE(SameRect(header, c.header)) << Text(header);
        const RECT client = TabClientBand(control, header, c.position);
        EXPECT_TRUE(SameRect(client, c.client)) << Text(client);
        const RECT items = TabItemBand(control, c.position, 3, 20);
        EXPECT_TRUE(SameRect(items, c.items)) << Text(items);
    }
}

TEST(XTPTabGeometryTest, EdgesAlongTheStrip)
{
    RECT r{10, 20, 110, 70};
    EXPECT_EQ(TabLengthAlong(r, kTabPositionTop), 100);
    EXPECT_EQ(TabLengthAlong(r, kTabPositionRight), 50);
    SetTabLeadingEdge(r, kTabPositionBottom, 15);
    SetTabTrailingEdge(r, kTabPositionLeft, 60);
    EXPECT_TRUE(SameRect(r, RECT{15, 20, 110, 60})) << Text(r);
    EXPECT_EQ(TabLeadingEdge(r, kTabPositionLeft), 20);
    EXPECT_EQ(TabTrailingEdge(r, kTabPositionTop), 110);
}

TEST(XTPTabGeometryTest, ShrinkCutsTheLongestFirst)
{
    struct Case {
        std::vector<int> lengths;
        int available;
        std::vector<int> expected;
    } cases[] = {
        // The 100 comes down to 60 (excess 50, step 40), then both 60s lose 5.
        {{100, 60, 40}, 150, {55, 55, 40}},
        // Order in the strip does not matter.
        {{40, 100, 60}, 150, {40, 55, 55}},
        // Equal items reach the end of the list: equal, truncated shares.
        {{50, 50}, 91, {45, 45}},
        // Excess 9 within the first step of 30.
        {{80, 50, 50}, 171, {71, 50, 50}},
        // Everything comes down to one level, then shares: 300 / 3.
        {{200, 150, 100}, 300, {100, 100, 100}},
        {{90, 30}, 120, {90, 30}},
        {{90, 30}, 200, {90, 30}},
        {{90}, 40, {40}},
        // Two longest cut in step: excess 15 over a group of 2 loses 7 each.
        {{70, 70, 20}, 145, {63, 63, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available);
        std::vector<int> lengths = c.lengths;
        ShrinkTabLengths(lengths.data(), static_cast<int>(lengths.size()), c.available);
        EXPECT_EQ(lengths, c.expected);
    }
}

TEST(XTPTabGeometryTest, ShrinkOfNothingIsHarmless)
{
    ShrinkTabLengths(nullptr, 0, 10);
    int one = 5;
    ShrinkTabLengths(&one, 1, -3);
    EXPECT_EQ(one, -3);
}

TEST(XTPTabGeometryTest, ClampAddsMarginsThenLimits)
{
    EXPECT_EQ(ClampTabItemLength(50, 3, 4, 0, 0), 57);
    EXPECT_EQ(ClampTabItemLength(50, 3, 4, 80, 0), 80);
    EXPECT_EQ(ClampTabItemLength(50, 3, 4, 0, 40), 40);
    EXPECT_EQ(ClampTabItemLength(50, 3, 4, 80, 60), 60);
}

TEST(XTPTabGeometryTest, ScrollPullsBackWhenSpaceFreesUp)
{
    struct Case {
        int offset, items, area, expected;
    } cases[] = {
        {0, 500, 100, 0},       // not scrolled
        {-50, 500, 100, -50},   // still overflowing
        {-50, 120, 100, -20},   // trailing end pulled to the area's end
        {-50, 80, 100, 0},      // everything fits again
        {-20, 120, 100, -20},   // exactly at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset * 1000 + c.items);
        EXPECT_EQ(PullBackScrollOffset(c.offset, c.items, c.area), c.expected);
    }
}

TEST(XTPTabGeometryTest, EnsureVisibleScrollsTheShortestWay)
{
    // Header 10..110, leading margin 2.
    EXPECT_EQ(EnsureVisibleScrollOffset(-40, 10, 110, 20, 60, 2), -40);
    EXPECT_EQ(EnsureVisibleScrollOffset(-40, 10, 110, -20, 20, 2), -40 + 30 + 2);
    EXPECT_EQ(EnsureVisibleScrollOffset(0, 10, 110, 90, 150, 2), -40);
}

TEST(XTPTabGeometryTest, NavigateButtonsTakeTheTrailingEnd)
{
    RECT area{0, 10, 200, 31};
    RECT button{};
    PlaceNavigateButton(area, button, TRUE, kTabPositionTop);
    // Bottom at the centre 20 + 7, 15 high, 14 wide at the right edge.
    EXPECT_TRUE(SameRect(button, RECT{186, 12, 200, 27})) << Text(button);
    EXPECT_EQ(area.right, 186);

    RECT column{10, 0, 31, 300};
    PlaceNavigateButton(column, button, TRUE, kTabPositionRight);
    EXPECT_TRUE(SameRect(button, RECT{13, 285, 27, 300})) << Text(button);
    EXPECT_EQ(column.bottom, 285);

    PlaceNavigateButton(area, button, FALSE, kTabPositionTop);
    EXPECT_TRUE(SameRect(button, RECT{0, 0, 0, 0}));
    EXPECT_EQ(area.right, 186);
}

TEST(XTPTabGeometryTest, ArrowsShowAndEnableByOverflow)
{
    EXPECT_FALSE(IsLeftArrowEnabled(0));
    EXPECT_TRUE(IsLeftArrowEnabled(-1));
    // Right arrow: items + offset beyond area - 28.
    EXPECT_TRUE(IsRightArrowEnabled(100, 0, 127));
    EXPECT_FALSE(IsRightArrowEnabled(100, 0, 128));
    EXPECT_FALSE(IsRightArrowEnabled(300, -200, 200));

    // Shown when items + offset - margin - 1 exceed the area, or while scrolled.
    EXPECT_TRUE(IsArrowNeeded(kTabLayoutContent, 204, 0, 2, 200));
    EXPECT_FALSE(IsArrowNeeded(kTabLayoutContent, 203, 0, 2, 200));
    EXPECT_TRUE(IsArrowNeeded(kTabLayoutContent, 100, -10, 2, 200));
    EXPECT_FALSE(IsArrowNeeded(kTabLayoutSizeToFit, 900, -10, 2, 200));

    EXPECT_EQ(NavigateButtonReserve(kTabNavigateAlways, kTabPositionTop), 14);
    EXPECT_EQ(NavigateButtonReserve(kTabNavigateAlways, kTabPositionLeft), 15);
    EXPECT_EQ(NavigateButtonReserve(kTabNavigateAutomatic, kTabPositionTop), 0);
}

TEST(XTPTabGeometryTest, PaletteMarkersMapToFixedColours)
{
    EXPECT_EQ(GetItemPaletteColor(0x1000000), RGB(138, 168, 228));
    EXPECT_EQ(GetItemPaletteColor(0x1000003), RGB(240, 158, 159));
    EXPECT_EQ(GetItemPaletteColor(0x1000007), RGB(216, 171, 192));
    EXPECT_EQ(GetItemPaletteColor(0x1000008), 0x1000008u);
    EXPECT_EQ(GetItemPaletteColor(RGB(1, 2, 3)), RGB(1, 2, 3));
}

TEST(XTPTabGeometryTest, AmpersandsStripLikeMnemonics)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Fi&les && folders", "Files & folders"},
        {"&&&a", "&a"},
        {"end&", "end"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_STREQ(StripTabAmpersands(c.in), c.out);
    }
}

TEST(XTPTabGeometryTest, EllipsisCutsTheMiddle)
{
    struct Case {
        const char* text;
        int room;
        const char* expected;
    } cases[] = {
        {"abcdefghij", 50, "abcdefghij"},    // fits exactly
        // room 40: target 25 = five characters, first three and last two.
        {"abcdefghij", 40, "abc...ij"},
        {"abcdefghij", 41, "abc...ij"},
        {"abcdefghij", 15, "..."},           // "..." not narrower than the room
        {"abcdefghij", 10, "..."},
        // target 5: one character, kept from the front.
        {"abcdefghij", 20, "a..."},
        // Wide letters at the front: the first guess is corrected by single steps.
        {"WWWWabcdef", 45, "WW...ef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.room));
        FixedMeasure measure;
        const CString cut = EllipsisInMiddle(c.text, c.room, measure);
        EXPECT_STREQ(cut, c.expected);
        EXPECT_LE(measure.TextWidth(cut), std::max(c.room, 15));
    }
}
