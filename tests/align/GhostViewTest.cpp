// The ghost preview's picture: brush disc, tint, mapping, scroll ranges, zoom and strokes.
#include "tests/align/GhostPairSupport.h"
#include "align/GhostView.h"
#include "image/CISImageEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using aligntest::SolidPair;

// Exercises the preview's picture in plain memory, without a window. The fixture joins two solid
// pair images and a GhostView; tests scroll, zoom, paint or compose through the view, then look at
// its fields, image B's mask bytes or the display buffer. The view gets raw pointers to images the
// fixture owns, which are declared before it and so outlive it. Free helpers such as StrokeSteps
// and GhostTint are checked directly, against tables or a per-pixel rule.
struct ViewFixture {
    std::unique_ptr<CISImageEx> a, b;
    GhostView view;
    ViewFixture(int width, int height, int displayWidth, int displayHeight)
        : a(SolidPair(width, height, 100, 150, 200)), b(SolidPair(width, height, 50, 60, 70))
    {
        view.ImageA = a.get();
        view.ImageB = b.get();
        view.DisplayWidth = displayWidth;
        view.DisplayHeight = displayHeight;
        // Comes last because the ranges and the centring follow from the sizes set above.
        view.UpdateScrollRanges();
    }
    BYTE Mask(int x, int y) const { return b->GetPixels()[(size_t(y) * b->Width + x) * 4 + 3]; }
};

TEST(GhostViewTest, BrushDiscFollowsTheCentreAndRadiusRule)
{
    struct Case {
        // In these cases b is (n - 1) / 2 but at least 1, and q is b squared, less 1 when b is
        // odd: size 11 gives 5 and 24. Sizes 2 and 3 get q = 0, and no distance is below 0, so
        // their discs are empty. An inside of -1 skips the count.
        int n, b, q, inside;
    } cases[] = {{10, 4, 16, 45}, {11, 5, 24, 69}, {2, 1, 0, 0}, {3, 1, 0, 0}, {60, 29, 840, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(BrushCentre(c.n), c.b);
        EXPECT_EQ(BrushRadiusSquare(c.n), c.q);
        std::vector<BYTE> disc = BuildBrushDisc(c.n);
        ASSERT_EQ(disc.size(), size_t(c.n) * c.n);
        int inside = 0;
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j) {
                const int d = (i - c.b) * (i - c.b) + (j - c.b) * (j - c.b);
                EXPECT_EQ(disc[size_t(i) * c.n + j], d < c.q ? 255 : 0) << i << "," << j;
                inside += disc[size_t(i) * c.n + j] == 255;
            }
        if (c.inside >= 0) {
            EXPECT_EQ(inside, c.inside);
        }
    }
    EXPECT_EQ(BuildBrushDisc(1), std::vector<BYTE>{255});
    // Size 10: row 4 reaches from column 1 to 7; column 0 and row 0 stay empty.
    std::vector<BYTE> ten = BuildBrushDisc(10);
    EXPECT_EQ(ten[4 * 10 + 1], 255);
    EXPECT_EQ(ten[4 * 10 + 7], 255);
    // Column 0 is 4 away from the centre, and 16 is not below q = 16; column 1 is 3 away, and 9
    // is.
    EXPECT_EQ(ten[4 * 10 + 0], 0);
    EXPECT_EQ(ten[4 * 10 + 8], 0);
    EXPECT_EQ(ten[0 * 10 + 4], 0);
}

TEST(GhostViewTest, TintByMaskValue)
{
    const BYTE a[4] = {100, 150, 200, 0};
    struct Case {
        // The masks sit on both sides of each limit: 10/11, 29/30 and 200/201. The blend is the
        // mean of both images, (100 + 50) / 2 = 75. In the red band the mask value counts too.
        int m;
        BYTE r, g, b;
    } cases[] = {
        {0, 75, 105, 135},    {10, 75, 105, 135},   // blend
        {11, 37, 55, 233},    {29, 37, 55, 233},    // blue
        {30, 75, 176, 213},   {200, 75, 176, 213},  // cyan
        {201, 160, 91, 121},  {255, 176, 75, 100},  // red, strongest at 255
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        const BYTE b[4] = {50, 60, 70, BYTE(c.m)};
        BYTE out[3];
        GhostTint(a, b, out);
        EXPECT_EQ(out[0], c.r);
        EXPECT_EQ(out[1], c.g);
        EXPECT_EQ(out[2], c.b);
    }
}

TEST(GhostViewTest, SmallPictureAtFactorOneIsCentredWithoutRanges)
{
    ViewFixture f(100, 80, 300, 200);
    EXPECT_EQ(f.view.RangeH, 0);
    EXPECT_EQ(f.view.RangeV, 0);
    // Half the spare room, negated: (300 - 100) / 2 = 100. At factor 1 an image column is the
    // display column plus the scroll, so display column 100 is image column 0.
    EXPECT_EQ(f.view.ScrollX, -100);
    EXPECT_EQ(f.view.ScrollY, -60);
    f.view.SetScrollPosition(40, 40);  // nothing to scroll: stays centred
    EXPECT_EQ(f.view.ScrollX, -100);
    EXPECT_EQ(f.view.ScrollY, -60);
    int ix, iy;
    EXPECT_FALSE(f.view.MapToImage(99, 100, ix, iy));
    EXPECT_TRUE(f.view.MapToImage(100, 60, ix, iy));
    EXPECT_EQ(ix, 0);
    EXPECT_EQ(iy, 0);
    EXPECT_FALSE(f.view.MapToImage(200, 60, ix, iy));
}

TEST(GhostViewTest, RangesLeaveRoomForTheBars)
{
    ViewFixture f(500, 400, 300, 200);
    EXPECT_EQ(f.view.RangeH, 500 - 300 + 13);
    EXPECT_EQ(f.view.RangeV, 400 - 200 + 13);  // the horizontal bar is shown
    ViewFixture g(310, 150, 300, 200);
    EXPECT_EQ(g.view.RangeH, 23);
    EXPECT_EQ(g.view.RangeV, 0);  // 150 + 13 still fits 200: centred
    // Centring uses the full display height, (200 - 150) / 2 = 25, although the horizontal bar is
    // shown.
    EXPECT_EQ(g.view.ScrollY, -25);
}

TEST(GhostViewTest, ScrollStepsOfFiveAndTwentyClampedToTheRange)
{
    struct Case {
        // The codes are those of the Windows scroll messages: 0 and 1 step by a line, 2 and 3 by a
        // page, 4 and 5 take the thumb's position. Here 6 and 8 change nothing. With the range at
        // 100, 95 + 20 = 115 stops at 100.
        int code, thumb, start, expected;
        bool changes;
    } cases[] = {
        {0, 0, 50, 45, true},  {1, 0, 50, 55, true},   {2, 0, 50, 30, true},
        {3, 0, 50, 70, true},  {4, 77, 50, 77, true},  {5, 99, 50, 99, true},
        {0, 0, 3, 0, true},    {3, 0, 95, 100, true},  {5, 150, 50, 100, true},
        {8, 0, 50, 50, false}, {6, 0, 50, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " from " << c.start);
        int position = c.start;
        EXPECT_EQ(GhostView::ScrollStep(c.code, c.thumb, 100, position), c.changes);
        EXPECT_EQ(position, c.expected);
    }
}

TEST(GhostViewTest, ZoomingInFromAFittingPictureJumpsToTheRangeEnds)
{
    ViewFixture f(1000, 800, 300, 200);
    ASSERT_TRUE(f.view.SetZoom(f.view.FitZoom()));
    EXPECT_DOUBLE_EQ(f.view.Zoom, 4.0);
    EXPECT_EQ(f.view.RangeH, 0);
    EXPECT_EQ(f.view.ScrollX, -25);  // 250 wide picture centred in 300
    ASSERT_TRUE(f.view.SetZoom(2.0));
    EXPECT_EQ(f.view.RangeH, 213);
    EXPECT_EQ(f.view.RangeV, 213);
    // The old range of 0 gives no fraction to carry over, so the position goes to the far end.
    EXPECT_EQ(f.view.ScrollX, 213);
    EXPECT_EQ(f.view.ScrollY, 213);
    // Half way keeps its fraction.
    f.view.SetScrollPosition(100, 0);
    ASSERT_TRUE(f.view.SetZoom(1.0));
    EXPECT_EQ(f.view.RangeH, 713);
    // 100 of 213 is carried over to the new range: 713 x 100 / 213 = 334.7, truncated to 334.
    EXPECT_EQ(f.view.ScrollX, int(713 * (100.0 / 213)));
    EXPECT_EQ(f.view.ScrollY, 0);
    // Below 1 is raised to 1.
    ASSERT_TRUE(f.view.SetZoom(0.25));
    EXPECT_DOUBLE_EQ(f.view.Zoom, 1.0);
}

TEST(GhostViewTest, AnEmptyDisplayKeepsTheZoom)
{
    ViewFixture f(1000, 800, 0, 200);
    f.view.Zoom = 2.5;
    EXPECT_EQ(f.view.FitZoom(), 0.0);
    // The 0 from FitZoom means that there is no fit; SetZoom must refuse it here, not raise it to
    // 1 as it does with 0.25 on a usable display.
    EXPECT_FALSE(f.view.SetZoom(f.view.FitZoom()));
    EXPECT_FALSE(f.view.SetZoom(3.0));
    EXPECT_DOUBLE_EQ(f.view.Zoom, 2.5);
    std::vector<BYTE> display(3, 7);
    f.view.Compose(display.data(), CRect());  // nothing to compose, nothing written
    EXPECT_EQ(display[0], 7);
}

TEST(GhostViewTest, StrokeStepsEndExactlyAtTheTarget)
{
    std::vector<CPoint> steps = StrokeSteps(CPoint(0, 0), CPoint(30, 10));
    // The longer axis sets the number of points. Both ends are among them, so 30 points serve 31
    // columns and one column has no step of its own.
    ASSERT_EQ(steps.size(), 30u);
    EXPECT_EQ(steps.front(), CPoint(0, 0));
    EXPECT_EQ(steps[3], CPoint(3, 1));  // 3 x (1/3) truncates to 1 in single precision
    EXPECT_EQ(steps.back(), CPoint(30, 10));
    EXPECT_EQ(StrokeSteps(CPoint(5, 5), CPoint(5, 5)), std::vector<CPoint>{CPoint(5, 5)});
    std::vector<CPoint> back = StrokeSteps(CPoint(10, 0), CPoint(0, -4));
    ASSERT_EQ(back.size(), 10u);
    EXPECT_EQ(back[1], CPoint(9, 0));  // truncated toward zero: -0.4 is 0
    EXPECT_EQ(back.back(), CPoint(0, -4));
}

// The per-pixel rule the spans must reproduce.
void BrushPerPixel(BYTE* pair, int width, int height, const std::vector<BYTE>& disc, int n,
                   double left, double top, bool paint)
{
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            // The cast truncates toward zero, so with left at -0.5 brush columns 0 and 1 both land
            // on image column 0. Spans that rounded down instead would differ there.
            const int x = static_cast<int>(left + k);
            const int y = static_cast<int>(top + j);
            if (x < 0 || y < 0 || x >= width || y >= height)
                continue;
            BYTE& m = pair[(size_t(y) * width + x) * 4 + 3];
            const BYTE d = disc[size_t(j) * n + k];
            // Disc bytes are 0 or 255, so a mask byte is set or cleared completely, or left as it
            // was.
            m = paint ? BYTE(m | d) : BYTE(m & (255 - d));
        }
}

TEST(GhostViewTest, RowSpansMatchThePerPixelRuleByteForByte)
{
    const int width = 37, height = 29;
    // Whole and fractional places, overhang at each edge and, at (-20, -20), small discs wholly
    // outside the picture.
    const double positions[][2] = {{10, 8},      {-3.5, 4.25}, {-0.5, -0.5}, {30.75, 25.5},
                                   {0.4, 12.9},  {-20, -20},   {33, -6.6},   {2.5, 26.01}};
    for (int n : {1, 2, 3, 4, 10, 11, 25, 60}) {
        const std::vector<BYTE> disc = BuildBrushDisc(n);
        for (const auto& pos : positions)
            for (bool paint : {true, false}) {
                SCOPED_TRACE(testing::Message() << "n " << n << " at " << pos[0] << "," << pos[1]
                                                << (paint ? " paint" : " erase"));
                std::vector<BYTE> spans(size_t(width) * height * 4), pixels;
                for (size_t i = 0; i < spans.size(); ++i)
                    spans[i] = BYTE(i * 37 % 251);  // every mask value, not just 0 and 255
                pixels = spans;
                ApplyBrush(spans.data(), width, height, disc, n, pos[0], pos[1], paint);
                BrushPerPixel(pixels.data(), width, height, disc, n, pos[0], pos[1], paint);
                // The colour bytes are compared too, so a write beside the mask shows up.
                EXPECT_EQ(spans, pixels);
            }
    }
}

TEST(GhostViewTest, StrokePaintsAtEveryStepAndMarksTheMaskChanged)
{
    ViewFixture f(100, 80, 100, 80);
    f.view.SetBrushSize(5);  // b = 2, q = 4: the 3 x 3 square around the centre
    EXPECT_EQ(f.view.ScrollX, 0);
    // The last argument is false to start a stroke and true to carry on from LastStroke.
    CRect touched = f.view.PaintStroke(0, 0, true, false);
    touched = f.view.PaintStroke(30, 10, true, true);
    // The box around both ends grows by b = 2 and is not cut to the picture. Its right side is
    // exclusive, so 32 still takes in column 31, the last one painted.
    EXPECT_EQ(touched, CRect(-2, -2, 32, 12));
    EXPECT_EQ(f.view.Changed, 1);
    EXPECT_EQ(f.view.LastStroke, CPoint(30, 10));
    for (const CPoint& p : StrokeSteps(CPoint(0, 0), CPoint(30, 10))) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(f.Mask(p.x, p.y), 255);  // the disc centre sits on the point
    }
    EXPECT_EQ(f.Mask(50, 50), 0);
    // Erasing clears along the way.
    f.view.PaintStroke(30, 10, false, false);
    EXPECT_EQ(f.Mask(30, 10), 0);
    EXPECT_EQ(f.Mask(29, 9), 0);
    EXPECT_EQ(f.Mask(27, 9), 255);  // from the step at (26, 8)
}

TEST(GhostViewTest, ABrushJustOutsideThePicturePaintsNothing)
{
    ViewFixture f(100, 80, 100, 80);
    f.view.SetBrushSize(20);
    // The brush centre decides, not the disc's reach: each of these three points lies one pixel
    // off the picture, so the whole stroke is dropped.
    f.view.PaintStroke(-1, 40, true, false);    // the disc would reach 9 columns in
    f.view.PaintStroke(100, 40, true, false);
    f.view.PaintStroke(50, 80, true, false);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(f.Mask(x, y), 0) << x << "," << y;
    EXPECT_EQ(f.view.Changed, 0);
    f.view.PaintStroke(0, 40, true, false);
    EXPECT_EQ(f.Mask(0, 40), 255);
}

TEST(GhostViewTest, ComposeBlendsTintsAndFramesWithTheBorderGrey)
{
    ViewFixture f(4, 2, 20, 18);  // centred: scroll (-8, -8)
    ASSERT_EQ(f.view.ScrollX, -8);
    ASSERT_EQ(f.view.ScrollY, -8);
    f.b->GetPixels()[3] = 255;  // image pixel (0, 0) fully masked
    std::vector<BYTE> display(20 * 18 * 3, 0);
    // An empty rectangle asks for the whole display.
    f.view.Compose(display.data(), CRect());
    auto at = [&](int x, int y) { return &display[(size_t(y) * 20 + x) * 3]; };
    EXPECT_EQ(at(0, 0)[0], kGhostBorderGrey);
    // The picture takes display columns 8 to 11 and rows 8 to 9, so this pixel and (8, 10) are the
    // first ones past its right and bottom edges.
    EXPECT_EQ(at(12, 8)[2], kGhostBorderGrey);
    EXPECT_EQ(at(8, 10)[1], kGhostBorderGrey);
    EXPECT_EQ(at(8, 8)[0], 176);  // red tint of (100, 150, 200) at 255
    EXPECT_EQ(at(9, 8)[0], 75);   // blend
    EXPECT_EQ(at(9, 8)[2], 135);
    // A region recomposes only itself.
    std::fill(display.begin(), display.end(), BYTE(1));
    // Right and bottom are exclusive, so this is a single pixel.
    f.view.Compose(display.data(), CRect(9, 8, 10, 9));
    EXPECT_EQ(at(9, 8)[0], 75);
    EXPECT_EQ(at(8, 8)[0], 1);
}

}  // namespace
