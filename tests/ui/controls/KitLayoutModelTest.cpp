/*
 * Tests the layout and input arithmetic of the controls by direct calls, with no window created.
 * The scroll tests set the fields of a SwitchPanelScroll, call one operation and read back the
 * offset or thumb. The tab test passes the edges it computes on to the hit test, and the number
 * test runs a table of texts through the correction.
 */
#include "ui/controls/SharedDrawing.h"
#include "ui/controls/KitLayoutModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SwitchPanelScroll, StripAppearsOnePixelPastTwelve)
{
    SwitchPanelScroll s;
    s.H = 400;
    s.K = 412;
    s.Decide();
    EXPECT_FALSE(s.StripShown);
    EXPECT_EQ(s.BandHeight, 0);
    s.K = 413;
    s.Decide();
    EXPECT_TRUE(s.StripShown);
    EXPECT_EQ(s.BandHeight, 11);
}

// With K 500 the excess over H is 100, so the thumb is 400 - 100 = 300 long and moves one pixel
// per unit of offset. With K 1000 the same sum would be negative, so the length stops at 20 and
// the travel is 380: offset -300 of -600 gives 300 * 380 / 600 = 190.
TEST(SwitchPanelScroll, ThumbLengthAndTravel)
{
    struct Case {
        int K, offset, start, end;
    } cases[] = {
        {500, 0, 0, 300},     {500, -100, 100, 400}, {500, -37, 37, 337},
        {1000, 0, 0, 20},     {1000, -600, 380, 400}, {1000, -300, 190, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.K << " " << c.offset);
        SwitchPanelScroll s;
        s.H = 400;
        s.K = c.K;
        s.Offset = c.offset;
        int start, end;
        s.Thumb(start, end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

TEST(SwitchPanelScroll, BandJumpsToTheEndAndBackAndArrowsTurnPastHalf)
{
    SwitchPanelScroll s;
    s.H = 400;
    s.K = 1000;
    EXPECT_FALSE(s.ArrowsUp());
    s.PressBand();
    EXPECT_EQ(s.Offset, -600);
    EXPECT_TRUE(s.ArrowsUp());
    s.PressBand();
    EXPECT_EQ(s.Offset, 0);
    s.Offset = -299;
    EXPECT_FALSE(s.ArrowsUp());
    s.Offset = -301;
    EXPECT_TRUE(s.ArrowsUp());
    // A press beside the thumb moves by the distance to its centre, clamped.
    s.Offset = 0;
    s.ThumbTop = 1;
    s.ThumbBottom = 20;
    s.PressTrack(200);
    // The centre of a thumb from 1 to 20 is 21 / 2 = 10 in whole numbers, so the press moves the
    // offset by -190.
    EXPECT_EQ(s.Offset, 10 - 200);
    s.Drag(-5000);
    EXPECT_EQ(s.Offset, 0);
    s.Drag(5000);
    EXPECT_EQ(s.Offset, -600);
}

TEST(TabBarModel, ShadesEdgesAndHits)
{
    EXPECT_EQ(TagPaletteColor(0), RGB(138, 168, 228));
    EXPECT_EQ(TagPaletteColor(15), RGB(255, 219, 117));
    EXPECT_EQ(TabShade(RGB(138, 168, 228), 1), RGB((6 * 138 + 1025) / 10, (6 * 168 + 1025) / 10, 239));
    EXPECT_EQ(TabShade(RGB(138, 168, 228), 2), RGB((414 + 978) / 10, (504 + 999) / 10, (684 + 1069) / 10));
    EXPECT_EQ(TabShade(RGB(138, 168, 228), 3), TabShade(TabShade(RGB(138, 168, 228), 2), 1));
    // White must not overflow its byte: (6 * 255 + 1025) / 10 is 255 after truncation.
    EXPECT_EQ(TabShade(RGB(255, 255, 255), 1), RGB(255, 255, 255));

    // A tab flagged 0 gets no width and no padding: 60 + 30 = 90, then 90 again, then 90 + 50 + 30
    // = 170. Its two edges coincide, so no x can hit it. Hits are shifted by 20, which puts tab 0
    // at 21 to 110 and tab 2 at 111 to 190.
    const std::vector<int> edges = TabEdges({60, 40, 50}, {1, 0, 1});
    EXPECT_EQ(edges, (std::vector<int>{0, 90, 90, 170}));
    struct Case {
        int x, tab;
    } cases[] = {{0, -1}, {20, -1}, {21, 0}, {110, 0}, {111, 2}, {190, 2}, {191, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(TabAt(edges, c.x), c.tab);
    }
}

// Text that is not a plain whole number, or too large for an int, becomes the minimum; a valid
// number out of range moves to the nearer limit. A maximum of 0 sets no upper limit, which is why
// 123456 stands.
TEST(CorrectWholeNumber, ValidationTable)
{
    struct Case {
        const char* text;
        int minimum, maximum;
        const char* expected;  // nullptr: the text stands
    } cases[] = {
        {"-3", 0, 0, "0"},    {"abc", 0, 0, "0"},   {"+5", 0, 0, "0"},     {"007", 0, 0, "0"},
        {"", 0, 0, "0"},      {" 5", 0, 0, "0"},    {"123456", 0, 0, nullptr}, {"150", 0, 100, "100"},
        {"100", 0, 100, nullptr}, {"-3", -5, 10, nullptr}, {"-7", -5, 10, "-5"}, {"12x", 3, 0, "3"},
        {"99999999999", 0, 0, "0"}, {"-0", 0, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CString out;
        const BOOL changed = CorrectWholeNumber(c.text, c.minimum, c.maximum, out);
        EXPECT_EQ(changed, c.expected != nullptr);
        if (c.expected) {
            EXPECT_STREQ(static_cast<const char*>(out), c.expected);
        }
    }
}

}  // namespace
