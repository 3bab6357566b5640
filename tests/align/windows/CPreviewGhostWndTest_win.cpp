// The ghost preview under real messages: centring and bars, scroll steps, strokes painted by the
// mouse, Shift erasing, cursors and the brush outline, read back as mask bytes and pixels.
#include "align/windows/CPreviewGhostWnd.h"
#include "platform/fw/CStatic.h"
#include "tests/align/GhostPairSupport.h"
#include "tests/align/KeyStateSupport.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using aligntest::SetKey;
using aligntest::SolidPair;

// Drives a CPreviewGhostWnd with real messages over two flat pictures, A and B, shown blended.
// Mouse strokes write the mask, which is the fourth byte of B's pixels, while panning and the
// scroll bars move the view; the tool, Shift, Alt and the right button decide which happens. Tests
// read the result from View(), from the mask bytes and from captured pixels. Since both pictures
// are flat, an unmasked spot has the same colour at any scroll position, and any other colour is
// background, frame, tint or brush outline.
constexpr COLORREF kBlend = RGB(75, 105, 135);  // (100, 150, 200) over (50, 60, 70)

// The fixture owns both pictures and hands the preview plain pointers to them, so a test can read
// the mask straight from b after a stroke.
struct GhostPreviewFixture {
    NotificationRecorder parent{420, 320};
    CStatic placeholder;
    CPreviewGhostWnd preview;
    std::unique_ptr<CISImageEx> a, b;
    // A 300 x 200 preview over a picture of width x height.
    GhostPreviewFixture(int width, int height)
        : a(SolidPair(width, height, 100, 150, 200)), b(SolidPair(width, height, 50, 60, 70))
    {
        placeholder.CreateEx(0, "STATIC", "", WS_CHILD, CRect(10, 10, 310, 210), &parent, 199);
        ::SetWindowPos(parent.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ::SetCursorPos(1250, 1000);
        preview.SetImageA(a.get());
        preview.SetImageB(b.get());
        EXPECT_TRUE(preview.CreateOver(&parent, &placeholder));
        preview.SizeDisplay();
        // Asking for 0, 0 doesn't have to leave the view there: a picture smaller than the window
        // ends up centred at a negative position, as the first test shows.
        preview.SetScrollPosition(0, 0, FALSE);
        PumpPending();
    }
    ~GhostPreviewFixture()
    {
        ::ReleaseCapture();
        SetKey(VK_SHIFT, false);
        SetKey(VK_MENU, false);
    }
    // Four bytes per pixel with the mask last: in a 300-wide picture, (30, 10) is byte (10 * 300 +
    // 30) * 4 + 3 = 12123. The size_t cast comes before the multiplication, so large pictures
    // don't overflow int.
    BYTE Mask(int x, int y) const { return b->GetPixels()[(size_t(y) * b->Width + x) * 4 + 3]; }
    void Send(UINT msg, int x, int y, WPARAM flags = 0)
    {
        preview.SendMessage(msg, flags, MAKELPARAM(x, y));
    }
    // The cursor is cleared first, so the returned one was set by this message and isn't left over
    // from an earlier call.
    HCURSOR CursorShown()
    {
        ::SetCursor(nullptr);
        preview.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(preview.m_hWnd),
                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    }
};

TEST(CPreviewGhostWndTest, SmallPictureIsCentredWithBothBarsHidden)
{
    GhostPreviewFixture f(100, 80);
    EXPECT_EQ(f.preview.GetDlgCtrlID(), 123456);
    // A negative scroll position is the margin beside a small picture: (100 - 300) / 2 = -100
    // across and (80 - 200) / 2 = -60 down.
    EXPECT_EQ(f.preview.View().ScrollX, -100);
    EXPECT_EQ(f.preview.View().ScrollY, -60);
    EXPECT_FALSE(f.preview.HorizontalBar().IsWindowVisible());
    EXPECT_FALSE(f.preview.VerticalBar().IsWindowVisible());
    auto shot = CaptureClient(f.preview.m_hWnd);
    // The blend is the mean of both pictures, for example (100 + 50) / 2 = 75 for red. Column 100
    // and row 60 are the picture's first, while column 99 and row 140 (60 + 80) lie just outside
    // it.
    EXPECT_EQ(RgbText(shot->Pixel(150, 100)), RgbText(kBlend));
    EXPECT_EQ(RgbText(shot->Pixel(100, 60)), RgbText(kBlend));
    EXPECT_EQ(RgbText(shot->Pixel(99, 100)), RgbText(RGB(16, 16, 16)));
    EXPECT_EQ(RgbText(shot->Pixel(150, 140)), RgbText(RGB(16, 16, 16)));
    EXPECT_EQ(RgbText(shot->Pixel(0, 100)), RgbText(RGB(0, 0, 0)));  // the frame
}

TEST(CPreviewGhostWndTest, LargePictureGetsBarsOverTheEdgesAndScrollsInFivesAndTwenties)
{
    GhostPreviewFixture f(600, 500);
    ASSERT_TRUE(f.preview.HorizontalBar().IsWindowVisible());
    ASSERT_TRUE(f.preview.VerticalBar().IsWindowVisible());
    CRect h, v;
    f.preview.HorizontalBar().GetWindowRect(&h);
    f.preview.VerticalBar().GetWindowRect(&v);
    f.preview.ScreenToClient(&h);
    f.preview.ScreenToClient(&v);
    // Both bars are 13 pixels thick. The horizontal one takes the full width, and the vertical one
    // stops at 187 so that they don't overlap in the corner.
    EXPECT_EQ(h, CRect(0, 187, 300, 200));
    EXPECT_EQ(v, CRect(287, 0, 300, 187));
    // The vertical bar hides 13 of the 300 columns, so the range is 600 - (300 - 13) = 313 and the
    // last picture column can still be scrolled into view.
    EXPECT_EQ(f.preview.View().RangeH, 313);

    struct Step {
        UINT code;
        int thumb;
        int expected;
    } steps[] = {{SB_LINEDOWN, 0, 5},   {SB_LINEDOWN, 0, 10},   {SB_PAGEDOWN, 0, 30},
                 {SB_LINEUP, 0, 25},    {SB_PAGEUP, 0, 5},      {SB_PAGEUP, 0, 0},
                 {SB_THUMBTRACK, 200, 200}, {SB_THUMBPOSITION, 999, 313}, {SB_ENDSCROLL, 0, 313}};
    // Each step starts where the previous one ended, so their order matters. The second page up
    // would give 5 - 20 = -15 and is held at 0; the thumb position 999 is held at 313.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "code " << s.code);
        f.preview.SendMessage(WM_HSCROLL, MAKEWPARAM(s.code, s.thumb),
                              reinterpret_cast<LPARAM>(f.preview.HorizontalBar().m_hWnd));
        EXPECT_EQ(f.preview.View().ScrollX, s.expected);
        EXPECT_EQ(f.preview.HorizontalBar().GetScrollPos(), s.expected);
    }
    f.preview.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0),
                          reinterpret_cast<LPARAM>(f.preview.VerticalBar().m_hWnd));
    EXPECT_EQ(f.preview.View().ScrollY, 20);
}

TEST(CPreviewGhostWndTest, AMouseStrokePaintsEveryStepAndShowsTheRedTint)
{
    // The picture is exactly as large as the window, so client and picture coordinates are the
    // same.
    GhostPreviewFixture f(300, 200);
    f.preview.SetBrushSize(5);
    f.Send(WM_LBUTTONDOWN, 0, 0, MK_LBUTTON);
    f.Send(WM_MOUSEMOVE, 30, 10, MK_LBUTTON);
    f.Send(WM_LBUTTONUP, 30, 10);
    EXPECT_EQ(f.preview.View().Changed, 1);
    // The mouse jumps 30 pixels in a single move, so without the steps in between the mask would
    // have gaps between the two ends.
    for (const CPoint& p : StrokeSteps(CPoint(0, 0), CPoint(30, 10)))
        EXPECT_EQ(f.Mask(p.x, p.y), 255) << p.x << "," << p.y;
    // Three rows below the end of the stroke, just beyond the radius of 2 that a brush of 5 has.
    EXPECT_EQ(f.Mask(30, 13), 0);
    auto shot = CaptureClient(f.preview.m_hWnd);
    EXPECT_EQ(RgbText(shot->Pixel(30, 10)), RgbText(RGB(176, 75, 100)));  // red tint at 255
    EXPECT_EQ(RgbText(shot->Pixel(60, 60)), RgbText(kBlend));
}

TEST(CPreviewGhostWndTest, ShiftErasesWithThePaintToolAndShowsTheEraser)
{
    GhostPreviewFixture f(300, 200);
    f.preview.SetBrushSize(11);
    f.Send(WM_LBUTTONDOWN, 50, 50, MK_LBUTTON);
    f.Send(WM_LBUTTONUP, 50, 50);
    // If the dab failed, the mask would be 0 already and the erase check below would prove
    // nothing.
    ASSERT_EQ(f.Mask(50, 50), 255);
    EXPECT_EQ(f.CursorShown(), f.preview.PaintCursor());
    SetKey(VK_SHIFT, true);
    EXPECT_EQ(f.CursorShown(), f.preview.EraseCursor());
    // Shift is given twice, as key state and as MK_SHIFT in the message, as it would be with a
    // real keyboard.
    f.Send(WM_LBUTTONDOWN, 50, 50, MK_LBUTTON | MK_SHIFT);
    f.Send(WM_LBUTTONUP, 50, 50);
    EXPECT_EQ(f.Mask(50, 50), 0);
    // Shift erases only while it's held; the chosen tool must stay as it was.
    EXPECT_EQ(f.preview.GetTool(), kToolPaint);
}

TEST(CPreviewGhostWndTest, CursorsFollowTheToolAltAndRightButtonPanning)
{
    GhostPreviewFixture f(600, 500);
    ASSERT_TRUE(f.preview.PanCursor() && f.preview.PaintCursor() && f.preview.EraseCursor());
    f.preview.SetTool(kToolPan);
    EXPECT_EQ(f.CursorShown(), f.preview.PanCursor());
    f.preview.SetTool(kToolErase);
    EXPECT_EQ(f.CursorShown(), f.preview.EraseCursor());
    f.preview.SetTool(kToolPaint);
    EXPECT_EQ(f.CursorShown(), f.preview.PaintCursor());
    SetKey(VK_MENU, true);
    EXPECT_EQ(f.CursorShown(), f.preview.PanCursor());
    SetKey(VK_MENU, false);
    // Right-button panning moves the view against the mouse and paints nothing.
    f.Send(WM_RBUTTONDOWN, 100, 100, MK_RBUTTON);
    EXPECT_EQ(f.CursorShown(), f.preview.PanCursor());
    f.Send(WM_MOUSEMOVE, 70, 90, MK_RBUTTON);
    // The mouse moved 30 left and 10 up, so the view scrolls by +30 and +10. This needs a picture
    // larger than the window, or there would be no range to scroll in.
    EXPECT_EQ(f.preview.View().ScrollX, 30);
    EXPECT_EQ(f.preview.View().ScrollY, 10);
    f.Send(WM_RBUTTONUP, 70, 90);
    EXPECT_FALSE(f.preview.IsRightPanning());
    EXPECT_EQ(f.preview.View().Changed, 0);
}

TEST(CPreviewGhostWndTest, OutlineIsRedForPaintBlueForEraseAndNoneForSmallRadii)
{
    // The disc mixes half of pure red or blue into the blend: red goes from 75 to (75 + 255) / 2 =
    // 165, and blue from 135 to (135 + 255) / 2 = 195. The other two channels stay unchanged.
    struct Case {
        int tool, brush;
        COLORREF centre;
    } cases[] = {
        {kToolPaint, 60, RGB((75 + 255) / 2, 105, 135)},
        {kToolErase, 60, RGB(75, 105, (135 + 255) / 2)},
        {kToolPan, 60, RGB((75 + 255) / 2, 105, 135)},
        {kToolPaint, 5, kBlend},  // r = 2: no outline
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " brush " << c.brush);
        GhostPreviewFixture f(300, 200);
        f.preview.SetTool(c.tool);
        f.preview.SetBrushSize(c.brush);
        // A move with no button down, so the colour change comes from the outline and not from a
        // painted mask.
        f.Send(WM_MOUSEMOVE, 100, 100);
        auto shot = CaptureClient(f.preview.m_hWnd);
        EXPECT_EQ(RgbText(shot->Pixel(100, 100)), RgbText(c.centre));
        EXPECT_EQ(RgbText(shot->Pixel(160, 100)), RgbText(kBlend));  // outside the disc
        f.preview.SendMessage(WM_MOUSELEAVE);
        EXPECT_EQ(RgbText(CaptureClient(f.preview.m_hWnd)->Pixel(100, 100)), RgbText(kBlend));
    }
}

TEST(CPreviewGhostWndTest, ZoomingInFromFitReachesTheRangeEnds)
{
    // Zoom is a divisor: at 4 the picture is 250 x 200, which fits in 300 x 200 with the height
    // used up exactly. At 2 it's 500 x 400, too large both ways, so the bars come back.
    GhostPreviewFixture f(1000, 800);  // fits at 4 with room to spare across
    f.preview.ZoomToFit();
    EXPECT_DOUBLE_EQ(f.preview.GetZoom(), 4.0);
    EXPECT_FALSE(f.preview.HorizontalBar().IsWindowVisible());
    f.preview.SetZoom(2.0);
    EXPECT_EQ(f.preview.View().ScrollX, f.preview.View().RangeH);
    EXPECT_EQ(f.preview.View().ScrollY, f.preview.View().RangeV);
    EXPECT_EQ(f.preview.HorizontalBar().GetScrollPos(), f.preview.View().RangeH);
    EXPECT_TRUE(f.preview.HorizontalBar().IsWindowVisible());
}

TEST(CPreviewGhostWndTest, ClearAndFeatherMarkTheMasksChanged)
{
    GhostPreviewFixture f(100, 80);
    f.preview.ClearMask();
    EXPECT_EQ(f.preview.View().Changed, 1);
    // Reset by hand, otherwise the flag left by ClearMask would hide a FeatherMask that doesn't
    // set it.
    f.preview.View().Changed = 0;
    f.preview.FeatherMask();
    EXPECT_EQ(f.preview.View().Changed, 1);
}

}  // namespace
