#include "ui/controls/HistogramModel.h"
#include "ui/controls/KitPixelsModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Channels {
    std::vector<DWORD> r, g, b, l;
    explicit Channels(size_t n) : r(n), g(n), b(n), l(n) {}
};

const BYTE* At(const CQuickBitmap& bmp, int x, int row) { return KitPixel(bmp.Bits, bmp.Width, x, row); }

TEST(HistogramModel, SingleFullBinSpreadsOverLowerNeighbours)
{
    Channels c(256);
    c.r[100] = c.g[100] = c.b[100] = 1000;
    HistogramModel m(false);
    m.SetSize(64, 32);
    m.SetHistogram(c.r.data(), c.g.data(), c.b.data(), c.l.data(), 255);
    for (const std::vector<DWORD>* a : {&c.r, &c.g, &c.b}) {
        EXPECT_EQ((*a)[97], 0u);
        EXPECT_EQ((*a)[98], 250u);
        EXPECT_EQ((*a)[99], 500u);
        EXPECT_EQ((*a)[100], 375u);
        EXPECT_EQ((*a)[101], 0u);
    }
    EXPECT_EQ(m.Maximum[0], 500);
    EXPECT_EQ(m.Count, 255);
}

TEST(HistogramModel, SmallAndOversizedCountsStayInsideTheArrays)
{
    // Arrays exactly as long as the bins drawn: any read past them shows under the sanitizer.
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        Channels c(size_t(count) + 1);
        c.r[0] = 7;
        HistogramModel m(true);
        m.SetSize(16, 16);
        m.SetHistogram(c.r.data(), c.g.data(), c.b.data(), c.l.data(), count);
        EXPECT_EQ(m.Count, count);
        EXPECT_EQ(c.r[0], 7u);  // below two bins there is nothing to smooth
    }
    Channels c(256);
    c.r[255] = 9;
    HistogramModel m(false);
    m.SetSize(300, 10);
    m.SetHistogram(c.r.data(), c.g.data(), c.b.data(), c.l.data(), 1000);
    EXPECT_EQ(m.Count, 255);
    EXPECT_EQ(c.r[255], 9u);  // the last bin is drawn but never smoothed
}

TEST(HistogramModel, WithoutArraysOnlyTheCheckerboard)
{
    HistogramModel m(false);
    m.SetSize(80, 40);  // squares of 10, then 11 pixels
    m.Render();
    struct Case {
        int x, row, grey;
    } cases[] = {{0, 0, 113}, {9, 0, 113}, {10, 0, 105}, {20, 0, 105}, {21, 0, 113},
                 {0, 10, 105}, {10, 10, 113}, {79, 39, 113}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.row);
        const BYTE* p = At(m.Final, k.x, k.row);
        EXPECT_EQ(p[0], k.grey);
        EXPECT_EQ(p[1], k.grey);
        EXPECT_EQ(p[2], k.grey);
    }
}

TEST(HistogramModel, FirstWindowScalesEachChannelToTheTopSecondOnlyTheLargest)
{
    const int H = 100;
    for (bool common : {false, true}) {
        SCOPED_TRACE(common);
        Channels c(256);
        for (int i = 0; i < 256; ++i) {
            c.r[i] = 10;  // even counts survive the smoothing unchanged
            c.g[i] = 5;
        }
        HistogramModel m(common);
        m.SetSize(256, H);
        m.SetHistogram(c.r.data(), c.g.data(), c.b.data(), c.l.data(), 255);
        const BYTE* top = At(m.Final, 40, H - 1);
        if (!common) {
            // Both the red and the green bar reach the top row; blue (all zero) does not.
            const int grey = At(m.Final, 40, H - 1)[0];
            EXPECT_EQ(top[2], (60 * 255 + 195 * grey) >> 8);
            EXPECT_EQ(top[1], (60 * 255 + 195 * grey) >> 8);
            // The empty blue channel still lights its top row, row 0.
            HistogramModel empty(false);
            empty.SetSize(256, H);
            empty.Render();
            EXPECT_EQ(At(m.Final, 40, 0)[0], (60 * 255 + 195 * At(empty.Final, 40, 0)[0]) >> 8);
        } else {
            // Red's top row is red alone at 64; green stops at half the height.
            EXPECT_EQ(top[2], 64);
            EXPECT_EQ(top[1], 0);
            const BYTE* greenTop = At(m.Final, 40, H / 2);
            EXPECT_EQ(greenTop[1], 64);
            EXPECT_EQ(greenTop[2], 0);
            EXPECT_NE(At(m.Final, 40, H / 2 + 1)[1], 64);
        }
    }
}

TEST(HistogramModel, EditingNeedsTheOffsetCurve)
{
    Channels c(256);
    for (int i = 0; i < 256; ++i)
        c.r[i] = c.g[i] = c.b[i] = 10;
    HistogramModel m(false);
    m.SetSize(255, 100);
    m.SetHistogram(c.r.data(), c.g.data(), c.b.data(), c.l.data(), 255);
    m.DisplayMode = 4;
    EXPECT_FALSE(m.ButtonDown(10, 10));  // editing off
    m.Editing = TRUE;
    EXPECT_FALSE(m.ButtonDown(10, 10));  // no curve attached: nothing to change
    m.ButtonUp();

    m.OffsetCurve = new int[256]();
    // Scale 100 / 10 = 10 pixels per count; y = 50 is 5 counts up, the bar is 10: offset -5.
    EXPECT_TRUE(m.ButtonDown(10, 50));
    EXPECT_EQ(m.OffsetCurve[10], -5);
    EXPECT_FALSE(m.MouseMove(10, 50));
    // Moving right by four bins to the top fills bins 10..13 on the line, bin 14 not yet.
    EXPECT_TRUE(m.MouseMove(14, 0));
    EXPECT_EQ(m.OffsetCurve[10], -5);
    EXPECT_EQ(m.OffsetCurve[12], (static_cast<int>(5 + 5 * 2 / 4.0) - 10));
    EXPECT_EQ(m.OffsetCurve[14], 0);
    m.ButtonUp();
    EXPECT_FALSE(m.MouseMove(20, 0));
}

}  // namespace

namespace {

TEST(HistogramModel, RangeShadingGridAndMarker)
{
    // First window: left of low darker, right of high lighter; the display bitmap stays clean.
    HistogramModel first(false);
    first.SetSize(255, 20);
    first.RangeLow = 51;    // column 51
    first.RangeHigh = 204;  // column 204
    first.Render();
    const int grey = At(first.Display, 10, 0)[0];
    EXPECT_EQ(At(first.Final, 10, 0)[0], (grey * 165) >> 8);
    const int right = At(first.Display, 230, 0)[0];
    EXPECT_EQ(At(first.Final, 230, 0)[0], (right * 165 + 22950) >> 8);
    EXPECT_EQ(At(first.Final, 100, 0)[0], At(first.Display, 100, 0)[0]);

    // Second window: both sides darker, the marker column's red byte full.
    HistogramModel second(true);
    second.SetSize(255, 20);
    second.RangeLow = 51;
    second.RangeHigh = 204;
    second.Marker = 128;
    second.Render();
    EXPECT_EQ(At(second.Final, 230, 0)[0], (At(second.Display, 230, 0)[0] * 165) >> 8);
    const int markerColumn = static_cast<int>(128 / 255.0 * (204 - 51)) + 51;
    EXPECT_EQ(At(second.Final, markerColumn, 5)[2], 255);
    EXPECT_NE(At(second.Final, markerColumn + 1, 5)[2], 255);

    // The grid halves the middle column and takes two thirds of the quarter columns.
    HistogramModel grid(false);
    grid.SetSize(200, 10);
    grid.Grid = TRUE;
    grid.Render();
    HistogramModel plain(false);
    plain.SetSize(200, 10);
    plain.Render();
    EXPECT_EQ(At(grid.Final, 100, 3)[1], At(plain.Final, 100, 3)[1] / 2);
    EXPECT_EQ(At(grid.Final, 50, 3)[1], At(plain.Final, 50, 3)[1] * 2 / 3);
    EXPECT_EQ(At(grid.Final, 150, 3)[1], At(plain.Final, 150, 3)[1] * 2 / 3);
    EXPECT_EQ(At(grid.Final, 120, 3)[1], At(plain.Final, 120, 3)[1]);
}

TEST(HistogramModel, HueModeSpectrumAndOverlay)
{
    HistogramModel m(true);
    m.SetSize(360, 50);
    m.HueMode = TRUE;
    m.RangeLow = 0;
    m.RangeHigh = 0;  // no overlay
    m.Render();
    EXPECT_EQ(At(m.Final, 0, 10)[2], 255);   // hue 0: red leads
    EXPECT_GT(At(m.Final, 120, 10)[1], At(m.Final, 120, 10)[2]);  // hue 120: green leads
    EXPECT_EQ(0, std::memcmp(m.Final.Bits, m.Display.Bits, size_t(360) * 50 * 4));
    m.RangeLow = 120;   // centre at hue 120
    m.RangeHigh = 60;   // width
    m.Marker = 240;
    m.Render();
    const int markerColumn = 240;
    EXPECT_EQ(At(m.Final, markerColumn, 40)[0], BYTE(At(m.Display, markerColumn, 40)[0] * 0.6));
}

}  // namespace
