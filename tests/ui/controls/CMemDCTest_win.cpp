// Off-screen surface: one copy to the same place, supersampled shrinking, printers drawn directly.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CMemDC.h"

#include <gtest/gtest.h>

namespace {

// Draws through a CMemDC in an inner block and reads the target surface after the block ends,
// because the copy to the target happens when the CMemDC is destroyed. The target is first filled
// with this backdrop colour, so a pixel the copy did not touch can be told from one it wrote. The
// tests vary the rectangle, the clip box and the scale, and the last one uses a printing context,
// where drawing reaches the target at once.
constexpr COLORREF kBackdrop = RGB(1, 2, 3);

bool RunningUnderWine()
{
    // Wine's ntdll exports wine_get_version and the one in Windows does not, so finding the export
    // tells the two apart.
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// A device context that reports printing, over a surface the test can read.
class PrinterDC : public CDC {
public:
    explicit PrinterDC(HDC hdc)
    {
        m_hDC = m_hAttribDC = hdc;
        m_printing = TRUE;
    }
    // Both handles are cleared before the base destructor runs, so the borrowed context stays with
    // the surface that owns it.
    ~PrinterDC() override { m_hDC = m_hAttribDC = nullptr; }
};

TEST(CMemDCTest, CopiesItsRectangleToTheSamePlaceInOneGo)
{
    DibSurface target(40, 30);
    target.dc.FillSolidRect(CRect(0, 0, 40, 30), kBackdrop);
    {
        CRect area(10, 5, 30, 25);
        CMemDC mem(&target.dc, &area);
        mem.FillSolidRect(CRect(10, 5, 30, 25), RGB(200, 0, 0));  // target coordinates
        mem.FillSolidRect(CRect(10, 5, 11, 6), RGB(0, 200, 0));
        mem.FillSolidRect(CRect(0, 0, 40, 30), RGB(0, 0, 200));   // outside the area: clipped away
        // The blue fill also covered the whole area, so red is laid down again; the later checks
        // for red depend on this order.
        mem.FillSolidRect(CRect(10, 5, 30, 25), RGB(200, 0, 0));
        // Right and bottom edges are exclusive, which makes (29, 24) the last pixel of the area.
        mem.SetPixelV(29, 24, RGB(9, 9, 9));
        EXPECT_EQ(target.Pixel(20, 15), kBackdrop);  // nothing reaches the target before the copy
    }
    EXPECT_EQ(target.Pixel(20, 15), RGB(200, 0, 0));
    EXPECT_EQ(target.Pixel(29, 24), RGB(9, 9, 9));
    EXPECT_EQ(target.Pixel(10, 5), RGB(200, 0, 0));
    EXPECT_EQ(target.Pixel(9, 15), kBackdrop);
    EXPECT_EQ(target.Pixel(30, 15), kBackdrop);
    EXPECT_EQ(target.Pixel(20, 4), kBackdrop);
    EXPECT_EQ(target.Pixel(20, 25), kBackdrop);
}

TEST(CMemDCTest, CoversTheClipBoxWithoutARectangle)
{
    DibSurface target(40, 30);
    target.dc.FillSolidRect(CRect(0, 0, 40, 30), kBackdrop);
    target.dc.IntersectClipRect(5, 5, 15, 15);
    {
        CMemDC mem(&target.dc);
        mem.FillSolidRect(CRect(0, 0, 40, 30), RGB(250, 250, 250));
    }
    ::SelectClipRgn(target.dc.m_hDC, nullptr);
    EXPECT_EQ(target.Pixel(5, 5), RGB(250, 250, 250));
    EXPECT_EQ(target.Pixel(14, 14), RGB(250, 250, 250));
    EXPECT_EQ(target.Pixel(15, 15), kBackdrop);
    EXPECT_EQ(target.Pixel(4, 10), kBackdrop);
}

TEST(CMemDCTest, HalfScaleShrinksADoubledDrawingWithFiltering)
{
    DibSurface target(20, 20);
    target.dc.FillSolidRect(CRect(0, 0, 20, 20), kBackdrop);
    {
        CRect doubled(0, 0, 40, 40);
        CMemDC mem(&target.dc, &doubled);
        // Set after construction but before the block ends, in time for the copy that uses it.
        mem.m_scale = 0.5;
        mem.FillSolidRect(doubled, RGB(0, 0, 0));
        mem.FillSolidRect(CRect(0, 0, 20, 40), RGB(255, 255, 255));  // left half white
        // Bottom right quarter: one-pixel black and white columns, which filtering turns grey.
        for (int x = 20; x < 40; x += 2)
            mem.FillSolidRect(CRect(x, 20, x + 1, 40), RGB(255, 255, 255));
    }
    EXPECT_EQ(target.Pixel(4, 10), RGB(255, 255, 255));
    EXPECT_EQ(target.Pixel(15, 4), RGB(0, 0, 0));
    // Target pixel (15, 15) comes from source columns 30 and 31, one white and one black.
    // Filtering gives a middle grey; picking gives plain black or white, for which the
    // equal-channel and sameness checks still hold.
    const COLORREF grey = target.Pixel(15, 15);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(target.Pixel(19, 19), grey);  // every shrunk pixel the same
    EXPECT_EQ(target.Pixel(10, 10), grey);
    // Wine's halftone stretching picks pixels instead of averaging them; Windows filters.
    if (!RunningUnderWine()) {
        EXPECT_GE(GetRValue(grey), 96) << RgbText(grey);
        EXPECT_LE(GetRValue(grey), 160) << RgbText(grey);
    }
}

TEST(CMemDCTest, HalfScaleOfAnOffsetRectangleLandsAtHalfTheOffset)
{
    DibSurface target(30, 30);
    target.dc.FillSolidRect(CRect(0, 0, 30, 30), kBackdrop);
    {
        // Position and size are both halved: (20, 10)-(40, 30) lands on (10, 5)-(20, 15), with
        // (19, 14) as its last pixel.
        CRect area(20, 10, 40, 30);
        CMemDC mem(&target.dc, &area);
        mem.m_scale = 0.5;
        mem.FillSolidRect(area, RGB(0, 160, 0));
    }
    EXPECT_EQ(target.Pixel(10, 5), RGB(0, 160, 0));
    EXPECT_EQ(target.Pixel(19, 14), RGB(0, 160, 0));
    EXPECT_EQ(target.Pixel(9, 5), kBackdrop);
    EXPECT_EQ(target.Pixel(20, 14), kBackdrop);
    EXPECT_EQ(target.Pixel(10, 15), kBackdrop);
    // SetStretchBltMode returns the mode that was set before, and BLACKONWHITE is the default of a
    // new context.
    EXPECT_EQ(target.dc.SetStretchBltMode(COLORONCOLOR), BLACKONWHITE);  // the target's mode is back
}

TEST(CMemDCTest, PrintingTargetIsDrawnDirectlyAndStaysAlive)
{
    DibSurface paper(20, 20);
    paper.dc.FillSolidRect(CRect(0, 0, 20, 20), kBackdrop);
    {
        PrinterDC printer(paper.dc.m_hDC);
        {
            CRect area(0, 0, 10, 10);
            CMemDC mem(&printer, &area);
            EXPECT_TRUE(mem.IsPrinting());
            EXPECT_EQ(mem.m_hDC, paper.dc.m_hDC);
            // Reaches past the 10 by 10 area on purpose: a printing target is not clipped to it,
            // so (15, 15) is painted too.
            mem.FillSolidRect(CRect(2, 2, 18, 18), RGB(40, 50, 60));
            EXPECT_EQ(paper.Pixel(15, 15), RGB(40, 50, 60));  // already there: no off-screen copy
        }
        EXPECT_NE(::GetObjectType(paper.dc.m_hDC), 0u);  // the borrowed handle was not deleted
        EXPECT_EQ(printer.m_hDC, paper.dc.m_hDC);
    }
    EXPECT_EQ(paper.Pixel(15, 15), RGB(40, 50, 60));
    // Drawing once more after both wrappers are gone shows that the context still works.
    paper.dc.FillSolidRect(CRect(0, 0, 1, 1), RGB(7, 7, 7));
    EXPECT_EQ(paper.Pixel(0, 0), RGB(7, 7, 7));
}

}  // namespace
