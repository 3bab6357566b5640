// The curve model: sorting, rasterisation and the archive form.
#include "hdr/CSplineCurve.h"

#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/CMemFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The fill of -7 lies outside the range of table values, so an entry that Rasterize did not write
// can be recognised.
std::vector<float> Rasterize(CSplineCurve& curve, int n, float fill = -7.0f)
{
    std::vector<float> table(n, fill);
    curve.Rasterize(table.data(), n);
    return table;
}

}  // namespace

TEST(CSplineCurveTest, Accessors)
{
    CSplineCurve curve;
    EXPECT_EQ(curve.GetTension(), 0.3);
    // Index -1 means the last point, and on an empty curve it yields 0 like an index out of range.
    // Other negative indexes, such as -2, are not counted from the end.
    EXPECT_EQ(curve.GetPointY(-1), 0.0);
    curve.AddPoint(0.1, 0.2);
    curve.AddPoint(0.5, 0.6);
    curve.AddPoint(0.9, 0.7);
    EXPECT_EQ(curve.GetPointCount(), 3);
    EXPECT_EQ(curve.GetPointY(-1), 0.7);
    EXPECT_EQ(curve.GetPointX(1), 0.5);
    EXPECT_EQ(curve.GetPointY(5), 0.0);
    EXPECT_EQ(curve.GetPointY(-2), 0.0);
    curve.RemoveAll();
    EXPECT_EQ(curve.GetPointCount(), 0);
}

TEST(CSplineCurveTest, SortsStablyAndPinsTheEnds)
{
    CSplineCurve curve;
    curve.AddPoint(0.7, 0.1);
    curve.AddPoint(0.3, 0.2);
    curve.AddPoint(0.5, 0.3);
    curve.AddPoint(0.3, 0.4);
    // Sorting by x gives 0.3, 0.3, 0.5, 0.7. The two points at 0.3 keep the order they were added
    // in, so y = 0.2 stays ahead of 0.4. Then the first x is moved to 0 and the last to 1 while
    // their y values stay, which is why 0.2 ends up at x = 0 and 0.1 at x = 1.
    curve.SortPoints();
    const double xs[] = {0.0, 0.3, 0.5, 1.0}, ys[] = {0.2, 0.4, 0.3, 0.1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(curve.GetPointX(i), xs[i]);
        EXPECT_EQ(curve.GetPointY(i), ys[i]);
    }
}

TEST(CSplineCurveTest, RasterisationExamples)
{
    // Half height in a table of 256 entries is 128. Full height ends at 255, not 256, so the
    // values can serve as indexes into a table of the same size.
    CSplineCurve flat;
    flat.AddPoint(0.0, 0.5);
    flat.AddPoint(1.0, 0.5);
    for (float v : Rasterize(flat, 256))
        ASSERT_EQ(v, 128.0f);

    CSplineCurve diagonal;
    diagonal.AddPoint(0.0, 0.0);
    diagonal.AddPoint(1.0, 1.0);
    const std::vector<float> t = Rasterize(diagonal, 256);
    EXPECT_EQ(t[0], 0.0f);
    EXPECT_EQ(t[255], 255.0f);  // y = 1 maps to n - 1
    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR(t[i], i, 1.0f) << i;

    // Inner ends are pinned to 0 and 1.
    CSplineCurve inner;
    inner.AddPoint(0.2, 0.0);
    inner.AddPoint(0.8, 1.0);
    // The test does not call SortPoints here, so Rasterize must pin the ends by itself: 0.2 and
    // 0.8 become 0 and 1, which makes this the diagonal again.
    EXPECT_EQ(Rasterize(inner, 256), t);

    // A third point lying on the diagonal must not make the spline swing: the table passes through
    // 128 at the middle and never steps down.
    CSplineCurve middle;
    middle.AddPoint(0.0, 0.0);
    middle.AddPoint(0.5, 0.5);
    middle.AddPoint(1.0, 1.0);
    const std::vector<float> m = Rasterize(middle, 256);
    EXPECT_EQ(m[128], 128.0f);
    for (int i = 1; i < 256; ++i)
        ASSERT_GE(m[i], m[i - 1]) << i;

    CSplineCurve one;
    one.AddPoint(0.5, 0.5);
    // One point does not make a curve, and the caller's table is left exactly as it was.
    for (float v : Rasterize(one, 256))
        ASSERT_EQ(v, -7.0f);

    // The 16-bit table reaches every entry too.
    const std::vector<float> wide = Rasterize(diagonal, 65536);
    for (int i = 0; i < 65536; ++i)
        ASSERT_NEAR(wide[i], i, 1.0f) << i;
}

TEST(CSplineCurveTest, ArchiveRoundTrip)
{
    CSplineCurve curve;
    curve.SetTension(0.55);
    curve.AddPoint(0.25, 0.75);
    // This x is smaller than the one before it, so a store or load that sorted the points would be
    // noticed below.
    curve.AddPoint(0.125, 0.5);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        curve.Serialize(ar);
        ar.Close();
    }
    // The archive holds a 4-byte count, an 8-byte tension and two 8-byte doubles per point: 4 + 8
    // + 2 * 16 = 44 bytes.
    EXPECT_EQ(file.GetLength(), 4u + 8u + 2u * 16u);
    file.SeekToBegin();
    CSplineCurve back;
    // Loading replaces what the curve held; if it appended, the count below would be 3.
    back.AddPoint(0.9, 0.9);
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(back.GetTension(), 0.55);
    ASSERT_EQ(back.GetPointCount(), 2);
    EXPECT_EQ(back.GetPointX(0), 0.25);  // file order, unsorted
    EXPECT_EQ(back.GetPointY(1), 0.5);

    // Count 0: an empty curve with the stored tension.
    CMemFile emptyFile;
    {
        CArchive ar(&emptyFile, CArchive::store);
        // The cast fixes the count at four bytes, and the order, count before tension, is the one
        // Serialize reads.
        ar << int32_t(0) << 0.8;
        ar.Close();
    }
    emptyFile.SeekToBegin();
    {
        CArchive ar(&emptyFile, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(back.GetPointCount(), 0);
    EXPECT_EQ(back.GetTension(), 0.8);

    // A short archive raises the framework's archive exception.
    CMemFile shortFile;
    {
        CArchive ar(&shortFile, CArchive::store);
        // The count promises three points, 48 bytes, but only a single double follows the tension,
        // so reading runs out within the first point.
        ar << int32_t(3) << 0.3 << 0.5;
        ar.Close();
    }
    shortFile.SeekToBegin();
    bool thrown = false;
    try {
        CArchive ar(&shortFile, CArchive::load);
        back.Serialize(ar);
    } catch (CArchiveException* e) {
        thrown = true;
        // The framework throws its exceptions as pointers, and the handler that ends the exception
        // has to release it through Delete.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

// A load that cannot finish (short archive at any point) keeps the curve as it was.
TEST(CSplineCurveTest, ShortArchiveLeavesTheCurveAsItWas)
{
    CSplineCurve source;
    source.SetTension(0.9);
    source.AddPoint(0.0, 0.1);
    source.AddPoint(0.5, 0.6);
    source.AddPoint(1.0, 0.2);
    CMemFile full;
    {
        CArchive ar(&full, CArchive::store);
        source.Serialize(ar);
        ar.Close();
    }
    const UINT length = UINT(full.GetLength());
    std::vector<BYTE> bytes(length);
    full.SeekToBegin();
    full.Read(bytes.data(), length);
    // The whole archive is 4 + 8 + 3 * 16 = 60 bytes. The cuts fall before the count, inside it,
    // after it, after the tension, after the first x, after the first point and one byte before
    // the end. With the last one, tension and two points are complete, so a load that stored
    // values as it read them would be caught.
    for (UINT cut : {0u, 2u, 4u, 12u, 20u, 28u, length - 1}) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        CMemFile part;
        part.Write(bytes.data(), cut);
        part.SeekToBegin();
        CSplineCurve curve;
        curve.SetTension(0.3);
        curve.AddPoint(0.25, 0.75);
        curve.AddPoint(0.75, 0.25);
        bool thrown = false;
        try {
            CArchive ar(&part, CArchive::load);
            curve.Serialize(ar);
        } catch (CArchiveException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
        // The archive's tension is 0.9, so finding 0.3 shows that the tension is not taken over
        // before the points have been read.
        EXPECT_EQ(curve.GetTension(), 0.3);
        ASSERT_EQ(curve.GetPointCount(), 2);
        EXPECT_EQ(curve.GetPointX(0), 0.25);
        EXPECT_EQ(curve.GetPointY(1), 0.25);
    }
}

// A template's curve points are held to the unit square; a number that is none refuses it.
TEST(CSplineCurveTest, LoadHoldsPointsAndRefusesWhatIsNoNumber)
{
    const double kNan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double tension, x, y;
        bool loads;
        double heldX, heldY;
    };
    // Finite values are moved to the nearest edge, so -1e300 becomes 0 and 4 becomes 1. NaN has no
    // nearest edge, and infinity is refused too, although it could be clamped. In the refused
    // cases the two held values are placeholders that no check reads.
    const Case cases[] = {
        {0.3, 0.5, 0.25, true, 0.5, 0.25},
        {0.3, -1e300, 1e300, true, 0, 1},
        {0.3, 4, -2, true, 1, 0},
        {kNan, 0.5, 0.5, false, 0, 0},
        {0.3, kNan, 0.5, false, 0, 0},
        {0.3, 0.5, std::numeric_limits<double>::infinity(), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tension << " " << c.x << " " << c.y);
        CSplineCurve source;
        // The setters and the storing side have to let NaN and infinity through unchanged, because
        // the refusal is expected from the load.
        source.SetTension(c.tension);
        source.AddPoint(c.x, c.y);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            source.Serialize(ar);
            ar.Close();
        }
        file.SeekToBegin();
        CSplineCurve curve;
        curve.AddPoint(0.25, 0.75);
        bool loads = true;
        try {
            CArchive ar(&file, CArchive::load);
            curve.Serialize(ar);
        } catch (CArchiveException* e) {
            loads = false;
            e->Delete();
        }
        ASSERT_EQ(c.loads, loads);
        ASSERT_EQ(curve.GetPointCount(), 1);
        // A refused load must leave the point added beforehand, 0.25 and 0.75.
        EXPECT_EQ(curve.GetPointX(0), c.loads ? c.heldX : 0.25);
        EXPECT_EQ(curve.GetPointY(0), c.loads ? c.heldY : 0.75);
    }
}
