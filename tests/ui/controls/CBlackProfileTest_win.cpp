// Curve editor window: picture, mouse editing through real messages and its notifications.
#include "tests/ui/WindowTestSupport.h"
#include "ui/controls/CBlackProfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Creates a 256 x 128 curve window under a recording parent, feeds it mouse messages and checks
// the model, the notifications and the painted pixels. At this size one pixel column matches one
// table index, and y = 20 stands for the value 1 - 20 / 128. The parent is declared before the
// curve because the constructor needs it and the curve must be destroyed first. Codes drains the
// queue and clears the record, so each call returns only what arrived since the previous one.
struct ProfileFixture {
    NotificationRecorder parent{400, 300};
    CBlackProfile curve;
    ProfileFixture() { EXPECT_TRUE(curve.Create(CRect(10, 10, 266, 138), &parent)); }
    std::vector<int> Codes()
    {
        PumpPending();
        std::vector<int> codes = parent.Codes(WM_HSCROLL);
        parent.notes.clear();
        return codes;
    }
    void Send(UINT msg, int x, int y, WPARAM keys = 0) { curve.SendMessage(msg, keys, MAKELPARAM(x, y)); }
};

TEST(CBlackProfileTest, PaintsFillUnderTheCurveAndFrame)
{
    ProfileFixture f;
    auto px = CaptureClient(f.curve.m_hWnd);
    EXPECT_EQ(px->Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(px->Pixel(255, 127), RGB(0, 0, 0));
    // On a rising curve the point at the lower right lies under the line and the one at the upper
    // left above it. The fill is recognised by red clearly exceeding blue, while the area above
    // stays grey.
    const COLORREF below = px->Pixel(200, 120), above = px->Pixel(40, 10);
    EXPECT_GT(GetRValue(below), GetBValue(below) + 60) << RgbText(below);
    EXPECT_EQ(GetRValue(above), GetBValue(above)) << RgbText(above);
}

TEST(CBlackProfileTest, ClickAddsAPointDragAndReleaseReport)
{
    ProfileFixture f;
    f.Send(WM_LBUTTONDOWN, 128, 64, MK_LBUTTON);
    EXPECT_EQ(f.curve.GetPointCount(), 3);
    EXPECT_EQ(::GetCapture(), f.curve.m_hWnd);
    f.Send(WM_MOUSEMOVE, 120, 20, MK_LBUTTON);
    f.Send(WM_LBUTTONUP, 120, 20);
    // Only the release reports, with 8: the press and the move stay silent while
    // NotifyWhileDragging is off.
    EXPECT_EQ(f.Codes(), std::vector<int>{8});
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_NEAR(f.curve.GetPointY(1), 1 - 20 / 128.0, 1e-9);
    EXPECT_GT(f.curve.GetTable()[120], 200);

    f.curve.Model().NotifyWhileDragging = TRUE;
    // This press hits the existing inner point and grabs it instead of adding another; the count
    // of 2 after the deletion below confirms it.
    f.Send(WM_LBUTTONDOWN, 120, 20, MK_LBUTTON);
    f.Send(WM_MOUSEMOVE, 118, 30, MK_LBUTTON);
    f.Send(WM_LBUTTONUP, 118, 30);
    EXPECT_EQ(f.Codes(), (std::vector<int>{5, 8}));

    // A right click on the inner point deletes it; on an end point nothing happens.
    f.Send(WM_MOUSEMOVE, 0, 60);
    f.Send(WM_RBUTTONDOWN, 0, 60);
    EXPECT_TRUE(f.Codes().empty());
    // The move makes the point hovered before the click. The point sits at y = 30, so a click at y
    // = 60 shows that only the column has to match.
    f.Send(WM_MOUSEMOVE, 118, 60);
    f.Send(WM_RBUTTONDOWN, 118, 60);
    EXPECT_EQ(f.Codes(), std::vector<int>{8});
    EXPECT_EQ(f.curve.GetPointCount(), 2);
}

TEST(CBlackProfileTest, CurveCursorAndHoveredPointMarker)
{
    ProfileFixture f;
    f.Send(WM_MOUSEMOVE, 128, 10);  // no point in this column: the curve cursor
    // Integer division as in the painted picture: a table value of 127 gives 127 * 128 / 255 = 63,
    // so row 65.
    const int cy = 128 - f.curve.GetTable()[127] * 128 / 255;
    auto px = CaptureClient(f.curve.m_hWnd);
    EXPECT_EQ(px->Pixel(127, cy - 1), RGB(192, 192, 192)) << RgbText(px->Pixel(127, cy - 1));
    EXPECT_EQ(px->Pixel(128, cy), RGB(192, 192, 192));

    f.curve.AddPoint(1.0, 1.0);
    f.curve.Model().Points[1] = {0.5, 0.5};
    // Points[1] was overwritten directly in the model, so the curve has to be recalculated before
    // it is used. The point now lies at pixel (128, 64), and the two pixels checked below are
    // close around it.
    f.curve.Recalculate();
    f.Send(WM_MOUSEMOVE, 128, 10);  // the inner point's column: hovered
    px = CaptureClient(f.curve.m_hWnd);
    EXPECT_EQ(px->Pixel(129, 64), RGB(255, 0, 0)) << RgbText(px->Pixel(129, 64));
    EXPECT_EQ(px->Pixel(125, 60), RGB(255, 255, 255)) << RgbText(px->Pixel(125, 60));
}

TEST(CBlackProfileTest, ViewModeOneAndDeleteKeyIgnoreInput)
{
    ProfileFixture f;
    f.curve.SetViewMode(1);
    f.Send(WM_LBUTTONDOWN, 128, 64, MK_LBUTTON);
    f.Send(WM_LBUTTONUP, 128, 64);
    EXPECT_EQ(f.curve.GetPointCount(), 2);
    EXPECT_TRUE(f.Codes().empty());
    auto px = CaptureClient(f.curve.m_hWnd);
    const COLORREF below = px->Pixel(200, 120);
    EXPECT_EQ(GetRValue(below), GetBValue(below)) << RgbText(below);  // no fill in view mode 1

    MSG key{f.curve.m_hWnd, WM_KEYDOWN, VK_DELETE, 0, 0, {}};
    // TRUE means the key is consumed and not dispatched further; other keys such as VK_LEFT pass
    // through.
    EXPECT_TRUE(f.curve.PreTranslateMessage(&key));
    key.wParam = VK_LEFT;
    EXPECT_FALSE(f.curve.PreTranslateMessage(&key));
}

TEST(CBlackProfileTest, ResizeRebuildsTheHueBackdrop)
{
    ProfileFixture f;
    f.curve.SetHueBackground(TRUE, 0);
    f.curve.MoveWindow(10, 10, 300, 100);
    // Four bytes per pixel: 120000 for the new size against 131072 for the original 256 x 128, so
    // a backdrop that was not rebuilt would fail here.
    EXPECT_EQ(f.curve.Model().HueBackdrop.size(), size_t(300 * 100 * 4));
    auto px = CaptureClient(f.curve.m_hWnd);
    const COLORREF left = px->Pixel(3, 5), middle = px->Pixel(150, 5);
    EXPECT_GT(GetRValue(left), GetBValue(left)) << RgbText(left);        // red end of the spectrum
    EXPECT_GT(GetGValue(middle), GetRValue(middle)) << RgbText(middle);  // cyan-ish middle
}

}  // namespace
