/*
 * Exercises a curve model whose points, with x and y from 0 to 1, are turned into a 256-entry byte
 * table and a picture. Tests that assign the points directly call Recalculate afterwards, since
 * the table and pixels are derived from them. Mouse tests run ButtonDown, MouseMove and ButtonUp
 * in that order and read the returned code: 8 for a finished change, 5 for a reported drag step, 0
 * for nothing to report. Pointer rows count from the top, while the pixel rows read back through
 * KitPixel count from the bottom. The file tests compare raw bytes on disk.
 */
#include "ui/controls/KitPixelsModel.h"
#include "ui/controls/ProfileCurveModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string TempPath(const char* name) { return testing::TempDir() + "zelim_profile_" + name; }

// The stream is a temporary, so it is flushed and closed when the statement ends and the file can
// be read at once. Opening it also cuts any existing file to zero length.
void WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty vector, so callers notice it through the size.
std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds a file image: a 4-byte count, then the doubles with no padding, x before y. Two points
// take 4 + 4 * 8 = 36 bytes. The count is not checked against the values, which lets the bad-file
// cases make them disagree.
std::vector<char> WprBytes(int count, const std::vector<double>& values)
{
    std::vector<char> out(4 + values.size() * 8);
    std::memcpy(out.data(), &count, 4);
    // An empty vector may return a null pointer from data(), which memcpy must not be given even
    // for zero bytes.
    if (!values.empty())
        std::memcpy(out.data() + 4, values.data(), values.size() * 8);
    return out;
}

ProfileCurveModel Sized(int w = 256, int h = 256)
{
    ProfileCurveModel m;
    m.SetSize(w, h);
    return m;
}

TEST(ProfileCurveModel, NewCurveRisesFromZeroTo255)
{
    ProfileCurveModel m = Sized();
    ASSERT_EQ(m.GetPointCount(), 2);
    // Index -1 is accepted and gives 1.0, the x of the last point here.
    EXPECT_EQ(m.GetPointX(-1), 1.0);
    EXPECT_EQ(m.Table[0], 0);
    EXPECT_EQ(m.Table[255], 255);
    for (int i = 1; i < 256; ++i)
        ASSERT_GE(m.Table[i], m.Table[i - 1]) << i;
    EXPECT_NEAR(m.Table[128], 128, 2);
    // A reset with TRUE switches to band mode and a flat curve at the middle value, 128.
    m.ResetPoints(TRUE);
    EXPECT_TRUE(m.BandMode);
    EXPECT_EQ(m.Table[0], 128);
    EXPECT_EQ(m.Table[200], 128);
}

TEST(ProfileCurveModel, DraggingKeepsEndsAndOrder)
{
    ProfileCurveModel m = Sized();
    m.Points = {{0, 0}, {0.3, 0.3}, {0.6, 0.6}, {1, 1}};
    m.Recalculate();
    // The first point: its x stays 0 whatever the pointer does.
    m.ButtonDown(0, 255);
    EXPECT_EQ(m.DraggedIndex, 0);
    m.MouseMove(100, 128);
    EXPECT_EQ(m.Points[0].x, 0.0);
    // Pointer rows grow downward, so row 128 of 256 gives 1 - 128 / 256 = 0.5.
    EXPECT_NEAR(m.Points[0].y, 0.5, 1e-9);
    EXPECT_EQ(m.ButtonUp().code, 8);
    // An inner point dragged past its right neighbour stops on it.
    m.ButtonDown(77, 180);
    ASSERT_EQ(m.DraggedIndex, 1);
    m.MouseMove(240, 20);
    // Column 240 would be x = 0.94, but x is held at the neighbour's 0.6. Two points may thus
    // share one x during a drag, and the table has to cope with that.
    EXPECT_EQ(m.Points[1].x, 0.6);
    EXPECT_EQ(m.Points[2].x, 0.6);
}

TEST(ProfileCurveModel, ReleaseNearANeighbourMergesInnerPointsOnly)
{
    ProfileCurveModel m = Sized();
    m.Points = {{0, 0}, {0.3, 0.3}, {0.6, 0.6}, {1, 1}};
    m.Recalculate();
    m.ButtonDown(77, 180);
    // This is column 149, row 106, or about (0.582, 0.586). Both distances to (0.6, 0.6) are below
    // 8 / 256 = 0.031.
    m.MouseMove(int(0.6 * 256) - 4, 256 - int(0.6 * 256) + 3);  // within 8 / W in x and y
    EXPECT_EQ(m.MergeCandidate, 1);
    m.MouseMove(120, 100);  // away again: no longer a candidate
    EXPECT_EQ(m.MergeCandidate, -1);
    m.MouseMove(int(0.6 * 256) - 4, 256 - int(0.6 * 256) + 3);
    EXPECT_EQ(m.ButtonUp().code, 8);
    // The merge happens on release; while the button is down the point is only marked as a
    // candidate.
    EXPECT_EQ(m.GetPointCount(), 3);

    // End points survive a drag onto their neighbour and right clicks.
    m.ButtonDown(255, 0);
    EXPECT_EQ(m.DraggedIndex, 2);
    m.MouseMove(250, 256 - int(0.6 * 256));
    m.ButtonUp();
    EXPECT_EQ(m.GetPointCount(), 3);
    // RightButtonDown takes no position and works from the last MouseMove, so each right click
    // needs a move first.
    m.MouseMove(0, 100);
    EXPECT_EQ(m.RightButtonDown().code, 0);
    m.MouseMove(255, 100);
    EXPECT_EQ(m.RightButtonDown().code, 0);
    EXPECT_EQ(m.GetPointCount(), 3);
    m.MouseMove(154, 100);
    EXPECT_EQ(m.RightButtonDown().code, 8);
    EXPECT_EQ(m.GetPointCount(), 2);
}

TEST(ProfileCurveModel, ClickBetweenPointsAddsOneOnTheCurve)
{
    ProfileCurveModel m = Sized();
    // Read before the press, because adding a point recalculates the table.
    const int before = m.Table[127];
    m.ButtonDown(128, 10);
    ASSERT_EQ(m.GetPointCount(), 3);
    EXPECT_EQ(m.DraggedIndex, 1);
    EXPECT_DOUBLE_EQ(m.Points[1].x, 127 / 255.0);
    // The new height comes from the table, not from the pointer: row 10 would have given about
    // 0.96. The curve therefore does not jump when a point is added.
    EXPECT_DOUBLE_EQ(m.Points[1].y, before / 255.0);
    EXPECT_TRUE(m.Dragging);
}

TEST(ProfileCurveModel, NotificationCodes)
{
    ProfileCurveModel m = Sized();
    m.ButtonDown(128, 100);
    EXPECT_EQ(m.MouseMove(130, 90).code, 0);
    m.NotifyWhileDragging = TRUE;
    const ProfileCurveModel::MouseResult r = m.MouseMove(132, 80);
    EXPECT_EQ(r.code, 5);
    EXPECT_TRUE(r.redrawNow);
    EXPECT_EQ(m.ButtonUp().code, 8);
    // The first ButtonUp ended the drag, so a second one must not report another change.
    EXPECT_EQ(m.ButtonUp().code, 0);  // no drag in progress
}

TEST(ProfileCurveModel, ViewModeOneShowsCheckerboardOnly)
{
    ProfileCurveModel m = Sized(80, 40);
    m.ViewMode = 1;
    m.Redraw();
    EXPECT_FALSE(m.AcceptsMouse());
    // The pointer is kept across the later redraws, which works as long as Redraw does not
    // reallocate Pixels. Bytes 0 and 2 of a pixel are blue and red.
    const BYTE* p = KitPixel(m.Pixels.data(), 80, 40, 0);
    EXPECT_EQ(p[2], p[0]);  // no red fill under the curve
    m.ViewMode = 0;
    m.Redraw();
    EXPECT_GT(p[2], p[0]);
    // The silhouette shows in any view mode.
    m.ViewMode = 1;
    m.BackdropOn = TRUE;
    std::memset(m.Backdrop, 255, sizeof m.Backdrop);
    m.Redraw();
    // A weighted mix of silhouette shade 192 and board shade 106: (30720 + 10070) >> 8 = 159.
    EXPECT_EQ(p[0], (192 * 160 + 106 * 95) >> 8);
}

TEST(ProfileCurveModel, HueBackdropFollowsTheSize)
{
    ProfileCurveModel m = Sized(64, 32);
    m.SetHueBackground(TRUE, 0);
    ASSERT_EQ(m.HueBackdrop.size(), size_t(64 * 32 * 4));
    // The hue picture must be rebuilt with the new size, growing from 8192 to 24576 bytes.
    m.SetSize(128, 48);
    EXPECT_EQ(m.HueBackdrop.size(), size_t(128 * 48 * 4));
    // Column 0 is hue 0: a light red.
    const BYTE* p = KitPixel(m.HueBackdrop.data(), 128, 0, 5);
    EXPECT_EQ(p[2], 255);
    EXPECT_LT(p[1], 110);
    EXPECT_LT(p[0], 110);
    // Dragging an end point with the hue picture moves the other end's height too.
    m.ButtonDown(0, 24);
    m.MouseMove(0, 12);
    EXPECT_DOUBLE_EQ(m.Points.back().y, m.Points.front().y);
}

TEST(ProfileCurveModel, WprRoundTripAndBadFiles)
{
    const std::string path = TempPath("round.wpr");
    WriteBytes(path, std::vector<char>(100, 'x'));  // saving replaces a longer file
    ProfileCurveModel m = Sized(32, 32);
    m.Points = {{0, 0.25}, {1, 0.75}};
    ASSERT_TRUE(m.SaveToFile(path.c_str()));
    const std::vector<char> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(bytes, WprBytes(2, {0, 0.25, 1, 0.75}));

    ProfileCurveModel loaded = Sized(32, 32);
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    ASSERT_EQ(loaded.GetPointCount(), 2);
    EXPECT_EQ(loaded.GetPointY(0), 0.25);
    EXPECT_EQ(loaded.GetPointY(1), 0.75);

    struct Case {
        const char* name;
        std::vector<char> bytes;
        BOOL ok;
        // The point count expected after loading into a target that starts with two points. An
        // empty file image is valid and clears them; a refused one leaves both in place.
        int points;
    } cases[] = {
        {"count 0", WprBytes(0, {}), TRUE, 0},
        {"short", WprBytes(2, {0, 0.5, 1}), FALSE, 2},
        {"huge count", WprBytes(0x7fffffff, {0, 0.5}), FALSE, 2},
        {"nan", WprBytes(2, {0, std::numeric_limits<double>::quiet_NaN(), 1, 1}), FALSE, 2},
        {"three bytes", {1, 0, 0}, FALSE, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        ProfileCurveModel target = Sized(32, 32);
        target.Points = {{0, 0.1}, {1, 0.9}};
        target.Recalculate();
        BYTE table[256];
        std::memcpy(table, target.Table, 256);
        EXPECT_EQ(target.LoadFromFile(path.c_str()), c.ok);
        EXPECT_EQ(target.GetPointCount(), c.points);
        // The table must stay the same in every case, even when a count of 0 loads successfully
        // and removes the points.
        EXPECT_EQ(std::memcmp(table, target.Table, 256), 0);
        // After the successful load there is no point 0 left to compare.
        if (!c.ok) {
            EXPECT_EQ(target.GetPointY(0), 0.1);
        }
    }
    EXPECT_FALSE(m.LoadFromFile(TempPath("missing.wpr").c_str()));
    std::remove(path.c_str());
}

}  // namespace

namespace {

TEST(ProfileCurveModel, BandModeFillsBetweenMiddleAndCurve)
{
    ProfileCurveModel m = Sized(64, 100);
    m.BandMode = TRUE;
    m.Points = {{0, 0.8}, {1, 0.8}};  // flat at 204: the band runs from row 50 up to row 80
    m.Recalculate();
    ASSERT_EQ(m.Table[100], 204);
    // The pixels are read straight after Recalculate, so it has to redraw the picture as well as
    // the table.
    const BYTE* inside = KitPixel(m.Pixels.data(), 64, 30, 60);
    const BYTE* above = KitPixel(m.Pixels.data(), 64, 30, 90);
    const BYTE* below = KitPixel(m.Pixels.data(), 64, 30, 20);
    EXPECT_GT(inside[2], inside[0] + 60);
    EXPECT_EQ(above[2], above[0]);
    EXPECT_EQ(below[2], below[0]);
    // Below the middle the fill is the colour divided by 1.5.
    m.Points = {{0, 0.2}, {1, 0.2}};
    m.Recalculate();
    // A bare board of the same size supplies the shade beneath the very pixel tested, so the
    // expected mix does not depend on the checker pattern.
    ProfileCurveModel board = Sized(64, 100);
    board.ViewMode = 1;  // the bare checkerboard
    board.Redraw();
    const int p = KitPixel(board.Pixels.data(), 64, 30, 30)[0];
    const BYTE* lower = KitPixel(m.Pixels.data(), 64, 30, 30);  // between the curve (row 20) and row 50
    // Full red divided by 1.5 is 255 / 1.5 = 170, mixed at 160 against 95 for the board. Blue has
    // no fill part, so only the board's share remains.
    EXPECT_EQ(lower[2], (170 * 160 + p * 95) >> 8);
    EXPECT_EQ(lower[0], (p * 95) >> 8);
}

}  // namespace
