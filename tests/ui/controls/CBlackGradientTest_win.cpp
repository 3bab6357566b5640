// Gradient strip: created over a placeholder, painted as a framed gradient or a solid fill.
#include "ui/controls/SharedDrawing.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackGradient.h"
#include "ui/controls/DarkColors.h"

#include <gtest/gtest.h>

namespace {

// Checks a gradient strip's placement and pixels against a real parent window. The fixture builds
// a parent and a 100 by 20 placeholder; each test then creates the strip from that placeholder, so
// it can compare geometry or captured pixels. Members are destroyed in reverse order, so the strip
// goes before its parent.
struct GradientFixture {
    NotificationRecorder dialog{300, 200};
    CWnd placeholder;
    CBlackGradient strip;
    GradientFixture()
    {
        placeholder.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(20, 30, 120, 50), &dialog, 55);
    }
};

TEST(CBlackGradientTest, CreatedOverThePlaceholder)
{
    GradientFixture f;
    ASSERT_TRUE(f.strip.CreateInPlace(&f.dialog, &f.placeholder));
    CRect rc;
    f.strip.GetWindowRect(&rc);
    // GetWindowRect answers in screen coordinates, while the placeholder was placed in the
    // parent's client coordinates.
    f.dialog.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(20, 30, 120, 50));
    EXPECT_EQ(f.strip.GetDlgCtrlID(), (int)kRuntimeControlId);
    EXPECT_TRUE(f.strip.IsWindowVisible());
    EXPECT_TRUE(f.placeholder.IsWindowVisible());  // left as it is
}

TEST(CBlackGradientTest, PaintsFramedGradientsAndSolidStrips)
{
    struct Case {
        const char* what;
        COLORREF start, end;
        BOOL horizontal;
    } cases[] = {
        {"black to white, left to right", RGB(0, 0, 0), RGB(255, 255, 255), TRUE},
        {"red to blue, top to bottom", RGB(255, 0, 0), RGB(0, 0, 255), FALSE},
        {"equal colours", RGB(90, 120, 30), RGB(90, 120, 30), TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GradientFixture f;
        f.strip.SetColors(c.start, c.end, c.horizontal);
        ASSERT_TRUE(f.strip.CreateInPlace(&f.dialog, &f.placeholder));
        auto px = CaptureClient(f.strip.m_hWnd);
        const int w = px->width, h = px->height;
        EXPECT_EQ(px->Pixel(0, h / 2), kBlack);
        EXPECT_EQ(px->Pixel(w - 1, h / 2), kBlack);
        EXPECT_EQ(px->Pixel(w / 2, 0), kBlack);
        EXPECT_EQ(px->Pixel(w / 2, h - 1), kBlack);
        // Inside the frame: the gradient as the shared fill paints it over the whole client.
        DibSurface expected(w, h);
        FillGradientRect(nullptr, &expected.dc, CRect(0, 0, w, h), c.start, c.end, c.horizontal);
        // For equal colours the reference is overwritten with a plain fill, so this case does not
        // depend on what the gradient fill does with them.
        if (c.start == c.end)
            expected.dc.FillSolidRect(CRect(0, 0, w, h), c.start);
        // All four points lie inside the one-pixel frame. The last, a quarter across but near the
        // bottom, tells a horizontal gradient from a vertical one.
        for (CPoint p : {CPoint(1, 1), CPoint(w / 2, h / 2), CPoint(w - 2, h - 2), CPoint(w / 4, h - 2)})
            EXPECT_EQ(px->Pixel(p.x, p.y), expected.Pixel(p.x, p.y)) << p.x << "," << p.y;
        // Opposite inner corners may match only for equal colours, so a strip painted flat by
        // mistake fails even if the reference is flat too.
        EXPECT_EQ(px->Pixel(1, 1) == px->Pixel(w - 2, h - 2), c.start == c.end);
    }
}

}  // namespace
