// Guards, gradients and pixel blending, checked by reading pixels under Wine.
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/common/CXTMemDC.h"
#include "toolkit/common/XTPDCGuards.h"
#include "toolkit/common/XTPSystemServices.h"

#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Draws into small surfaces and reads single pixels back, so a helper is judged by what it leaves
// behind, including the pixels just outside its area. The buffer and guard classes do their last
// step in the destructor, which is why they live in inner blocks and are checked after the closing
// brace. The display depth, the gradient function and the monitor table are shared state, and the
// tests that swap them put the old ones back. g_bits is the depth the fake provider reports and
// counts only while that provider is installed.
int g_bits = 8;
int Depth(HDC)
{
    return g_bits;
}

// Runs the body with the display depth set, the system fast path on or off.
struct GradientScope {
    // Installing the provider returns the old one, so saving and swapping are a single step. With
    // fastPath true the current gradient function stays as it is.
    GradientScope(int bits, bool fastPath)
        : oldDepth(XTPSetDisplayDepthProvider(Depth)),
          oldProc(XTPDrawHelpers()->GetGradientFillProc())
    {
        g_bits = bits;
        if (!fastPath)
            XTPDrawHelpers()->SetGradientFillProc(nullptr);
    }
    // Runs on every way out of the block, so a failed ASSERT can't leave the fake depth or the
    // disabled fast path to the next test. g_bits keeps its value, which no longer matters once
    // the old provider is back.
    ~GradientScope()
    {
        XTPSetDisplayDepthProvider(oldDepth);
        XTPDrawHelpers()->SetGradientFillProc(oldProc);
    }
    XTPDisplayDepthProvider oldDepth;
    XTPGradientFillProc oldProc;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

TEST(XTPDCGuardsTest, BufferCopiesBackOnlyItsRectangle)
{
    DibSurface s(130, 90);
    s.dc.FillSolidRect(CRect(0, 0, 130, 90), kWhite);
    {
        // The buffer is addressed in the target's coordinates. Its bitmap therefore reaches from
        // the origin to the rectangle's far corner, 110 x 70, although only 100 x 50 is copied
        // back.
        CXTPBufferDC buffer(s.dc, CRect(10, 20, 110, 70));
        buffer.FillSolidRect(CRect(0, 0, 110, 70), RGB(255, 0, 0));
        HBITMAP bitmap = static_cast<HBITMAP>(::GetCurrentObject(buffer, OBJ_BITMAP));
        BITMAP info{};
        ::GetObjectA(bitmap, sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, 110);
        EXPECT_EQ(info.bmHeight, 70);
    }
    // Right and bottom are exclusive: (109, 69) is the last copied pixel, and column 110 and row
    // 70 stay white.
    EXPECT_EQ(s.Pixel(10, 20), RGB(255, 0, 0));
    EXPECT_EQ(s.Pixel(109, 69), RGB(255, 0, 0));
    EXPECT_EQ(s.Pixel(9, 20), kWhite);
    EXPECT_EQ(s.Pixel(10, 19), kWhite);
    EXPECT_EQ(s.Pixel(110, 69), kWhite);
    EXPECT_EQ(s.Pixel(109, 70), kWhite);
}

TEST(XTPDCGuardsTest, BrushPenAndFontComeBack)
{
    DibSurface s(8, 8);
    HGDIOBJ before = ::GetCurrentObject(s.dc, OBJ_BRUSH);
    {
        CXTPBrushDC brush(s.dc, RGB(1, 2, 3));
        // After two changes the guard must still put back the brush it found at the start, not one
        // it made in between.
        brush.SetColor(RGB(4, 5, 6));
        brush.SetColor(RGB(7, 8, 9));
        LOGBRUSH lb{};
        ::GetObjectA(::GetCurrentObject(s.dc, OBJ_BRUSH), sizeof(lb), &lb);
        EXPECT_EQ(lb.lbColor, RGB(7, 8, 9));
        ::PatBlt(s.dc, 0, 0, 2, 2, PATCOPY);
    }
    EXPECT_EQ(::GetCurrentObject(s.dc, OBJ_BRUSH), before);
    EXPECT_EQ(s.Pixel(1, 1), RGB(7, 8, 9));

    HGDIOBJ penBefore = ::GetCurrentObject(s.dc, OBJ_PEN);
    {
        CXTPPenDC pen(s.dc, RGB(10, 20, 30));
        EXPECT_EQ(pen.GetColor(), RGB(10, 20, 30));
    }
    EXPECT_EQ(::GetCurrentObject(s.dc, OBJ_PEN), penBefore);
    HGDIOBJ fontBefore = ::GetCurrentObject(s.dc, OBJ_FONT);
    {
        // A null font means no selection at all, so the DC keeps its own font even inside the
        // block.
        CXTPFontDC font(&s.dc, nullptr);
        EXPECT_EQ(::GetCurrentObject(s.dc, OBJ_FONT), fontBefore);
    }
    EXPECT_EQ(::GetCurrentObject(s.dc, OBJ_FONT), fontBefore);
}

TEST(XTPDrawHelpersTest, GradientEdgeCases)
{
    const COLORREF a = RGB(200, 0, 0), b = RGB(0, 0, 200);
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "system fill" : "fallback");
        DibSurface s(20, 4);
        {
            GradientScope scope(32, fast);
            s.dc.FillSolidRect(CRect(0, 0, 20, 4), kWhite);
            XTPDrawHelpers()->GradientFill(&s.dc, CRect(0, 0, 10, 4), a, a, TRUE);
            EXPECT_EQ(s.Pixel(9, 3), a);  // equal colours: one solid fill
            // The fill before this one stopped at column 10, so column 12 still shows the white
            // background and would reveal a stray pixel.
            XTPDrawHelpers()->GradientFill(&s.dc, CRect(12, 0, 12, 4), a, b, TRUE);
            EXPECT_EQ(s.Pixel(12, 0), kWhite);  // zero width: nothing
            XTPDrawHelpers()->GradientFill(&s.dc, CRect(14, 0, 15, 4), a, b, TRUE);
            EXPECT_EQ(s.Pixel(14, 2), a);  // one pixel wide: the first colour
        }
        {
            GradientScope scope(8, fast);
            // A blend would come close to a at column 19, the far end, so finding b there proves
            // that one colour filled the whole width.
            XTPDrawHelpers()->GradientFill(&s.dc, CRect(0, 0, 20, 4), b, a, TRUE);
            EXPECT_EQ(s.Pixel(19, 0), b);  // 8 bits per pixel: solid first colour
        }
    }
}

TEST(XTPDrawHelpersTest, ClippedFallbackMatchesTheWholeGradient)
{
    const COLORREF a = RGB(250, 10, 0), b = RGB(0, 100, 250);
    DibSurface system(64, 4);
    {
        GradientScope fast(32, true);
        // If the system function were missing, this surface would be filled by the fallback too,
        // and the comparison at the end would say nothing about the two paths.
        ASSERT_NE(XTPDrawHelpers()->GetGradientFillProc(), nullptr);
        XTPDrawHelpers()->GradientFill(&system.dc, CRect(0, 0, 64, 4), a, b, TRUE);
    }
    DibSurface whole(64, 4);
    DibSurface half(64, 4);
    GradientScope scope(32, false);
    XTPDrawHelpers()->GradientFill(&whole.dc, CRect(0, 0, 64, 4), a, b, TRUE);
    half.dc.FillSolidRect(CRect(0, 0, 64, 4), kWhite);
    // Only columns 32 to 63 may now be drawn. Their colours must still be those of the full width,
    // so the steps have to be counted from the rectangle's left edge and not from the clip's.
    half.dc.IntersectClipRect(32, 0, 64, 4);
    XTPDrawHelpers()->GradientFill(&half.dc, CRect(0, 0, 64, 4), a, b, TRUE);
    for (int x = 0; x < 64; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(half.Pixel(x, 1), x < 32 ? kWhite : whole.Pixel(x, 1));
        // The last argument is the share of a: 1 at column 0, one half at column 32, where red is
        // 125, and 1/64 at column 63. Pure b would belong to column 64, which is outside.
        EXPECT_EQ(whole.Pixel(x, 1), BlendColors(a, b, 1.0f - x / 64.0f));
        // The system's own fill runs through the same colours, up to its rounding.
        const COLORREF fast = system.Pixel(x, 1), slow = whole.Pixel(x, 1);
        EXPECT_NEAR(GetRValue(fast), GetRValue(slow), 4);
        EXPECT_NEAR(GetGValue(fast), GetGValue(slow), 4);
        EXPECT_NEAR(GetBValue(fast), GetBValue(slow), 4);
    }
}

TEST(XTPDrawHelpersTest, BlendPixelsChangesTenPixels)
{
    DibSurface s(24, 4);
    // Red grows by 10 per column, up to 230, and green by 60 per row, up to 180. Both fit in a
    // byte, and no two pixels are alike, so a wrong partner changes the result.
    for (int x = 0; x < 24; ++x)
        for (int y = 0; y < 4; ++y)
            ::SetPixelV(s.dc, x, y, RGB(x * 10, y * 60, 100));
    DibSurface before(24, 4);
    ::BitBlt(before.dc, 0, 0, 24, 4, s.dc, 0, 0, SRCCOPY);
    // Points come in pairs: a pixel, then the offset to its partner. The targets are even columns
    // of row 1 and the partners lie in row 2, so no pair reads a pixel that another has already
    // changed.
    POINT points[20];
    for (int i = 0; i < 10; ++i) {
        points[2 * i] = {2 * i, 1};
        points[2 * i + 1] = {1, 1};  // the partner is one right, one down
    }
    // The count is in points, twice the number of pairs.
    CXTPDrawHelpers::BlendPixels(&s.dc, points, 20);
    int changed = 0;
    for (int x = 0; x < 24; ++x)
        for (int y = 0; y < 4; ++y)
            changed += s.Pixel(x, y) != before.Pixel(x, y);
    EXPECT_EQ(changed, 10);
    // (4, 1) holds 40, 60, 100 and (5, 2) holds 50, 120, 100, so the mean is 45, 90, 100.
    const COLORREF p = before.Pixel(4, 1), q = before.Pixel(5, 2);
    EXPECT_EQ(s.Pixel(4, 1),
              RGB((GetRValue(p) + GetRValue(q)) / 2, (GetGValue(p) + GetGValue(q)) / 2,
                  (GetBValue(p) + GetBValue(q)) / 2));
    // With a count of zero the call only has to return.
    CXTPDrawHelpers::BlendPixels(&s.dc, points, 0);
}

TEST(XTPDrawHelpersTest, WorkAreasWithoutMonitorFunctions)
{
    XTPMultiMonitorApi missing;
    // Marked as resolved with no functions in it, the table is not filled on demand, and the
    // helpers must fall back to the primary work area.
    missing.resolved = TRUE;
    XTPMultiMonitorApi* old = XTPSetMultiMonitor(&missing);
    CRect primary;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &primary, 0);
    EXPECT_EQ(CXTPDrawHelpers::GetWorkAreaAtCursor(), primary);
    EXPECT_EQ(CXTPDrawHelpers::GetWorkAreaOfRect(CRect(0, 0, 10, 10)), primary);
    EXPECT_EQ(CXTPDrawHelpers::GetWorkAreaOfWindow(nullptr), primary);
    // The replacement table is a local, so the old one has to be back before the test ends.
    XTPSetMultiMonitor(old);
    EXPECT_TRUE(XTPMultiMonitor().getMonitorInfo != nullptr);
    EXPECT_EQ(GetHwndWindowRect(nullptr), CRect());
    EXPECT_TRUE(FontExists("Tahoma") || !FontExists("NoSuchFontFace"));
    EXPECT_FALSE(FontExists("NoSuchFontFace"));
}

TEST(XTPDrawHelpersTest, MemDCEmptyRectDiscardAndFill)
{
    DibSurface s(40, 30);
    s.dc.FillSolidRect(CRect(0, 0, 40, 30), kWhite);
    {
        CXTMemDC mem(&s.dc, CRect(), RGB(0, 255, 0));
        EXPECT_EQ(mem.GetRect(), CRect(0, 0, 40, 30));  // the clip box
    }
    EXPECT_EQ(s.Pixel(39, 29), RGB(0, 255, 0));
    {
        CXTMemDC mem(&s.dc, CRect(5, 5, 15, 15), RGB(255, 0, 0));
        // After this the destructor copies nothing, and the red fill never reaches the surface.
        mem.Discard();
    }
    EXPECT_EQ(s.Pixel(6, 6), RGB(0, 255, 0));
    {
        CXTMemDC mem(&s.dc, CRect(5, 5, 15, 15));
        // Loads the surface's present pixels into the buffer. The whole rectangle is copied back
        // later, so this is what keeps (6, 6) green.
        mem.FromDC();
        // Positions count from the rectangle's corner here, so (0, 0) lands on (5, 5), unlike in
        // CXTPBufferDC, which uses the target's coordinates.
        mem.SetPixelV(0, 0, RGB(0, 0, 255));
    }
    EXPECT_EQ(s.Pixel(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(s.Pixel(6, 6), RGB(0, 255, 0));
}

TEST(XTPDCGuardsTest, CompatibleDCSelectsAndRestores)
{
    DibSurface s(4, 4);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(s.dc, 4, 4));
    {
        CXTPCompatibleDC mem(&s.dc, &bitmap);
        ASSERT_NE(mem.GetSafeHdc(), nullptr);
        EXPECT_EQ(::GetCurrentObject(mem, OBJ_BITMAP), bitmap.GetSafeHandle());
        mem.FillSolidRect(CRect(0, 0, 4, 4), RGB(9, 9, 9));
        // The copy has to happen inside the block, while the bitmap is still selected into mem.
        s.dc.BitBlt(0, 0, 4, 4, &mem, 0, 0, SRCCOPY);
    }
    EXPECT_EQ(s.Pixel(3, 3), RGB(9, 9, 9));
    // The bitmap is free again: it can go into another DC.
    CXTPCompatibleDC again(nullptr, &bitmap);
    EXPECT_EQ(::GetCurrentObject(again, OBJ_BITMAP), bitmap.GetSafeHandle());
}

TEST(XTPDrawHelpersTest, PairsCornersAndLowColour)
{
    DibSurface s(10, 10);
    s.dc.FillSolidRect(CRect(0, 0, 10, 10), kWhite);
    CXTPGradientColor pair;
    pair.SetStandardValues(RGB(0, 0, 0), RGB(50, 50, 50));
    pair.customLight = RGB(10, 20, 30);
    {
        GradientScope scope(32, false);
        // FALSE makes the gradient run downwards, so row 0 shows the light end.
        XTPDrawHelpers()->GradientFillPair(&s.dc, CRect(0, 0, 10, 10), pair, FALSE);
    }
    EXPECT_EQ(s.Pixel(5, 0), RGB(10, 20, 30));  // the override of the light end
    {
        // The excluded corners are part of the DC's clip region; restoring the saved state lifts
        // them again.
        ScopedSaveDC saved(s.dc);
        CXTPDrawHelpers::ExcludeCorners(&s.dc, CRect(0, 0, 10, 10));
        s.dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(1, 1, 1));
    }
    for (POINT corner : {POINT{0, 0}, POINT{9, 0}, POINT{0, 9}, POINT{9, 9}})
        EXPECT_NE(s.Pixel(corner.x, corner.y), RGB(1, 1, 1));
    EXPECT_EQ(s.Pixel(1, 0), RGB(1, 1, 1));
    EXPECT_EQ(s.Pixel(0, 1), RGB(1, 1, 1));

    XTPDisplayDepthProvider old = XTPSetDisplayDepthProvider(Depth);
    // Depths of 8 and 1 count as low colour and 16 doesn't. Zero must not pass as a very low
    // depth, although it is the smallest number.
    g_bits = 8;
    EXPECT_TRUE(IsLowColor(nullptr));
    g_bits = 1;
    EXPECT_TRUE(IsLowColor(nullptr));
    g_bits = 0;  // no desktop device context
    EXPECT_FALSE(IsLowColor(nullptr));
    g_bits = 16;
    EXPECT_FALSE(IsLowColor(nullptr));
    XTPSetDisplayDepthProvider(old);
}

TEST(XTPDrawHelpersTest, StandardFaceOnAWesternSystem)
{
    CString face;
    GetStandardFontFaceName(face, TRUE);
    LOGFONTA gui{};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    // Character sets above SYMBOL_CHARSET, whose value is 2, keep the GUI font's own face, and so
    // does a system without Arial. Otherwise TRUE prefers Tahoma and settles for Arial.
    if (gui.lfCharSet > SYMBOL_CHARSET || !FontExists("Arial")) {
        EXPECT_EQ(face, gui.lfFaceName);
    } else {
        EXPECT_EQ(face, FontExists("Tahoma") ? "Tahoma" : "Arial");
    }
    if (gui.lfCharSet <= SYMBOL_CHARSET && FontExists("Arial")) {
        // FALSE gives Arial even where Tahoma is installed.
        EXPECT_EQ(GetStandardFontFaceName(face, FALSE), "Arial");
    }
}

TEST(XTPDrawHelpersTest, ColourManagerOverTheSystem)
{
    CXTPColorManager* colors = CXTPColorManager::Instance();
    EXPECT_EQ(colors, CXTPColorManager::Instance());
    // Reloads the colours first, so the comparisons with GetSysColor don't depend on what an
    // earlier test left in the manager.
    colors->RefreshColors(FALSE);
    EXPECT_EQ(GetXtremeColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetXtremeColor(COLOR_HIGHLIGHT), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetXtremeColor(28), 0u);
    // Index 50 is an extra entry that follows the system's highlight colour.
    EXPECT_EQ(GetXtremeColor(50), ::GetSysColor(COLOR_HIGHLIGHT));
    // A value outside the table is not treated as an index and comes back unchanged, so a caller
    // can pass a finished colour as well.
    EXPECT_EQ(GetXtremeColor(0x123456), 0x123456u);
    const int scheme = CXTPColorManager::CurrentSystemTheme();
    EXPECT_TRUE(scheme >= 0 && scheme <= 3);
}
