// The main view's painting, checked on pixels: the step-0 logo band and panel, the notice box,
// the fusion preview's line, the pointer arrow, the alpha-blended live preview, the fitted Effects
// picture beside the scroll bars, and printing, with the windows the view hosts.
#include "tests/app/MainViewTestSupport_win.h"

#include "tests/align/AlignTestSupport.h"
#include "align/windows/CAlignDialog.h"
#include "align/windows/CPreviewAlignWnd.h"
#include "image/CQuickBitmap.h"
#include "platform/fw/CView.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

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

// Fitted, the Effects picture lies whole in the area that the dark scroll bars leave, centred
// there: the bars stand over the client area's right and bottom edges.
TEST_F(MainViewDraw, TheFittedEffectsPictureShowsWholeBesideTheBars)
{
    const SIZE client = view->GetClientSize();
    RECT bar{};
    view->VertBar.GetWindowRect(&bar);
    ::MapWindowPoints(nullptr, view->m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
    RECT lower{};
    view->HorzBar.GetWindowRect(&lower);
    ::MapWindowPoints(nullptr, view->m_hWnd, reinterpret_cast<POINT*>(&lower), 2);
    ASSERT_TRUE(view->VertBar.IsWindowVisible() && view->HorzBar.IsWindowVisible());
    const int areaW = bar.left, areaH = lower.top;
    ASSERT_GT(areaW, 100);
    ASSERT_GT(areaH, 100);
    const struct {
        const char* what;
        int width, height;
    } cases[] = {{"wider than the view", 4 * areaW, areaH}, {"taller", areaW, 4 * areaH},
                 {"smaller", areaW / 2, areaH / 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillBitmap(doc->ToneMapper.ToneMappedResult, c.width, c.height, RGB(0, 200, 0));
        doc->Step = kStepEffects;
        view->ResetZoom();
        view->FitZoom();
        doc->RenderEffects(0);
        const double zoom = std::min(double(areaW) / c.width, double(areaH) / c.height);
        EXPECT_DOUBLE_EQ(view->Zoom, zoom);
        const int w = int(c.width * zoom), h = int(c.height * zoom);
        const RECT expected{(areaW - w) / 2, (areaH - h) / 2, (areaW - w) / 2 + w,
                            (areaH - h) / 2 + h};
        auto painted = Paint(view);
        RECT drawn{client.cx, client.cy, -1, -1};
        for (int y = 0; y < painted->height; ++y)
            for (int x = 0; x < painted->width; ++x)
                if (painted->Pixel(x, y) == RGB(0, 200, 0)) {
                    drawn.left = std::min<LONG>(drawn.left, x);
                    drawn.top = std::min<LONG>(drawn.top, y);
                    drawn.right = std::max<LONG>(drawn.right, x + 1);
                    drawn.bottom = std::max<LONG>(drawn.bottom, y + 1);
                }
        EXPECT_NEAR(drawn.left, expected.left, 1);
        EXPECT_NEAR(drawn.top, expected.top, 1);
        EXPECT_NEAR(drawn.right, expected.right, 1);
        EXPECT_NEAR(drawn.bottom, expected.bottom, 1);
        EXPECT_LE(drawn.right, bar.left) << "the right-most column lies under the bar";
        EXPECT_LE(drawn.bottom, lower.top) << "the last row lies under the bar";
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

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The white sheet in a picture of the print preview: the desk around it is grey.
RECT SheetIn(const DibSurface& s)
{
    constexpr COLORREF kDesk = RGB(128, 128, 128), kWhite = RGB(255, 255, 255);
    RECT sheet{-1, -1, -1, -1};
    // The picture fills the sheet's top: its lowest row is white from edge to edge.
    int y = s.height - 1;
    while (y > 0 && s.Pixel(s.width / 2, y) != kWhite)
        --y;
    sheet.bottom = y + 1;
    int x = s.width / 2;
    while (x > 0 && s.Pixel(x - 1, y) == kWhite)
        --x;
    sheet.left = x;
    x = s.width / 2;
    while (x < s.width && s.Pixel(x, y) == kWhite)
        ++x;
    sheet.right = x;
    // From the desk down the sheet's left column: where the grey ends, the sheet begins.
    int top = 0;
    while (top < s.height && s.Pixel(sheet.left, top) != kDesk)
        ++top;
    while (top < s.height && s.Pixel(sheet.left, top) == kDesk)
        ++top;
    sheet.top = top;
    return sheet;
}

}  // namespace

// At the Align step the view shows the alignment editor it hosts: a print, and the print
// preview's page, carry the editor's picture where the view's dark background lies beneath it.
TEST_F(MainViewDraw, PrintsOfTheAlignStepCarryTheEditorsPicture)
{
    std::vector<aligntest::Record> shots;
    for (float ev : {-1.0f, 1.0f}) {
        shots.emplace_back(320, 240, ev);
        BYTE* rgb = shots.back().Make8();
        for (size_t i = 0; i < shots.back().Samples(); i += 3) {
            rgb[i] = 40;
            rgb[i + 1] = BYTE(ev < 0 ? 120 : 200);
            rgb[i + 2] = 230;
        }
        doc->SourceImages.Add(shots.back().rec.release());  // the document frees it
    }
    doc->Step = kStepAlign;
    doc->NeedRealign = 0;
    doc->OpenAlignEditor();
    ASSERT_NE(view->AlignWindow, nullptr);
    const HWND picture = ::GetDlgItem(view->AlignWindow->m_hWnd, kAlignPreviewId);
    ASSERT_NE(picture, nullptr);
    const auto screen = CaptureClient(picture);
    RECT place{0, 0, screen->width, screen->height};
    ::MapWindowPoints(picture, view->m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    // The exposures at their size in the middle, the marker's cross over their centre.
    const POINT middle{screen->width / 2 + 40, screen->height / 2 + 30};
    const COLORREF shown = screen->Pixel(middle.x, middle.y);
    ASSERT_FALSE(Near(shown, kBackground, 20)) << "the editor shows nothing to tell apart";

    // The view's picture: pixel for pixel what the screen shows.
    const SIZE client = view->GetClientSize();
    DibSurface picturePage(client.cx, client.cy);
    view->DrawPicture(&picturePage.dc);
    int differing = 0;
    for (int y = 0; y < screen->height; ++y)
        for (int x = 0; x < screen->width; ++x)
            differing += picturePage.Pixel(place.left + x, place.top + y) != screen->Pixel(x, y);
    EXPECT_EQ(differing, 0) << "of " << screen->width * screen->height << " pixels";
    // A printer's page, twice the view's size.
    DibSurface page(2 * client.cx, 2 * client.cy);
    view->DrawPrintPage(page.dc.m_hDC, page.width, page.height);
    EXPECT_EQ(RgbText(page.Pixel(2 * (place.left + middle.x), 2 * (place.top + middle.y))),
              RgbText(shown));

    // The preview's page: the view's picture from the sheet's top left, scaled to its width.
    SendCommand(kPrintPreviewCommand);
    const HWND preview = ::FindWindowExA(frame->m_hWnd, nullptr, nullptr, "Print Preview");
    ASSERT_NE(preview, nullptr);
    // The stand-in frame lays out its view only: the preview is put in the view's place.
    RECT viewPlace{};
    view->GetWindowRect(&viewPlace);
    ::MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&viewPlace), 2);
    ::MoveWindow(preview, viewPlace.left, viewPlace.top, viewPlace.right - viewPlace.left,
                 viewPlace.bottom - viewPlace.top, TRUE);
    const auto shot = CaptureClient(preview);
    const RECT sheet = SheetIn(*shot);
    ASSERT_GT(sheet.right - sheet.left, 100);
    ASSERT_LT(sheet.top, shot->height / 2);
    const double scale = std::min(double(sheet.right - sheet.left) / client.cx,
                                  double(sheet.bottom - sheet.top) / client.cy);
    const COLORREF printed = shot->Pixel(sheet.left + int((place.left + middle.x) * scale),
                                         sheet.top + int((place.top + middle.y) * scale));
    EXPECT_TRUE(Near(printed, shown, 24)) << RgbText(printed) << " for " << RgbText(shown);
    // The page's lower half stays white.
    EXPECT_EQ(RgbText(shot->Pixel((sheet.left + sheet.right) / 2, sheet.bottom - 3)),
              RgbText(RGB(255, 255, 255)));
    frame->EndPrintPreview();
    doc->CloseHostedWindows();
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
