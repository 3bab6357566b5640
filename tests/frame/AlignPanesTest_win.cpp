// The Align step's pages as remote controls of a recording editor: typed values, resets,
// notifications and the wheel.
#include "tests/frame/FilesPaneFixture.h"

#include "align/AlignEditorState.h"
#include "frame/AlignPaneEditor.h"
#include "frame/CPaneAlign2Dlg.h"
#include "frame/CPaneAlignLDlg.h"
#include "tests/toolkit/ScreenshotSupport.h"
#include "tests/ui/WindowTestSupport.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Stands in for the real editor: each command appends one word, so comparing the list checks which
// commands came, how often and in what order. HasCurrentImage answers with the flag a test sets.
class RecordingAlignEditor : public IAlignPaneEditor {
public:
    bool HasCurrentImage() override { return current; }
    void StoreAlignment() override { calls.emplace_back("store"); }
    void RenderPreview() override { calls.emplace_back("render"); }
    void AutoAlignDifference() override { calls.emplace_back("quick"); }
    void PreciseAlign() override { calls.emplace_back("precise"); }
    void QuickAlignAll() override { calls.emplace_back("quick all"); }
    void PreciseAlignAll() override { calls.emplace_back("precise all"); }
    void SetRotationCentre() override { calls.emplace_back("centre"); }
    void RefreshAndKeepMaximum() override { calls.emplace_back("refresh"); }
    void JumpToCenter() override { calls.emplace_back("jump centre"); }
    void JumpToLeftTop() override { calls.emplace_back("jump left top"); }
    void JumpToRightTop() override { calls.emplace_back("jump right top"); }
    void JumpToLeftBottom() override { calls.emplace_back("jump left bottom"); }
    void JumpToRightBottom() override { calls.emplace_back("jump right bottom"); }
    void ShowOverlay() override { calls.emplace_back("overlay"); }
    void ShowDifference() override { calls.emplace_back("difference"); }
    void ShowXor() override { calls.emplace_back("xor"); }

    bool current = true;
    std::vector<std::string> calls;
};

// The pages reach the editor through the global set by SetAlignPaneEditor and the values through
// the document's AlignDialog. Both are in place before the pages are created, so anything a page
// does on creation finds them.
class AlignPages : public FilesPaneFixture {
protected:
    void SetUp() override
    {
        FilesPaneFixture::SetUp();
        doc->AlignDialog = new AlignEditorState;  // the document deletes it
        SetAlignPaneEditor(&editor);
        ASSERT_TRUE(left.Create(&parent));
        ASSERT_TRUE(right.Create(&parent));
        left.MoveWindow(0, 0, 240, 620, TRUE);
        right.MoveWindow(250, 0, 240, 620, TRUE);
        left.ShowWindow(SW_SHOW);
        right.ShowWindow(SW_SHOW);
        PumpPending();
        // Creating and showing the pages may already have called the editor; each test starts from
        // an empty list.
        editor.calls.clear();
    }
    void TearDown() override
    {
        left.DestroyWindow();
        right.DestroyWindow();
        // The editor is a member of this fixture, so the global must not keep pointing at it once
        // the test is over. The pages go first, while the editor can still answer them.
        SetAlignPaneEditor(nullptr);
        FilesPaneFixture::TearDown();
    }
    AlignEditorState& State() { return *doc->AlignDialog; }
    // Sends the page the message a clicked button would send, without involving the button, and
    // returns once the page has handled it.
    void Click(CWnd& page, int id)
    {
        ::SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       (LPARAM)::GetDlgItem(page.m_hWnd, id));
    }

    NotificationRecorder parent{500, 640};
    RecordingAlignEditor editor;
    CPaneAlignLDlg left;
    CPaneAlign2Dlg right;
};

// The whole text has to be a number: 1.5 is taken, while 1.5x leaves the angle, the changed flag
// and the list of calls alone.
TEST_F(AlignPages, AngleTakesOnlyWholeNumbers)
{
    ::SetDlgItemTextA(left.m_hWnd, 1004, "1.5");
    EXPECT_DOUBLE_EQ(1.5, State().RotationAngle);
    EXPECT_EQ(1, State().AlignmentChanged);
    // One edit stores once and then renders once, in that order.
    EXPECT_EQ((std::vector<std::string>{"store", "render"}), editor.calls);
    State().AlignmentChanged = 0;
    editor.calls.clear();
    ::SetDlgItemTextA(left.m_hWnd, 1004, "1.5x");
    EXPECT_DOUBLE_EQ(1.5, State().RotationAngle);
    EXPECT_EQ(0, State().AlignmentChanged);
    EXPECT_TRUE(editor.calls.empty());
}

// Offsets are read more loosely than the angle: 12px gives 12, and text without leading digits
// gives 0. Without a current image the typed 30 is ignored and 12 stays.
TEST_F(AlignPages, OffsetsNeedACurrentImageAndReadLeadingDigits)
{
    ::SetDlgItemTextA(left.m_hWnd, 1062, "12px");
    EXPECT_EQ(12, State().OffsetX);
    ::SetDlgItemTextA(left.m_hWnd, 1063, "x");
    EXPECT_EQ(0, State().OffsetY);
    editor.current = false;
    ::SetDlgItemTextA(left.m_hWnd, 1062, "30");
    EXPECT_EQ(12, State().OffsetX);
}

TEST_F(AlignPages, AngleResetAlsoClearsTheRotationCentre)
{
    State().RotationCentreX = 40;
    State().RotationCentreY = -7;
    // The second argument selects what is copied from the state to the page: 5 the offsets and the
    // angle, 6 the rotation centre, 7 the list of pairs.
    left.OnPaneNotify(3, 6, 0);
    EXPECT_EQ("C:40,-7", ControlText(left.m_hWnd, 1071));
    ::SetDlgItemTextA(left.m_hWnd, 1004, "2.25");
    editor.current = false;  // the angle reset does not ask for a current image
    Click(left, 1087);
    EXPECT_EQ("C:0,0", ControlText(left.m_hWnd, 1071));
    EXPECT_EQ(0, State().RotationCentreX);
    EXPECT_EQ(0, State().RotationCentreY);
    EXPECT_DOUBLE_EQ(0.0, State().RotationAngle);
    EXPECT_EQ(0, left.GetSliderPos(1005));
    // The offset resets do.
    State().OffsetX = 9;
    // There is still no current image, so this reset must leave the 9 in place.
    Click(left, 1090);
    EXPECT_EQ(9, State().OffsetX);
}

TEST_F(AlignPages, EditorValuesReachTheControls)
{
    State().OffsetX = -14;
    State().OffsetY = 3;
    State().RotationAngle = -1.25;
    left.OnPaneNotify(3, 5, 0);
    EXPECT_EQ("-14", ControlText(left.m_hWnd, 1062));
    EXPECT_EQ("-1.25", ControlText(left.m_hWnd, 1004));
    EXPECT_EQ(-14, left.GetSliderPos(1064));
    EXPECT_EQ(3, left.GetSliderPos(1003));
    // The angle slider counts hundredths, so -1.25 stands at -125; the offset sliders count whole
    // pixels.
    EXPECT_EQ(-125, left.GetSliderPos(1005));

    State().PairNames = {"a + b", "a + c"};
    // Kept as long as PairNames, one image entry for each name.
    State().PairImages = {nullptr, nullptr};
    State().SelectedPair = 1;
    left.OnPaneNotify(3, 7, 0);
    EXPECT_EQ(2, left.PairList.GetCount());
    EXPECT_EQ(1, left.PairList.GetCurSel());
    // Setting the selection from code sends no LBN_SELCHANGE, so the message a user's click would
    // cause is sent by hand below.
    left.PairList.SetCurSel(0);
    ::SendMessageA(left.m_hWnd, WM_COMMAND, MAKEWPARAM(1078, LBN_SELCHANGE),
                   (LPARAM)left.PairList.m_hWnd);
    EXPECT_EQ(0, State().SelectedPair);
    ASSERT_FALSE(editor.calls.empty());
    EXPECT_EQ("refresh", editor.calls.back());

    State().AutoBrightness = 1;
    right.OnPaneNotify(4, 5, 0);
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(right.m_hWnd, 145));
}

TEST_F(AlignPages, SearchOptionsAndCommandsGoToTheEditor)
{
    ::SendMessageA(::GetDlgItem(left.m_hWnd, 144), BM_CLICK, 0, 0);
    PumpPending();
    EXPECT_EQ(1, State().SearchRotation);
    EXPECT_EQ(1, State().SearchMovement);
    // Drops whatever the check box caused, so that the list below holds the button commands alone.
    editor.calls.clear();
    // The thirteen ids of the two loops are in the same order as the thirteen expected words, so a
    // button wired to the wrong command shows at its own place in the list.
    for (int id : {1065, 1210, 1066, 1211, 1020})
        Click(left, id);
    for (int id : {1073, 1074, 1075, 1076, 1077, 1068, 1016, 1017})
        Click(right, id);
    EXPECT_EQ((std::vector<std::string>{"quick", "precise", "quick all", "precise all", "centre",
                                        "jump centre", "jump left top", "jump right top",
                                        "jump left bottom", "jump right bottom", "overlay",
                                        "difference", "xor"}),
              editor.calls);
}

TEST_F(AlignPages, NothingHappensWithoutTheEditor)
{
    // The document's AlignDialog stays, so only the absence of the editor can stop the pages, both
    // from storing typed values and from showing new ones.
    SetAlignPaneEditor(nullptr);
    ::SetDlgItemTextA(left.m_hWnd, 1004, "3");
    Click(left, 1087);
    State().OffsetX = 5;
    left.OnPaneNotify(3, 5, 0);
    EXPECT_DOUBLE_EQ(0.0, State().RotationAngle);
    EXPECT_NE("5", ControlText(left.m_hWnd, 1062));
}

TEST_F(AlignPages, WheelStepsTheLeftPaneOnly)
{
    CRect slider;
    ::GetWindowRect(::GetDlgItem(left.m_hWnd, 1064), &slider);
    // The wheel position is given in screen coordinates, as GetWindowRect returns them, and
    // decides which slider moves.
    EXPECT_TRUE(left.OnPaneMouseWheel(0, WHEEL_DELTA, slider.CenterPoint()));
    EXPECT_NE(0, left.GetSliderPos(1064));

    CRect button;
    ::GetWindowRect(::GetDlgItem(right.m_hWnd, 1073), &button);
    editor.calls.clear();
    // While visible, the right page reports the wheel as handled but gives the editor no command;
    // once hidden it reports it as not handled.
    EXPECT_TRUE(right.OnPaneMouseWheel(0, WHEEL_DELTA, button.CenterPoint()));
    EXPECT_TRUE(editor.calls.empty());
    right.ShowWindow(SW_HIDE);
    EXPECT_FALSE(right.OnPaneMouseWheel(0, WHEEL_DELTA, button.CenterPoint()));
}

// The offset and angle sliders taken by keys, wheel and a drag alike: the number beside each and
// the editor's alignment follow the thumb.
TEST_F(AlignPages, EveryWayASliderMovesReachesTheEditor)
{
    // Each row ties a slider to the edit beside it, to the state value it drives and to the value
    // of one thumb step. A thumb at 7 means an offset of 7, or an angle of 0.07.
    struct Slider {
        int id;
        int edit;
        std::function<double()> applied;
        double perStep;
    } sliders[] = {
        {1064, 1062, [&] { return double(State().OffsetX); }, 1.0},
        {1003, 1063, [&] { return double(State().OffsetY); }, 1.0},
        {1005, 1004, [&] { return State().RotationAngle; }, 0.01},
    };
    for (const Slider& s : sliders) {
        SCOPED_TRACE(s.id);
        HWND slider = ::GetDlgItem(left.m_hWnd, s.id);
        CRect rc;
        ::GetClientRect(slider, &rc);
        const int y = rc.Height() / 2;
        // The gestures run one after another on the same slider, each starting where the last one
        // left the thumb.
        struct Gesture {
            const char* name;
            std::function<void()> run;
        } gestures[] = {
            {"Right twice", [&] { KeyOn(slider, VK_RIGHT, 2); }},
            {"Left", [&] { KeyOn(slider, VK_LEFT); }},
            {"wheel", [&] { WheelOn(slider, -1); }},
            {"drag", [&] {
                 ::SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, y));
                 ::SendMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, y));
                 ::SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(40, y));
             }},
        };
        for (const Gesture& g : gestures) {
            SCOPED_TRACE(g.name);
            // Read anew for each gesture, so one that does nothing is caught even though an
            // earlier one moved the thumb.
            const int before = left.GetSliderPos(s.id);
            g.run();
            PumpPending();
            const int position = left.GetSliderPos(s.id);
            EXPECT_NE(before, position);
            // Compared with a tolerance because a multiple of 0.01 is not exact in binary.
            EXPECT_NEAR(position * s.perStep, s.applied(), 1e-9);
            EXPECT_NEAR(position * s.perStep, std::atof(ControlText(left.m_hWnd, s.edit).c_str()), 1e-9);
        }
    }
}

TEST_F(AlignPages, ScreenshotOfBothPages)
{
    State().OffsetX = 6;
    State().OffsetY = -3;
    State().RotationAngle = 0.35;
    State().RotationCentreX = 120;
    State().RotationCentreY = 80;
    State().PairNames = {"IMG_0002 + IMG_0001", "IMG_0002 + IMG_0003"};
    State().PairImages = {nullptr, nullptr};
    // One notification for each part of the page; all of them must come before the capture, which
    // is taken once and does not follow later changes.
    left.OnPaneNotify(3, 5, 0);
    left.OnPaneNotify(3, 6, 0);
    left.OnPaneNotify(3, 7, 0);
    auto shot = CaptureClient(parent.m_hWnd);
    // A control's top-left pixel (2, 2) inside it, and its text.
    const auto inside = [&](CWnd& page, int id) {
        CRect rc;
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, id), &rc);
        // The capture covers the parent's client area, so the control's screen rectangle is
        // converted to the same origin.
        parent.ScreenToClient(&rc);
        return RgbText(shot->Pixel(rc.left + 2, rc.top + 2));
    };
    const auto text = [](CWnd& page, int id) {
        char buffer[64] = {};
        ::GetDlgItemTextA(page.m_hWnd, id, buffer, sizeof buffer);
        return std::string(buffer);
    };
    // Both pages on the dark page colour, not the system grey.
    EXPECT_EQ(RgbText(shot->Pixel(230, 600)), RgbText(RGB(132, 137, 150)));
    // The pages end at x = 240 and 490 and at y = 620, so both points lie ten pixels inside the
    // right edge and twenty above the bottom.
    EXPECT_EQ(RgbText(shot->Pixel(480, 600)), RgbText(RGB(132, 137, 150)));
    // The section captions are blue head bars.
    const std::string head = RgbText(RGB(86, 152, 233));
    EXPECT_EQ(inside(left, 202), head);   // "Auto Align"
    EXPECT_EQ(inside(left, 1018), head);  // "Current Image Pairs"
    EXPECT_EQ(inside(right, 202), head);  // "Jump To"
    EXPECT_EQ(inside(right, 203), head);  // "Preview"
    // The edits show the alignment on their light face; the first pair is selected.
    EXPECT_EQ(inside(left, 1062), RgbText(RGB(203, 207, 218)));
    EXPECT_EQ(text(left, 1062), "6");
    EXPECT_EQ(text(left, 1063), "-3");
    EXPECT_EQ(text(left, 1004), "0.35");
    EXPECT_EQ(text(left, 1071), "C:120,80");
    EXPECT_EQ(0, ::SendDlgItemMessageA(left.m_hWnd, 1078, LB_GETCURSEL, 0, 0));
    // The sampled point falls in the list's first row, so the highlight colour there confirms that
    // row 0 is drawn as selected.
    EXPECT_EQ(inside(left, 1078), RgbText(RGB(48, 150, 250)));
    SaveScreenshot(parent.m_hWnd, "align-panes");
}

}  // namespace
