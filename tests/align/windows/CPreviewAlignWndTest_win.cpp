// The alignment preview under real messages: panning notifications, bands, frame, cross,
// mean difference and cursors, read back as pixels.
#include "align/windows/CPreviewAlignWnd.h"
#include "platform/fw/CStatic.h"
#include "tests/align/KeyStateSupport.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Drives a CPreviewAlignWnd through real window messages and checks it in three ways: its public
// fields, the WM_HSCROLL notifications its parent records, and pixels captured from its client
// area. Every test builds a fresh fixture, which fills the display with one flat colour, so a
// pixel of another colour comes from the painting on top. Drags start from the crop in the
// fixture's AlignEditorState, which the preview reaches through Owner. Key state and mouse capture
// aren't tied to one test, so the fixture's destructor resets both.
constexpr COLORREF kGrey = RGB(100, 110, 120);

// Members are destroyed in reverse order, so the preview goes before the parent window it was
// created in.
struct AlignPreviewFixture {
    NotificationRecorder parent{300, 250};
    CStatic placeholder;
    CPreviewAlignWnd preview;
    AlignEditorState state;
    AlignPreviewFixture()
    {
        // Only the rectangle matters here: 210 - 10 = 200 wide and 160 - 10 = 150 high. Without
        // WS_VISIBLE the placeholder stays hidden and can't appear in a capture.
        placeholder.CreateEx(0, "STATIC", "", WS_CHILD, CRect(10, 10, 210, 160), &parent, 199);
        EXPECT_TRUE(preview.CreateOver(&parent, &placeholder));
        ::SetWindowPos(parent.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        preview.Owner = &state;
        // Must run before GetPixels, because it gives the display the size that the fill loop
        // relies on.
        preview.CreateDisplay();
        BYTE* p = preview.Display.GetPixels();
        // Walks 200 x 150 = 30000 pixels of 3 bytes without skipping row padding; a row is 600
        // bytes, already a multiple of 4. The three channels differ, so a red and blue swap would
        // show up in the pixel tests.
        for (UINT i = 0; i < preview.Display.Width * preview.Display.Height; ++i, p += 3) {
            p[0] = GetRValue(kGrey);
            p[1] = GetGValue(kGrey);
            p[2] = GetBValue(kGrey);
        }
        // Creation may leave messages in the queue. They are pumped before the list is cleared,
        // otherwise they would arrive later and be counted as the test's own.
        PumpPending();
        parent.notes.clear();
    }
    ~AlignPreviewFixture()
    {
        ::ReleaseCapture();
        SetShift(false);
    }
    // Pumps first, because posted notifications reach the parent only through the queue. The
    // recorder's list isn't cleared, so each call returns the codes since the fixture was built,
    // not just the new ones.
    std::vector<int> Codes()
    {
        PumpPending();
        std::vector<int> codes;
        for (const Notification& n : parent.notes)
            if (n.msg == WM_HSCROLL && reinterpret_cast<HWND>(n.lParam) == preview.m_hWnd)
                codes.push_back(static_cast<int>(n.wParam));
        return codes;
    }
    static void SetShift(bool down) { aligntest::SetKey(VK_SHIFT, down); }
    // SendMessage returns only after the preview has handled the message, so a test can check the
    // fields on its next line. Only posted notifications need pumping.
    void Send(UINT msg, int x, int y, WPARAM flags = 0)
    {
        preview.SendMessage(msg, flags, MAKELPARAM(x, y));
    }
};

TEST(CPreviewAlignWndTest, CreatesOverThePlaceholderWithADisplayOfItsClientSize)
{
    AlignPreviewFixture f;
    CRect rc;
    f.preview.GetWindowRect(&rc);
    f.parent.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(10, 10, 210, 160));
    EXPECT_EQ(f.preview.GetDlgCtrlID(), 123456);
    // The mask drops the low style word. 0x52000000 is WS_CHILD (0x40000000) + WS_VISIBLE
    // (0x10000000) + WS_CLIPCHILDREN (0x02000000), so a border or scroll bar style would fail here
    // and would also shrink the client area checked below.
    EXPECT_EQ(f.preview.GetStyle() & 0xFFFF0000, 0x52000000u);
    EXPECT_EQ(f.preview.Display.Width, 200u);
    EXPECT_EQ(f.preview.Display.Height, 150u);
    EXPECT_EQ(f.preview.Display.BitsPerPixel, 24u);
}

TEST(CPreviewAlignWndTest, EveryEndOfADragPostsTheEndCode)
{
    enum End { LeftUp, RightUp, CaptureLost };
    struct Case {
        const char* name;
        End end;
    } cases[] = {{"left up", LeftUp}, {"right up", RightUp}, {"capture lost", CaptureLost}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlignPreviewFixture f;
        // Values other than zero, with different signs, prove that the drag starts from the
        // owner's crop and doesn't mix up the axes.
        f.state.CropX = 7;
        f.state.CropY = -3;
        f.Send(WM_LBUTTONDOWN, 50, 50, MK_LBUTTON);
        EXPECT_EQ(f.preview.Dragging, 1);
        EXPECT_EQ(::GetCapture(), f.preview.m_hWnd);
        EXPECT_EQ(f.preview.DragStartCrop, CPoint(7, -3));
        f.Send(WM_MOUSEMOVE, 80, 50, MK_LBUTTON);
        // The mouse went 80 - 50 = 30 to the right, so the crop drops by 30, from 7 to -23. Y
        // stays at -3 because the mouse kept its row.
        EXPECT_EQ(f.preview.DragCrop, CPoint(7 - 30, -3));  // the picture follows the mouse
        switch (c.end) {
        case LeftUp:
            f.Send(WM_LBUTTONUP, 80, 50);
            break;
        case RightUp:
            // The left button stays down throughout, as the flags say, so it's the right button's
            // release that ends the drag here.
            f.Send(WM_RBUTTONDOWN, 80, 50, MK_LBUTTON | MK_RBUTTON);
            f.Send(WM_RBUTTONUP, 80, 50, MK_LBUTTON);
            break;
        case CaptureLost: {
            CStatic other;
            other.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 5, 5), &f.parent, 5);
            // Taking the capture for another window makes Windows send WM_CAPTURECHANGED to the
            // preview at once, with no button message involved.
            other.SetCapture();
            ::ReleaseCapture();
            break;
        }
        }
        EXPECT_EQ(f.preview.Dragging, 0);
        // The last crop must survive the end of the drag, so that whoever handles the end code can
        // still read it.
        EXPECT_EQ(f.preview.DragCrop, CPoint(-23, -3));
        // The whole list is compared, so all three ends must give the same sequence with a single
        // 8 at its end. In the right-button case this also shows that the button-down in mid-drag
        // posts nothing.
        EXPECT_EQ(f.Codes(), (std::vector<int>{5, 5, 8}));
        // A later button-up after the end posts nothing more.
        f.Send(WM_LBUTTONUP, 80, 50);
        // Still three, since Codes counts from the start of the fixture.
        EXPECT_EQ(f.Codes().size(), 3u);
    }
}

TEST(CPreviewAlignWndTest, NoDragWithoutAnOwnerOrOutsidePanMode)
{
    AlignPreviewFixture f;
    // Two refusals share one fixture: first pan mode with no owner, then an owner with another
    // tool mode. The codes are read once at the end, so a notification from either half fails the
    // test.
    f.preview.Owner = nullptr;
    f.Send(WM_LBUTTONDOWN, 50, 50, MK_LBUTTON);
    f.Send(WM_MOUSEMOVE, 80, 50, MK_LBUTTON);
    f.Send(WM_LBUTTONUP, 80, 50);
    f.preview.Owner = &f.state;
    f.preview.ToolMode = 1;
    f.Send(WM_LBUTTONDOWN, 50, 50, MK_LBUTTON);
    f.Send(WM_LBUTTONUP, 80, 50);
    EXPECT_EQ(f.preview.Dragging, 0);
    EXPECT_TRUE(f.Codes().empty());
}

TEST(CPreviewAlignWndTest, NarrowReferenceGetsBlackBandsAndALightGreyFrame)
{
    AlignPreviewFixture f;
    AlignPreviewInfo info;
    // Centred: (200 - 100) / 2 = 50 on the left and (150 - 100) / 2 = 25 at the top.
    info.referenceWidth = 100;  // extent 50 .. 150 across a 200-pixel window
    info.referenceHeight = 100; // 25 .. 125 down a 150-pixel window
    f.preview.SetPreviewInfo(info);
    auto shot = CaptureClient(f.preview.m_hWnd);
    struct Probe {
        int x, y;
        COLORREF colour;
        const char* what;
    } probes[] = {
        {20, 75, RGB(0, 0, 0), "left band"},
        {180, 75, RGB(0, 0, 0), "right band"},
        {100, 10, RGB(0, 0, 0), "band above"},
        {100, 140, RGB(0, 0, 0), "band below"},
        {49, 75, kReferenceFrame, "frame left of the reference"},
        {150, 75, kReferenceFrame, "frame right of the reference"},
        {100, 24, kReferenceFrame, "frame above"},
        {100, 125, kReferenceFrame, "frame below"},
        {50, 75, RGB(0, 0, 0), "black line on the reference's edge"},
        {149, 75, RGB(0, 0, 0), "black line on the reference's right edge"},
        {60, 40, kGrey, "the picture"},
        {100, 75, RGB(255, 255, 255), "cross centre"},
        {99, 60, RGB(255, 255, 255), "cross top"},
        {100, 89, RGB(255, 255, 255), "cross bottom"},
        {100, 90, kGrey, "below the cross"},
        {85, 74, RGB(255, 255, 255), "cross left"},
        {114, 75, RGB(255, 255, 255), "cross right"},
        {115, 75, kGrey, "right of the cross"},
        {102, 80, kGrey, "beside the vertical bar"},
    };
    // The extents are half open. The reference covers columns 50 to 149, so its black edge lies on
    // 50 and 149 and the frame just outside, on 49 and 150. The cross covers columns 85 to 114 and
    // rows 60 to 89, which is 15 pixels before the centre (100, 75) and 14 after it.
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(RgbText(shot->Pixel(p.x, p.y)), RgbText(p.colour));
    }
}

TEST(CPreviewAlignWndTest, CrossFollowsTheMarkerAndHidesWhileResizing)
{
    AlignPreviewFixture f;
    AlignPreviewInfo info;
    // A reference larger than the 200 x 150 window leaves no room for bands or frame, so near the
    // middle only the cross can hide the grey.
    info.referenceWidth = 400;
    info.referenceHeight = 300;
    info.markerX = 40;  // rotation centre 40 right of the image centre
    f.preview.SetPreviewInfo(info);
    auto shot = CaptureClient(f.preview.m_hWnd);
    // The window's centre column 100 plus the marker's 40 gives 140. The cross reaches back only
    // 15 pixels, to 125, so column 100 must show the picture.
    EXPECT_EQ(RgbText(shot->Pixel(140, 75)), RgbText(RGB(255, 255, 255)));
    EXPECT_EQ(RgbText(shot->Pixel(100, 75)), RgbText(kGrey));
    f.preview.Resizing = 1;
    shot = CaptureClient(f.preview.m_hWnd);
    EXPECT_EQ(RgbText(shot->Pixel(140, 75)), RgbText(kGrey));
}

// Counts pure white only, so smoothed glyph edges don't add to it. The area ends at column 69 and
// row 19, well clear of a centred cross that starts at column 85 and row 60.
int WhitePixelsTopLeft(const DibSurface& shot)
{
    int count = 0;
    for (int y = 1; y < 20; ++y)
        for (int x = 1; x < 70; ++x)
            count += shot.Pixel(x, y) == RGB(255, 255, 255);
    return count;
}

TEST(CPreviewAlignWndTest, MeanDifferenceIsPrintedOnlyWhenPositive)
{
    AlignPreviewFixture f;
    AlignPreviewInfo info;
    info.referenceWidth = 400;
    info.referenceHeight = 300;
    f.preview.SetPreviewInfo(info);
    EXPECT_EQ(WhitePixelsTopLeft(*CaptureClient(f.preview.m_hWnd)), 0);
    info.meanDifference = 3.14159f;
    f.preview.SetPreviewInfo(info);
    // A lower bound instead of an exact count, because the number of white pixels depends on how
    // the font is drawn.
    EXPECT_GT(WhitePixelsTopLeft(*CaptureClient(f.preview.m_hWnd)), 20);
}

TEST(CPreviewAlignWndTest, ShiftShowsTheEraserAndDraggingTheClosedHand)
{
    AlignPreviewFixture f;
    // These must stop the test on failure: a null cursor would equal the null set by SetCursor
    // below, and the comparisons would pass without proving anything.
    ASSERT_TRUE(f.preview.PanCursor());
    ASSERT_TRUE(f.preview.EraseCursor());
    EXPECT_TRUE(::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(147)));
    EXPECT_TRUE(::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(307)));
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message that caused it
    // in the high word.
    const LPARAM hit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    const WPARAM self = reinterpret_cast<WPARAM>(f.preview.m_hWnd);

    ::SetCursor(nullptr);
    f.SetShift(true);
    EXPECT_TRUE(f.preview.SendMessage(WM_SETCURSOR, self, hit));
    EXPECT_EQ(::GetCursor(), f.preview.EraseCursor());

    f.SetShift(false);
    f.Send(WM_LBUTTONDOWN, 50, 50, MK_LBUTTON);
    // Windows sends no WM_SETCURSOR while a window holds the mouse capture, so the button-down
    // handler has to set the hand itself.
    EXPECT_EQ(::GetCursor(), f.preview.PanCursor());  // set as the drag starts
    ::SetCursor(nullptr);
    EXPECT_TRUE(f.preview.SendMessage(WM_SETCURSOR, self, hit));
    EXPECT_EQ(::GetCursor(), f.preview.PanCursor());

    // Shift wins over the drag, unless the right button is down.
    f.SetShift(true);
    f.preview.SendMessage(WM_SETCURSOR, self, hit);
    EXPECT_EQ(::GetCursor(), f.preview.EraseCursor());
    f.Send(WM_RBUTTONDOWN, 50, 50, MK_LBUTTON | MK_RBUTTON);
    f.preview.SendMessage(WM_SETCURSOR, self, hit);
    EXPECT_EQ(::GetCursor(), f.preview.PanCursor());
    f.Send(WM_LBUTTONUP, 50, 50);

    f.SetShift(false);
    ::SetCursor(nullptr);
    // With Shift up and the drag ended by the button-up, neither special cursor may remain.
    f.preview.SendMessage(WM_SETCURSOR, self, hit);
    EXPECT_NE(::GetCursor(), f.preview.PanCursor());
    EXPECT_NE(::GetCursor(), f.preview.EraseCursor());
}

}  // namespace
