// The main view's painting, checked on pixels: the step-0 logo band and panel, the notice box,
// the fusion preview's line, the pointer arrow, the alpha-blended live preview and printing.
#include "tests/app/MainViewTestSupport_win.h"

#include "image/CQuickBitmap.h"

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
