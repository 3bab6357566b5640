// The small image preview under real messages: fitting, clipping, enter/leave and click
// notifications and the hover and pressed frames.
#include "align/windows/CPreviewWnd.h"
#include "platform/fw/CStatic.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A parent with a hidden 201 x 201 placeholder, so the inner box is 200 x 200.
struct PreviewFixture {
    NotificationRecorder parent{300, 300};
    CStatic placeholder;
    CPreviewWnd preview;
    PreviewFixture()
    {
        placeholder.CreateEx(0, "STATIC", "", WS_CHILD, CRect(20, 30, 221, 231), &parent, 1000);
        EXPECT_TRUE(preview.CreateOver(&parent, &placeholder));
        ::SetWindowPos(parent.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ::SetCursorPos(1250, 1000);  // away from every window of the test
        PumpPending();
        parent.notes.clear();
    }
    ~PreviewFixture() { ::ReleaseCapture(); }
    // Returns whole notifications, so tests can check their codes as well as their number. The
    // list keeps growing until parent.notes is cleared, which is why later checks expect 2 or 3
    // entries.
    std::vector<Notification> FromPreview()
    {
        PumpPending();
        std::vector<Notification> out;
        for (const Notification& n : parent.notes)
            if (n.msg == WM_HSCROLL && reinterpret_cast<HWND>(n.lParam) == preview.m_hWnd)
                out.push_back(n);
        return out;
    }
    // Puts the real cursor over the preview as well as sending a move. With the cursor elsewhere,
    // Windows would report a mouse leave as soon as tracking starts, and the hover state would be
    // lost.
    void CursorOver()
    {
        CPoint pt(100, 100);
        preview.ClientToScreen(&pt);
        ::SetCursorPos(pt.x, pt.y);
        // The system's own move for the new cursor position arrives first; then start counting.
        PumpUntil([&] { return preview.IsHovering(); }, 500);
        // If the system's move didn't arrive within the 500 ms, this one starts the hover. The
        // enter notification is then pumped and dropped, so the test counts from zero.
        preview.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
        PumpPending();
        parent.notes.clear();
    }
};

// Red = x, green = y (mod 256) so a pixel tells where it came from.
std::vector<BYTE> Gradient(int width, int height)
{
    std::vector<BYTE> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &rgb[(size_t(y) * width + x) * 3];
            // The cast keeps the low 8 bits, so the pattern repeats every 256 pixels: column 405
            // holds 405 - 256 = 149.
            p[0] = BYTE(x);
            p[1] = BYTE(y);
            p[2] = 77;
        }
    return rgb;
}

TEST(CPreviewWndTest, CreatesOverThePlaceholderWithItsInnerBox)
{
    PreviewFixture f;
    CRect rc;
    f.preview.GetWindowRect(&rc);
    f.parent.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(20, 30, 221, 231));
    EXPECT_EQ(f.preview.GetDlgCtrlID(), 1234567);
    // One less than the window's 201 pixels on each axis.
    EXPECT_EQ(f.preview.InnerWidth(), 200);
    EXPECT_EQ(f.preview.InnerHeight(), 200);
}

TEST(CPreviewWndTest, BilinearFitsAndCentresOnTheDarkBackground)
{
    struct Case {
        // The smaller ratio wins: 400 x 100 is scaled by 200 / 400 = 0.5 to 200 x 50, although its
        // height alone would allow a factor of 2.
        int w, h, fitW, fitH;
    } cases[] = {{400, 100, 200, 50}, {100, 400, 50, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        PreviewFixture f;
        std::vector<BYTE> rgb(size_t(c.w) * c.h * 3, 0);
        for (size_t i = 0; i < rgb.size(); i += 3)
            rgb[i] = 200;  // flat red survives resampling exactly
        f.preview.SetImageFromBuffer(rgb.data(), c.w, c.h, TRUE);
        EXPECT_EQ(f.preview.Display().GetWidth(), c.fitW);
        EXPECT_EQ(f.preview.Display().GetHeight(), c.fitH);
        auto shot = CaptureClient(f.preview.m_hWnd);
        EXPECT_EQ(RgbText(shot->Pixel(100, 100)), RgbText(RGB(200, 0, 0)));
        // The band the picture leaves free is the background; the edge carries its frame.
        const int freeX = c.fitW < 200 ? 10 : 100;
        // One coordinate goes into the free band and the other stays in the middle. For 200 x 50
        // the probe is (100, 10), above a picture that covers only about 25 rows either side of
        // the centre.
        const int freeY = c.fitH < 200 ? 10 : 100;
        EXPECT_EQ(RgbText(shot->Pixel(freeX, freeY)), RgbText(kPreviewBackground));
        EXPECT_EQ(RgbText(shot->Pixel(0, 100)), RgbText(kPreviewBackground));
    }
}

TEST(CPreviewWndTest, WithoutBilinearALargeSourceIsDrawnFullSizeAndClipped)
{
    PreviewFixture f;
    std::vector<BYTE> rgb = Gradient(1000, 1000);
    // FALSE turns off the fitting, so the display keeps the source's 1000 pixels and the painting
    // has to clip it.
    f.preview.SetImageFromBuffer(rgb.data(), 1000, 1000, FALSE);
    EXPECT_EQ(f.preview.Display().GetWidth(), 1000);
    auto shot = CaptureClient(f.preview.m_hWnd);
    // Drawn at 201/2 - 500 = -400 on both axes: client (5, 7) shows source (405, 407).
    EXPECT_EQ(RgbText(shot->Pixel(5, 7)), RgbText(RGB(405 % 256, 407 % 256, 77)));
    // A second point rules out a scaled picture that happens to match at the first: 150 + 400 =
    // 550 gives red 38, and 120 + 400 = 520 gives green 8.
    EXPECT_EQ(RgbText(shot->Pixel(150, 120)), RgbText(RGB(550 % 256, 520 % 256, 77)));
    EXPECT_EQ(RgbText(shot->Pixel(0, 50)), RgbText(kPreviewBackground));  // the frame
}

TEST(CPreviewWndTest, EmptyOrInvalidSourcesEmptyTheDisplay)
{
    PreviewFixture f;
    std::vector<BYTE> rgb = Gradient(50, 40);
    f.preview.SetImageFromBuffer(rgb.data(), 50, 40, TRUE);
    // The display must hold a picture first, or finding it empty after the next call would say
    // nothing.
    ASSERT_TRUE(f.preview.Display().IsValid());
    f.preview.SetImageFromBuffer(rgb.data(), 0, 40, TRUE);
    EXPECT_FALSE(f.preview.Display().IsValid());
    // Filled again, so that the null image also has something to clear.
    f.preview.SetImageFromBuffer(rgb.data(), 50, 40, FALSE);
    f.preview.SetImage(nullptr, TRUE);
    EXPECT_FALSE(f.preview.Display().IsValid());
    auto shot = CaptureClient(f.preview.m_hWnd);
    EXPECT_EQ(RgbText(shot->Pixel(100, 100)), RgbText(kPreviewBackground));
}

TEST(CPreviewWndTest, AnEmptyBoxShowsNothingInsteadOfDividing)
{
    NotificationRecorder parent(100, 100);
    CStatic placeholder;
    // A 1 x 1 placeholder leaves an inner box of 1 - 1 = 0 pixels, the smallest size a fit has to
    // cope with.
    placeholder.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 1, 1), &parent, 1000);
    CPreviewWnd preview;
    ASSERT_TRUE(preview.CreateOver(&parent, &placeholder));
    EXPECT_EQ(preview.InnerWidth(), 0);
    std::vector<BYTE> rgb = Gradient(30, 20);
    preview.SetImageFromBuffer(rgb.data(), 30, 20, TRUE);
    EXPECT_FALSE(preview.Display().IsValid());
}

// Relies on the real cursor as well as on sent messages, because Windows decides from the cursor's
// position when the mouse has left.
TEST(CPreviewWndTest, EnterIsPostedOnceUntilTheMouseLeaves)
{
    PreviewFixture f;
    CPoint inside(100, 100);
    f.preview.ClientToScreen(&inside);
    ::SetCursorPos(inside.x, inside.y);
    f.preview.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    f.preview.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(101, 100));
    f.preview.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(102, 101));
    ::Sleep(50);
    EXPECT_TRUE(f.preview.IsHovering());
    auto notes = f.FromPreview();
    // Three moves but one notification: only the first finds the preview not yet hovering. The
    // assert also protects the index on the next line.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].wParam, 0u);
    EXPECT_EQ(RgbText(CaptureClient(f.preview.m_hWnd)->Pixel(1, 50)), RgbText(kPreviewHoverFrame));

    // Leaving is reported by the system's mouse-leave tracking.
    ::SetCursorPos(1250, 1000);
    // The leave message comes from the system some time after the cursor has moved, so the test
    // pumps for up to 2 seconds instead of checking at once.
    EXPECT_TRUE(PumpUntil([&] { return !f.preview.IsHovering(); }, 2000));
    notes = f.FromPreview();
    ASSERT_EQ(notes.size(), 2u);
    // Leaving posts the same code 0 as entering, so the code alone doesn't tell the two apart.
    EXPECT_EQ(notes[1].wParam, 0u);
    EXPECT_EQ(RgbText(CaptureClient(f.preview.m_hWnd)->Pixel(1, 50)), RgbText(kPreviewBackground));

    ::SetCursorPos(inside.x, inside.y);
    f.preview.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    EXPECT_EQ(f.FromPreview().size(), 3u);  // entering again is told again
}

TEST(CPreviewWndTest, AClickShowsThePressedFrameThenTheNextMoveTheHoverFrame)
{
    PreviewFixture f;
    std::vector<BYTE> rgb = Gradient(60, 60);
    // Drawn at full size and centred, the 60 x 60 picture starts at 201 / 2 - 30 = 70, so it stays
    // clear of the frame pixels probed below.
    f.preview.SetImageFromBuffer(rgb.data(), 60, 60, FALSE);
    f.CursorOver();
    ASSERT_TRUE(f.preview.IsHovering());
    f.preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    EXPECT_TRUE(f.preview.IsPressed());
    // Pressing ends the hover state, and that is what lets the next move count as a new entry.
    EXPECT_FALSE(f.preview.IsHovering());
    EXPECT_EQ(::GetCapture(), f.preview.m_hWnd);
    auto notes = f.FromPreview();
    ASSERT_EQ(notes.size(), 1u);
    // The press posts code 8, unlike the 0 used for entering and leaving.
    EXPECT_EQ(notes[0].wParam, 8u);
    auto pressed = CaptureClient(f.preview.m_hWnd);
    EXPECT_EQ(RgbText(pressed->Pixel(0, 100)), RgbText(kPreviewPressedFrame));
    // The pressed frame is two pixels thick, columns 0 and 1; (2, 2) is the first pixel inside it
    // at the corner.
    EXPECT_EQ(RgbText(pressed->Pixel(1, 100)), RgbText(kPreviewPressedFrame));
    EXPECT_EQ(RgbText(pressed->Pixel(2, 2)), RgbText(kPreviewBackground));

    f.preview.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(101, 100));
    notes = f.FromPreview();
    ASSERT_EQ(notes.size(), 2u);
    // The move finds the preview not hovering and reports an entry again, even though the button
    // is still down.
    EXPECT_EQ(notes[1].wParam, 0u);
    // Column 200 is the last of the 201, so this also covers the frame's right side.
    EXPECT_EQ(RgbText(CaptureClient(f.preview.m_hWnd)->Pixel(200, 1)), RgbText(kPreviewHoverFrame));

    f.preview.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(101, 100));
    EXPECT_FALSE(f.preview.IsPressed());
    // The release has to give the capture back, or the preview would go on receiving mouse input
    // meant for other windows.
    EXPECT_NE(::GetCapture(), f.preview.m_hWnd);
}

}  // namespace
