// CRect follows Win32: right and bottom edges lie outside the rectangle.
#include "platform/base/CRect.h"

#include <gtest/gtest.h>

namespace {

// Checks how a rectangle built from left, top, right and bottom answers point tests, moves its
// edges and combines with another rectangle. The tests share nothing: each builds its own
// rectangles and compares them with coordinates worked out by hand. The geometry test and the last
// part of the intersection test run as chains, so a changed step also changes the expected values
// after it.
TEST(CRectTest, PtInRectExcludesRightAndBottomEdges)
{
    const CRect rc(10, 20, 30, 40);
    struct Case {
        CPoint pt;
        BOOL inside;
    };
    const Case cases[] = {
        {{10, 20}, TRUE},  {{29, 39}, TRUE},  {{30, 20}, FALSE}, {{10, 40}, FALSE},
        {{9, 25}, FALSE},  {{15, 19}, FALSE}, {{29, 40}, FALSE}, {{20, 30}, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
        EXPECT_EQ(rc.PtInRect(c.pt), c.inside);
    }
    // A backwards rectangle holds nothing until normalised.
    CRect back(30, 40, 10, 20);
    // The point lies between the edges in either order, so the failure here comes from left 30
    // being greater than right 10.
    EXPECT_FALSE(back.PtInRect(CPoint(20, 30)));
    EXPECT_TRUE(back.IsRectEmpty());
    back.NormalizeRect();
    EXPECT_EQ(back, rc);
    EXPECT_TRUE(back.PtInRect(CPoint(20, 30)));
}

TEST(CRectTest, GeometryHelpers)
{
    CRect rc(0, 0, 100, 50);
    EXPECT_EQ(rc.Width(), 100);
    EXPECT_EQ(rc.Height(), 50);
    EXPECT_EQ(rc.Size(), CSize(100, 50));
    EXPECT_EQ(rc.CenterPoint(), CPoint(50, 25));
    rc.DeflateRect(5, 10);
    EXPECT_EQ(rc, CRect(5, 10, 95, 40));
    // With four arguments each edge moves outwards by its own amount: 5-1=4, 10-2=8, 95+3=98,
    // 40+4=44.
    rc.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(rc, CRect(4, 8, 98, 44));
    rc.OffsetRect(CPoint(-4, 2));
    EXPECT_EQ(rc, CRect(0, 10, 94, 46));
    // Both corner accessors must give references into rc, or these writes would be lost. Setting x
    // alone leaves bottom at 46.
    rc.TopLeft() = CPoint(1, 1);
    rc.BottomRight().x = 2;
    EXPECT_EQ(rc, CRect(1, 1, 2, 46));
    EXPECT_FALSE(CRect(0, 0, 0, 0).IsRectNull() == FALSE);
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_EQ(CRect(CPoint(2, 3), CSize(4, 5)), CRect(2, 3, 6, 8));
    EXPECT_EQ(CPoint(5, 5) - CPoint(2, 1), CSize(3, 4));
    EXPECT_EQ(CRect(0, 0, 2, 2) + CPoint(1, 1), CRect(1, 1, 3, 3));
}

TEST(CRectTest, IntersectAndUnion)
{
    CRect r;
    EXPECT_TRUE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(r, CRect(5, 5, 10, 10));
    // Touching edges share no pixel: the result is the empty rectangle.
    EXPECT_FALSE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    EXPECT_TRUE(r.IsRectNull());

    EXPECT_TRUE(r.UnionRect(CRect(0, 0, 1, 1), CRect(5, 6, 7, 8)));
    EXPECT_EQ(r, CRect(0, 0, 7, 8));
    // Empty rectangles add nothing, wherever they lie.
    EXPECT_TRUE(r.UnionRect(CRect(100, 100, 100, 200), CRect(5, 6, 7, 8)));
    EXPECT_EQ(r, CRect(5, 6, 7, 8));
    // A backwards rectangle counts as empty too, so neither operand contributes and r is cleared
    // to zeros.
    EXPECT_FALSE(r.UnionRect(CRect(1, 1, 1, 1), CRect(3, 3, 2, 2)));
    EXPECT_TRUE(r.IsRectNull());

    CRect a(0, 0, 4, 4);
    a &= CRect(2, 2, 6, 6);
    EXPECT_EQ(a, CRect(2, 2, 4, 4));
    a |= CRect(0, 0, 1, 1);
    EXPECT_EQ(a, CRect(0, 0, 4, 4));
}

} // namespace
