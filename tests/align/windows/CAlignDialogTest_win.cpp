// The alignment editor as a window: opening, the pair list, keys, jumps, resizing, the rotation
// centre, the automatic alignment on opening, panning through the preview and pane notifications.
#include "tests/align/AlignEditorTestSupport.h"
#include "tests/align/AlignTestSupport.h"
#include "align/windows/CAlignDialog.h"
#include "platform/base/EngineServices.h"
#include "image/SourceImage.h"
#include "tests/align/KeyStateSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/MessagePump.h"
#include "platform/fw/ShutOut.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using aligntest::SetKey;

using aligntest::Record;
using aligntest::RecordingHost;

// A scene seen at three exposures, the darker and brighter ones shifted by a few pixels.
struct Shots {
    aligntest::Scene scene;
    Record a{320, 240, -2.0f, "C:\\shots\\a.jpg"};
    Record b{320, 240, 0.0f, "C:\\shots\\b.jpg"};
    Record c{320, 240, 2.0f, "C:\\shots\\c.jpg"};
    Shots()
    {
        Fill(a, 0.5, 3, 2);
        Fill(b, 1.0, 0, 0);
        Fill(c, 2.0, -2, 1);
    }
    void Fill(Record& r, double gain, int dx, int dy)
    {
        BYTE* p = r.Make8();
        for (int y = 0; y < r->Height; ++y)
            for (int x = 0; x < r->Width; ++x, p += 3)
                p[0] = p[1] = p[2] = aligntest::Expose(scene.At(x + dx, y + dy), gain);
    }
};

template <class Host>
struct EditorOver {
    NotificationRecorder parent;
    CPtrArray list;
    AlignEditorState state;
    Host host;
    CAlignDialog editor{&parent, state, host};
    explicit EditorOver(const std::vector<Record*>& records, bool autoAlign = false,
                        int width = 400, int height = 300)
        : parent(width, height)
    {
        aligntest::ListOf(records, list);
        state.SourceImages = &list;
        state.AutoAlignOnOpen = autoAlign ? 1 : 0;
        host.needRealign = autoAlign ? 1 : 0;
        ::SetWindowPos(parent.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        EXPECT_TRUE(editor.CreateOver(&parent, &parent));
        PumpPending();
    }
    ~EditorOver()
    {
        SetKey(VK_SHIFT, false);
        SetKey(VK_CONTROL, false);
    }
    BOOL Key(UINT vk)
    {
        MSG msg{editor.Preview().m_hWnd, WM_KEYDOWN, vk, 0, 0, {0, 0}};
        return editor.PreTranslateMessage(&msg);
    }
};
using EditorFixture = EditorOver<RecordingHost>;

// A host that counts the notes sent while the automatic alignment's box is up (in the background
// it waits hidden for the user to come back) and, of those, the ones sent while `holds` is true.
struct NotesUnderTheBox : RecordingHost {
    std::function<bool()> holds;
    int underBox = 0, holdingUnderBox = 0;
    void NotifyPanes(int pane, int code, int value) override
    {
        if (::FindWindowA(nullptr, "Auto-Aligning MTB...")) {
            ++underBox;
            holdingUnderBox += holds && holds() ? 1 : 0;
        }
        RecordingHost::NotifyPanes(pane, code, value);
    }
};

TEST(CAlignDialogTest, OpensOverTheViewWithThePairsOfTheReference)
{
    Shots s;
    EditorFixture f({&s.a, &s.b, &s.c});
    CRect rc;
    f.editor.GetWindowRect(&rc);
    f.parent.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 400, 300));
    EXPECT_TRUE(f.editor.IsWindowVisible());
    EXPECT_EQ(f.editor.Preview().GetDlgCtrlID(), 123456);
    EXPECT_EQ(f.editor.Preview().Display.Width, 400u);
    EXPECT_EQ(f.state.CropWidth, 400);
    EXPECT_EQ(f.state.CropHeight, 300);
    EXPECT_EQ(f.state.Reference, s.b.rec.get());
    EXPECT_EQ(s.b->IsReference, 1);
    ASSERT_EQ(f.state.PairNames.size(), 2u);
    EXPECT_EQ(std::string(f.state.PairNames[0]), "b + a");
    EXPECT_EQ(std::string(f.state.PairNames[1]), "b + c");
    EXPECT_EQ(f.state.SelectedPair, 0);
    EXPECT_EQ(f.state.Current, s.a.rec.get());
    EXPECT_EQ(f.editor.Preview().ToolMode, -1);
    // Pair list refilled first, then the panes refreshed and the rotation centre shown.
    ASSERT_GE(f.host.notes.size(), 4u);
    EXPECT_EQ(f.host.notes.front(), std::make_tuple(3, 7, 0));
    EXPECT_EQ(f.host.Count(3, 5), 1);
    EXPECT_EQ(f.host.Count(4, 5), 1);
    EXPECT_EQ(f.host.notes.back(), std::make_tuple(3, 6, 0));
    // The overlay is on screen: the reference lies over the whole window, no bands.
    auto shot = CaptureClient(f.editor.Preview().m_hWnd);
    EXPECT_NE(RgbText(shot->Pixel(50, 50)), RgbText(RGB(0, 0, 0)));
}

TEST(CAlignDialogTest, FileNamesLoseFolderAndLastExtensionOnly)
{
    Record ref(64, 48, 0.0f, "D:\\in\\x.y.jpg"), other(64, 48, 1.0f, "plain.tif");
    ref.Make8();
    other.Make8();
    EditorFixture f({&other, &ref});
    ASSERT_EQ(f.state.PairNames.size(), 1u);
    EXPECT_EQ(std::string(f.state.PairNames[0]), "x.y + plain");
}

TEST(CAlignDialogTest, ArrowKeysFollowTheTableAndMarkTheAlignmentChanged)
{
    Shots s;
    EditorFixture f({&s.a, &s.b, &s.c});
    f.host.notes.clear();
    SetKey(VK_SHIFT, true);
    SetKey(VK_CONTROL, true);
    EXPECT_TRUE(f.Key(VK_RIGHT));
    EXPECT_EQ(f.state.OffsetX, 0);
    EXPECT_EQ(f.state.OffsetY, 0);
    EXPECT_NEAR(f.state.RotationAngle, 0.1, 1e-12);
    EXPECT_EQ(f.state.AlignmentChanged, 1);
    EXPECT_EQ(f.host.Count(3, 5), 1);
    EXPECT_EQ(f.host.Count(4, 5), 1);
    EXPECT_TRUE(f.Key(VK_DOWN));  // Shift ignored: Ctrl moves by 10
    EXPECT_EQ(f.state.OffsetY, 10);
    SetKey(VK_SHIFT, false);
    SetKey(VK_CONTROL, false);
    EXPECT_TRUE(f.Key(VK_LEFT));
    EXPECT_EQ(f.state.OffsetX, -1);
    // Selecting another pair stores the nudges into the record.
    f.state.SelectedPair = 1;
    f.editor.SelectListedImage();
    EXPECT_EQ(s.a->OffsetX, -1);
    EXPECT_EQ(s.a->OffsetY, 10);
    EXPECT_NEAR(s.a->RotationAngle, 0.1f, 1e-6);
}

TEST(CAlignDialogTest, KeysDoNothingBeforeASelectionAndEscapeAndEnterAreSwallowed)
{
    Record only(64, 48, 0.0f, "one.jpg");
    only.Make8();
    EditorFixture f({&only});
    EXPECT_EQ(f.state.Current, nullptr);
    f.host.notes.clear();
    EXPECT_TRUE(f.Key(VK_RIGHT));
    EXPECT_TRUE(f.Key(VK_UP));
    EXPECT_EQ(f.state.OffsetX, 0);
    EXPECT_EQ(f.state.OffsetY, 0);
    EXPECT_EQ(f.state.AlignmentChanged, 0);
    EXPECT_TRUE(f.host.notes.empty());
    EXPECT_TRUE(f.Key(VK_ESCAPE));
    EXPECT_TRUE(f.Key(VK_RETURN));
    EXPECT_TRUE(f.editor.IsWindowVisible());
}

TEST(CAlignDialogTest, JumpsShowTheReferenceCorners)
{
    Shots s;
    EditorFixture f({&s.a, &s.b, &s.c});  // display 400 x 300, reference 320 x 240
    struct Case {
        void (CAlignDialog::*jump)();
        int x, y;
    } cases[] = {
        {&CAlignDialog::JumpToLeftTop, 200 - 160, 150 - 120},
        {&CAlignDialog::JumpToRightTop, 160 - 200, 150 - 120},
        {&CAlignDialog::JumpToLeftBottom, 200 - 160, 120 - 150},
        {&CAlignDialog::JumpToRightBottom, 160 - 200, 120 - 150},
        {&CAlignDialog::JumpToCenter, 0, 0},
    };
    for (const Case& c : cases) {
        (f.editor.*c.jump)();
        EXPECT_EQ(f.state.CropX, c.x);
        EXPECT_EQ(f.state.CropY, c.y);
        EXPECT_EQ(f.editor.Preview().ShownCrop, CPoint(c.x, c.y));
    }
}

TEST(CAlignDialogTest, ThreeResizesWithinHalfASecondRebuildOnce)
{
    Shots s;
    EditorFixture f({&s.a, &s.b, &s.c});
    f.host.notes.clear();
    f.editor.MoveWindow(0, 0, 300, 200);
    f.editor.MoveWindow(0, 0, 320, 220);
    f.editor.MoveWindow(0, 0, 350, 250);
    EXPECT_EQ(f.editor.Preview().Resizing, 1);
    EXPECT_EQ(f.state.CropWidth, 400);  // not rebuilt yet
    const DWORD start = ::GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return f.state.CropWidth == 350; }, 3000));
    EXPECT_GE(::GetTickCount() - start, 400u);
    PumpUntil([] { return false; }, 700);  // nothing more arrives
    EXPECT_EQ(f.host.Count(3, 6), 1);
    EXPECT_EQ(f.state.CropHeight, 250);
    EXPECT_EQ(f.editor.Preview().Display.Width, 350u);
    EXPECT_EQ(f.editor.Preview().Resizing, 0);
}

TEST(CAlignDialogTest, AnEmptyViewKeepsNothingToRenderAndRecoversOnTheNextSize)
{
    Shots s;
    EditorFixture f({&s.a, &s.b, &s.c});
    f.editor.MoveWindow(0, 0, 0, 0);
    f.editor.SendMessage(WM_TIMER, kResizeTimer);
    EXPECT_EQ(f.state.CropWidth, 0);
    EXPECT_TRUE(f.editor.Preview().Display.IsEmpty());
    f.editor.ShowDifference();
    f.editor.JumpToRightBottom();
    EXPECT_TRUE(f.Key(VK_LEFT));
    f.editor.MoveWindow(0, 0, 200, 100);
    f.editor.SendMessage(WM_TIMER, kResizeTimer);
    EXPECT_EQ(f.state.CropWidth, 200);
    EXPECT_GT(f.editor.Preview().MeanDifference, 0.0f);
}

TEST(CAlignDialogTest, SetRotationCentreTakesTheVisibleCentreAndMarksTheChange)
{
    Shots s;
    EditorFixture f({&s.a, &s.b, &s.c});
    f.state.CropX = 40;
    f.state.CropY = 0;
    f.host.notes.clear();
    f.editor.SetRotationCentre();
    EXPECT_EQ(f.state.RotationCentreX, 40);
    EXPECT_EQ(f.state.RotationCentreY, 0);
    EXPECT_EQ(f.state.AlignmentChanged, 1);
    EXPECT_EQ(f.host.Count(3, 6), 1);
    ASSERT_FALSE(f.host.pages.empty());
    EXPECT_EQ(f.host.pages.back(), "align_set.htm");
    EXPECT_EQ(f.editor.Preview().MarkerPos, CPoint(40, 0));
}

TEST(CAlignDialogTest, AutoAlignOnOpenClearsTheFlagAndRunsPreciseAlignAllOnce)
{
    Shots s;
    EditorFixture f({&s.a, &s.b, &s.c}, true);
    EXPECT_EQ(f.host.needRealign, 0);  // cleared at opening, before the run
    EXPECT_EQ(f.state.AlignmentChanged, 0);
    f.editor.SendMessage(WM_TIMER, kAutoAlignTimer);
    EXPECT_EQ(f.state.AlignmentChanged, 1);
    EXPECT_EQ(f.state.SelectedPair, 0);
    EXPECT_EQ(f.state.Current, s.a.rec.get());
    EXPECT_NE(s.a->OffsetX, 0);  // the shifted exposures were moved
    EXPECT_NE(s.c->OffsetX, 0);
    // The window timer was killed by the run: it does not come again.
    f.host.needRealign = 1;
    PumpUntil([] { return false; }, 600);
    EXPECT_EQ(f.host.needRealign, 1);
}

// The automatic alignment starts from a timer after the editor opened: the wait cursor is up from
// the opening, through the run with its box, to the run's end, so that the time the step takes to
// draw and the search before the box shows are not a still screen. Without it, no wait.
TEST(CAlignDialogTest, AutoAlignOnOpenShowsTheWaitCursorUntilItIsDone)
{
    struct WaitDepth : IWaitCursor {
        WaitDepth() : previous(Services().waitCursor) { Services().waitCursor = this; }
        ~WaitDepth() override { Services().waitCursor = previous; }
        void BeginWait() override { ++depth; }
        void EndWait() override { --depth; }
        IWaitCursor* previous;
        int depth = 0;
    };
    Shots s;
    {
        WaitDepth waits;
        EditorFixture f({&s.a, &s.b, &s.c});
        EXPECT_EQ(waits.depth, 0) << "a wait without an automatic alignment";
    }
    WaitDepth waits;
    EditorOver<NotesUnderTheBox> f({&s.a, &s.b, &s.c}, true);
    ASSERT_NE(f.editor.m_hWnd, nullptr);
    f.host.holds = [&] { return waits.depth > 0; };
    EXPECT_GT(waits.depth, 0) << "no wait cursor between the opening and the run";
    f.editor.SendMessage(WM_TIMER, kAutoAlignTimer);
    EXPECT_GE(f.host.underBox, 2);
    EXPECT_EQ(f.host.holdingUnderBox, f.host.underBox);
    EXPECT_EQ(waits.depth, 0) << "the wait cursor stayed after the run";
}

// The run on opening pumps messages at every pair; a click meanwhile on the main window (the step
// bar, "Continue") would close the editor under the run. The main window stays disabled through
// the run even when the program is in the background and none of its windows is active: shut out,
// disabled or held enabled for a box that waits hidden (its input kept from it).
TEST(CAlignDialogTest, AutoAlignOnOpenKeepsTheMainWindowDisabledWhileItRuns)
{
    Shots s;
    EditorOver<NotesUnderTheBox> f({&s.a, &s.b, &s.c}, true);
    ASSERT_NE(f.editor.m_hWnd, nullptr);
    NotificationRecorder& parent = f.parent;
    f.host.holds = [&] { return !IsShutOut(parent.m_hWnd); };

    ASSERT_NE(AfxGetApp(), nullptr);
    {
        ScopedMainWindow mainWindow(&parent);
        ::SetActiveWindow(nullptr);
        ASSERT_EQ(::GetActiveWindow(), nullptr);
        f.editor.SendMessage(WM_TIMER, kAutoAlignTimer);
    }

    EXPECT_EQ(f.state.AlignmentChanged, 1);
    EXPECT_GE(f.host.underBox, 2);  // each pair is selected under the dialog
    EXPECT_EQ(f.host.holdingUnderBox, 0);
    EXPECT_EQ(::FindWindowA(nullptr, "Auto-Aligning MTB..."), nullptr);
    EXPECT_TRUE(parent.IsWindowEnabled());
}

TEST(CAlignDialogTest, PanningThroughThePreviewMovesTheCropAndEndsWithAFullCrop)
{
    Shots s;
    EditorFixture f({&s.a, &s.b, &s.c});
    CPreviewAlignWnd& preview = f.editor.Preview();
    preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    preview.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(130, 100));
    PumpPending();
    EXPECT_EQ(f.state.CropX, -30);
    EXPECT_EQ(preview.ShownCrop, CPoint(-30, 0));  // the dragging picture
    f.host.notes.clear();
    preview.SendMessage(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(130, 100));
    preview.SendMessage(WM_RBUTTONUP, MK_LBUTTON, MAKELPARAM(130, 100));  // ends the drag too
    PumpPending();
    EXPECT_EQ(preview.Dragging, 0);
    EXPECT_EQ(f.state.CropX, -30);
    EXPECT_EQ(f.host.Count(3, 6), 1);  // selected again with full crops
    auto shot = CaptureClient(preview.m_hWnd);
    // 30 pixels moved right: the reference's left edge at 200 - 160 + 30 = 70, frame at 69.
    EXPECT_EQ(RgbText(shot->Pixel(69, 150)), RgbText(kReferenceFrame));
    EXPECT_EQ(RgbText(shot->Pixel(20, 150)), RgbText(RGB(0, 0, 0)));
}

// A click on the picture gives it the keyboard, so the arrow keys that follow reach the editor
// through the message loop's walk from the focused window: nothing else put the focus inside the
// editor, and the arrows went on to whatever had it before.
TEST(CAlignDialogTest, AClickOnThePictureTakesTheArrowKeys)
{
    Shots s;
    EditorFixture f({&s.a, &s.b, &s.c});
    CPreviewAlignWnd& preview = f.editor.Preview();
    ::SetFocus(f.parent.m_hWnd);
    ASSERT_EQ(::GetFocus(), f.parent.m_hWnd);
    preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    preview.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    PumpPending();
    ASSERT_EQ(::GetFocus(), preview.m_hWnd);
    MSG right{::GetFocus(), WM_KEYDOWN, VK_RIGHT, 0, 0, {0, 0}};
    EXPECT_TRUE(FwPreTranslateMessage(&right));
    EXPECT_EQ(f.state.OffsetX, 1);
}

TEST(CAlignDialogTest, ApplyingRendersEveryExposureButTheReferenceAndMarksTheMerge)
{
    Shots s;
    EditorFixture f({&s.a, &s.b, &s.c});
    EXPECT_TRUE(f.Key(VK_RIGHT));  // the current image's last edit reaches its record
    f.editor.ApplyAlignmentToAll();
    EXPECT_EQ(s.a->OffsetX, 1);
    EXPECT_EQ(f.host.needNewHDR, 1);
    EXPECT_TRUE(s.a->AlignedRgb8);
    EXPECT_TRUE(s.c->AlignedRgb8);
    EXPECT_FALSE(s.b->AlignedRgb8);
    EXPECT_EQ(s.a->AlignedWidth, 320);
    // The aligned exposure moved one pixel right: its column 1 is the source's column 0.
    EXPECT_EQ(s.a->AlignedRgb8[(10 * 320 + 1) * 3], s.a->Rgb8[(10 * 320 + 0) * 3]);
    EXPECT_FALSE(::FindWindowA(nullptr, "Processing"));
}

TEST(CAlignDialogTest, DifferenceModeShowsTheMeanDifferenceAndTheHelpPage)
{
    Shots s;
    EditorFixture f({&s.a, &s.b, &s.c});
    f.editor.ShowDifference();
    EXPECT_EQ(f.state.DifferenceMode, 1);
    EXPECT_GT(f.editor.Preview().MeanDifference, 0.0f);
    EXPECT_EQ(f.host.pages.back(), "diff.htm");
    f.editor.ShowOverlay();
    EXPECT_EQ(f.editor.Preview().MeanDifference, 0.0f);
    f.editor.ShowXor();
    EXPECT_EQ(f.state.XorMode, 1);
}

}  // namespace
