// The main view's painting, checked on pixels: the step-0 logo band and panel, the notice box,
// the fusion preview's line, the pointer arrow, the alpha-blended live preview and printing.
#include "tests/app/MainViewTestSupport_win.h"

#include "image/CQuickBitmap.h"

#include <algorithm>
#include <utility>

namespace {

constexpr COLORREF kBackground = RGB(16, 16, 16);
constexpr COLORREF kPanelFill = RGB(17, 18, 28);

std::unique_ptr<DibSurface> Paint(CZELIMView* view)
{
    const SIZE client = view->GetClientSize();
    auto surface = std::make_unique<DibSurface>(client.cx, client.cy);
    view->OnDraw(&surface->dc);
    return surface;
}

void FillBitmap(CQuickBitmap& bitmap, int width, int height, COLORREF color, int alpha = 255)
{
    bitmap.Create(width, height);
    bitmap.Fill(color, alpha);
}

}  // namespace

class MainViewDraw : public MainViewFixture {};

TEST_F(MainViewDraw, StepZeroShowsTheLogoBandAndThePanel)
{
    FillBitmap(doc->LogoBitmap, 442, 196, RGB(200, 40, 40));
    auto s = Paint(view);
    const int cw = s->width;
    // The logo is fitted into the top 275 rows, centred; the panel starts at 290.
    EXPECT_EQ(RgbText(s->Pixel(cw / 2, 137)), RgbText(RGB(200, 40, 40)));
    EXPECT_EQ(RgbText(s->Pixel(cw / 2, 280)), RgbText(kBackground));
    EXPECT_EQ(RgbText(s->Pixel(15, 300)), RgbText(kPanelFill));
    EXPECT_EQ(RgbText(s->Pixel(5, 300)), RgbText(kBackground));
    // Four red "YES" values: some pixel of the first value row is red.
    bool red = false;
    for (int y = 300 + 20 * 6; y < 300 + 20 * 7 && !red; ++y)
        for (int x = 10 + 10 + 200; x < 10 + 10 + 240 && !red; ++x)
            red = s->Pixel(x, y) == RGB(255, 100, 100);
    EXPECT_TRUE(red);
}

TEST_F(MainViewDraw, NoticeBoxIsCentredWithAGradient)
{
    view->ShowNotice("Project Reset");
    auto s = Paint(view);
    const int cx = s->width / 2;
    // Box (cx - half, 4, cx + half, 29) moved down by 1: black edge on row 5, gradient inside.
    EXPECT_EQ(RgbText(s->Pixel(cx, 5)), RgbText(RGB(0, 0, 0)));
    const COLORREF top = s->Pixel(cx - 40, 7), bottom = s->Pixel(cx - 40, 27);
    EXPECT_GT(GetRValue(top), GetRValue(bottom));
    EXPECT_EQ(RgbText(s->Pixel(cx, 40)), RgbText(kBackground));
    view->ShowNotice("");
}

TEST_F(MainViewDraw, FusionLivePreviewSharesTheCornerAndHasABlackLine)
{
    doc->Step = kStepToneMap;
    doc->ToneMapRunMode = 3;
    doc->ToneMapper.Method = kMethodFusion;
    FillBitmap(doc->DisplayPreview, 200, 100, RGB(255, 255, 255));
    FillBitmap(doc->DisplayPreviewLive, 100, 50, RGB(0, 0, 255));
    view->ResetZoom();
    auto s = Paint(view);
    const int x0 = (s->width - 200) / 2 - 7, y0 = (s->height - 100) / 2 - 7;
    EXPECT_EQ(RgbText(s->Pixel(x0 + 10, y0 + 10)), RgbText(RGB(0, 0, 255)));
    EXPECT_EQ(RgbText(s->Pixel(x0 + 100, y0 + 10)), RgbText(RGB(0, 0, 0)));
    EXPECT_EQ(RgbText(s->Pixel(x0 + 101, y0 + 10)), RgbText(RGB(255, 255, 255)));
    EXPECT_EQ(RgbText(s->Pixel(x0 + 100, y0 + 60)), RgbText(RGB(255, 255, 255)));
}

TEST_F(MainViewDraw, PointerArrowRestsAtTheLeftEdge)
{
    view->StartPointerAnimation(150, 30, 2, 30);
    view->PointerTicks = 0;
    auto s = Paint(view);
    // Left-pointing arrow in (2, 10, 52, 50): the shaft's middle is filled.
    EXPECT_EQ(RgbText(s->Pixel(40, 30)), RgbText(RGB(192, 125, 126)));
    view->PointerTicks = kPointerLastTicks;
    s = Paint(view);
    EXPECT_NE(RgbText(s->Pixel(40, 30)), RgbText(RGB(192, 125, 126)));
}

TEST_F(MainViewDraw, EditedLayerPreviewIsBlendedByItsAlpha)
{
    doc->Step = kStepEffects;
    doc->EffectRenderMode = 3;
    FillBitmap(doc->DisplayPreview, 600, 400, RGB(0, 200, 0));
    FillBitmap(doc->DisplayPreviewLive, 60, 60, RGB(255, 0, 0), 255);
    // Transparent corner, opaque middle.
    BYTE* bits = doc->DisplayPreviewLive.GetBits();
    bits[3] = 0;
    bits[0] = bits[1] = bits[2] = 0;
    doc->DisplayPreviewLive.RoundMasked = TRUE;
    auto s = Paint(view);
    const int left = s->width - 30 - 60;
    EXPECT_EQ(RgbText(s->Pixel(left + 30, 60)), RgbText(RGB(255, 0, 0)));
    // The bottom-left pixel of the bottom-up buffer is transparent: the preview shows there.
    const int x0 = (s->width - 600) / 2, y0 = (s->height - 400) / 2;
    if (30 + 59 >= y0 && left >= x0) {
        EXPECT_EQ(RgbText(s->Pixel(left, 30 + 59)), RgbText(RGB(0, 200, 0)));
    }
}

TEST_F(MainViewDraw, PrintingDrawsOnDrawStraightIntoThePrintingDC)
{
    FillBitmap(doc->LogoBitmap, 442, 196, RGB(200, 40, 40));
    const SIZE client = view->GetClientSize();
    DibSurface page(client.cx * 2, client.cy * 2);
    view->DrawPrintPage(page.dc.m_hDC, client.cx * 2, client.cy * 2);
    // The page is the view scaled two times: the panel fill at twice its place.
    EXPECT_EQ(RgbText(page.Pixel(2 * 15, 2 * 300)), RgbText(kPanelFill));
    EXPECT_EQ(RgbText(page.Pixel(client.cx, 2 * 137)), RgbText(RGB(200, 40, 40)));
}

namespace {

// The columns that hold a pixel of the colour, as [first, last]; {-1, -1} when none does.
std::pair<int, int> ColumnsOf(const DibSurface& s, COLORREF color, int rows)
{
    std::pair<int, int> span{-1, -1};
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.Pixel(x, y) == color) {
                if (span.first < 0 || x < span.first)
                    span.first = x;
                span.second = std::max(span.second, x);
            }
    return span;
}

}  // namespace

TEST_F(MainViewDraw, InfoRowDrawsLabelThenValueAndStepsDown)
{
    struct Case {
        const char* value;
        COLORREF valueColor, otherColor;
    } cases[] = {{"YES", RGB(255, 100, 100), RGB(140, 140, 140)},
                 {"NO", RGB(140, 140, 140), RGB(255, 100, 100)},
                 {"12.50MB", RGB(140, 140, 140), RGB(255, 100, 100)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        DibSurface s(300, 40);
        s.dc.FillSolidRect(CRect(0, 0, 300, 40), RGB(0, 0, 0));
        ::SetBkMode(s.dc, TRANSPARENT);
        RECT row{10, 0, 290, 40};
        view->DrawInfoRow(s.dc, "Masks", c.value, row, 120, 20);
        EXPECT_EQ(row.top, 20);
        EXPECT_EQ(row.left, 10);
        const auto label = ColumnsOf(s, RGB(180, 180, 180), 40);
        const auto value = ColumnsOf(s, c.valueColor, 40);
        EXPECT_GE(label.first, 10);
        EXPECT_LT(label.second, 130);
        EXPECT_GE(value.first, 130);
        EXPECT_EQ(ColumnsOf(s, c.otherColor, 40).first, -1);
    }

    // The row clips its text: a 4-pixel row leaves the rows below it dark.
    DibSurface s(300, 40);
    s.dc.FillSolidRect(CRect(0, 0, 300, 40), RGB(0, 0, 0));
    ::SetBkMode(s.dc, TRANSPARENT);
    RECT row{10, 0, 290, 4};
    view->DrawInfoRow(s.dc, "Masks", "YES", row, 120, 20);
    for (int y = 4; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(s.Pixel(x, y), RGB(0, 0, 0)) << x << "," << y;
}

TEST(MainViewText, MegabytesAndFlags)
{
    EXPECT_STREQ(CZELIMView::FormatMegabytes(0), "n/a");
    EXPECT_STREQ(CZELIMView::FormatMegabytes(1048576), "1.00MB");
    EXPECT_STREQ(CZELIMView::FormatMegabytes(4800000000ull), "4577.64MB");
    EXPECT_STREQ(CZELIMView::FormatMegabytes(uint64_t(5) << 32), "20480.00MB");
    EXPECT_STREQ(CZELIMView::YesNoText(2), "YES");
    EXPECT_STREQ(CZELIMView::YesNoText(0), "NO");
}
