// The ghost-mask editor as windows: the pair list and its letters, the detection flow with its
// dialog, progress, messages and tour, zoom commands, the wheel, the changed flag and the keys.
#include "align/windows/CAntiGhostDlg.h"
#include "platform/base/IMessageSink.h"
#include "platform/fw/MessagePump.h"
#include "resources/resource.h"
#include "ui/controls/CBlackButton.h"
#include "ui/controls/CBlackSlider.h"
#include "tests/align/KeyStateSupport.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using aligntest::SetKey;

// The pair images are 400 by 300. The tests index pixels as (y * kW + x) * 4, and the zoom rules
// divide these sizes by the display size, so a change here shifts the expected values below.
constexpr int kW = 400;
constexpr int kH = 300;

// A pair image: a grey ramp, with a bright square where something moved.
std::unique_ptr<CISImageEx> PairImage(bool ghost)
{
    // The ramp runs from 40 at the top left to 127 at the bottom right (40 + 698 / 8), and under
    // the square it lies between 71 and 91. At 250 the square therefore differs from a plain image
    // by more than 150 levels everywhere.
    auto image = std::make_unique<CISImageEx>();
    EXPECT_EQ(image->Create(kW, kH, 32), 0);
    BYTE* p = image->GetPixels();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x, p += 4) {
            const bool square = ghost && x >= 150 && x < 230 && y >= 100 && y < 180;
            p[0] = p[1] = p[2] = square ? 250 : BYTE(40 + (x + y) / 8);
            // The fourth byte of a pixel holds its ghost mask. It starts at 0, so a mask byte that
            // a test later finds set was written by the editor or by the test itself.
            p[3] = 0;
        }
    return image;
}

// Records are listed in order; `reference` is their reference, `ghosts` says which differ.
void FillState(GhostEditorState& state, int count, int reference, std::vector<bool> ghosts = {})
{
    // A `ghosts` list shorter than `count` leaves the remaining records plain, so the default
    // empty list makes all images identical.
    for (int i = 0; i < count; ++i)
        state.Pairs.push_back(PairImage(i < int(ghosts.size()) && ghosts[size_t(i)]));
    // The reference is a plain pointer to an image that Pairs owns. A negative index leaves it
    // null, the state in which the editor has no pair to show.
    state.ReferencePair = reference >= 0 ? state.Pairs[size_t(reference)].get() : nullptr;
}

// Answers every question with Yes and records it.
struct YesSink : MessageSinkRecorder {
    int ShowMessage(const char* text, UINT type) override
    {
        MessageSinkRecorder::ShowMessage(text, type);
        // A yes/no question gets IDYES, so code that asks before it acts goes ahead, while a plain
        // notice gets IDOK.
        return (type & MB_YESNO) ? IDYES : IDOK;
    }
};

// Records every window text set on this thread (captions and lines of the progress dialog).
struct TextRecorder {
    // A hook procedure gets no context argument, so the list it writes to is reached through this
    // static. Only one recorder can therefore be in use at a time.
    static std::vector<std::string>* texts;
    HHOOK hook;
    std::vector<std::string> seen;
    TextRecorder()
    {
        texts = &seen;
        // A WH_CALLWNDPROC hook sees sent messages before the window procedure does, which catches
        // a text even if it is replaced before the call under test returns. Giving the current
        // thread's id keeps other threads out.
        hook = ::SetWindowsHookExA(WH_CALLWNDPROC, Proc, nullptr, ::GetCurrentThreadId());
    }
    ~TextRecorder()
    {
        ::UnhookWindowsHookEx(hook);
        // Cleared after the unhooking, so that the static does not keep pointing at the destroyed
        // list.
        texts = nullptr;
    }
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam)
    {
        auto* msg = reinterpret_cast<CWPSTRUCT*>(lParam);
        // A negative code must be passed on without being handled. The test of lParam keeps a null
        // text from reaching std::string, which cannot be built from null.
        if (code >= 0 && texts && msg->message == WM_SETTEXT && msg->lParam)
            texts->push_back(reinterpret_cast<const char*>(msg->lParam));
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    bool Saw(const std::string& text) const
    {
        // The whole text must match; a text that merely contains the wanted words does not count.
        return std::find(seen.begin(), seen.end(), text) != seen.end();
    }
};
std::vector<std::string>* TextRecorder::texts = nullptr;

// The editor takes the state by reference and is declared after it and after the parent, so it is
// destroyed before both. Tests read the editor's results straight from `state`.
struct GhostEditorFixture {
    NotificationRecorder parent{640, 420};
    GhostEditorState state;
    CAntiGhostDlg editor{&parent, state};
    GhostEditorFixture(int count, int reference, std::vector<bool> ghosts = {})
    {
        // The records must be in place before CreateOver, which builds the pair list and picks the
        // first pair from them. The editor's constructor has already run by now, with the state
        // still empty.
        FillState(state, count, reference, ghosts);
        ::SetWindowPos(parent.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ::SetCursorPos(1250, 1000);
        EXPECT_TRUE(editor.CreateOver(&parent, &parent));
        PumpPending();
    }
    ~GhostEditorFixture()
    {
        // This also runs when an ASSERT ends a test early, so neither a held Ctrl key nor a mouse
        // capture carries over into the next test.
        SetKey(VK_CONTROL, false);
        ::ReleaseCapture();
    }
    CBlackListBox& List() { return editor.Panel().PairList; }
    int Count() { return int(List().SendMessage(LB_GETCOUNT)); }
    int Selected() { return int(List().SendMessage(LB_GETCURSEL)); }
    // LB_GETTEXT does not know the size of the buffer, so entries must stay below 64 characters.
    // For an index outside the list nothing is copied and the result is an empty string.
    std::string Entry(int i)
    {
        char text[64] = {};
        List().SendMessage(LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // Each entry carries the address of its pair image as item data. An index outside the list
    // yields LB_ERR, which must not be used as a pointer, so tests check Count() first.
    CISImageEx* Data(int i) { return reinterpret_cast<CISImageEx*>(List().SendMessage(LB_GETITEMDATA, i)); }
    // Runs "Identify Ghosts" with the dialog answered by `answer`.
    void Identify(std::function<void(HWND)> answer)
    {
        // The responder has to exist before the call, because IdentifyGhosts returns only once its
        // dialog has been answered. `done` then proves that the dialog really appeared and the
        // script ran.
        ScriptedResponder responder(answer);
        editor.IdentifyGhosts();
        EXPECT_TRUE(responder.done);
    }
};

void PressOk(HWND dialog)
{
    PressButton(dialog, IDOK);
}

TEST(CAntiGhostDlgTest, TwoExposuresListOnePairAndDetectionStartsNoTour)
{
    YesSink messages;
    GhostEditorFixture f(2, 0, {false, true});
    // Two records make one pair, since the reference is not paired with itself.
    ASSERT_EQ(f.Count(), 1);
    EXPECT_EQ(f.Entry(0), "Image A + Image B");
    EXPECT_EQ(f.Data(0), f.state.Pairs[1].get());
    EXPECT_EQ(f.editor.Preview().GetImageB(), f.state.Pairs[1].get());
    EXPECT_EQ(f.editor.Preview().GetTool(), kToolPaint);
    EXPECT_EQ(f.editor.Preview().GetBrushSize(), 60);
    // The slider works in tenths of the brush size, so a brush of 60 stands at 600.
    EXPECT_EQ(f.editor.Panel().GetSliderPos(IDC_GHOST_BRUSH), 600);
    TextRecorder texts;
    f.Identify(PressOk);
    EXPECT_TRUE(texts.Saw("Automatic Ghost Mask"));
    EXPECT_TRUE(texts.Saw("Calculating, please wait"));
    EXPECT_FALSE(f.editor.Panel().Tour().Running());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(f.state.Changed, 1);
    // Pixel (190, 140) is the centre of the moved square, which spans 150 to 229 across and 100 to
    // 179 down. Byte 3 is its mask, and 255 means fully marked.
    EXPECT_EQ(f.state.Pairs[1]->GetPixels()[(size_t(140) * kW + 190) * 4 + 3], 255);
}

TEST(CAntiGhostDlgTest, ThreePairsWithGhostsTourBackwardsEndingOnTheFirst)
{
    YesSink messages;
    GhostEditorFixture f(4, 0, {false, true, true, true});
    ASSERT_EQ(f.Count(), 3);
    f.Identify(PressOk);
    // The selection that detection leaves behind is recorded before the first tick, so four ticks
    // give five values.
    std::vector<int> shown{f.Selected()};
    ASSERT_TRUE(f.editor.Panel().Tour().Running());
    for (int tick = 0; tick < 4; ++tick) {
        // The timer message is sent directly and nothing is pumped in between, so the steps do not
        // depend on the clock.
        f.editor.Panel().SendMessage(WM_TIMER, kPairTourTimer);
        shown.push_back(f.Selected());
        EXPECT_EQ(f.editor.Preview().GetImageB(), f.Data(f.Selected()));
    }
    // The tour steps back one entry per tick and wraps from entry 0 to the last, entry 2. It stops
    // once it has come round to entry 0 again.
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 2, 1, 0}));
    EXPECT_FALSE(f.editor.Panel().Tour().Running());
}

TEST(CAntiGhostDlgTest, LettersFollowTheListWhenTheReferenceIsNotFirst)
{
    GhostEditorFixture f(3, 1);
    ASSERT_EQ(f.Count(), 2);
    // The reference is called A wherever it stands among the records, and the others take B, C and
    // so on in record order. With record 1 as reference, record 0 becomes B and record 2 becomes
    // C.
    EXPECT_EQ(f.Entry(0), "Image A + Image B");
    EXPECT_EQ(f.Entry(1), "Image A + Image C");
    EXPECT_EQ(f.Data(0), f.state.Pairs[0].get());
    EXPECT_EQ(f.Data(1), f.state.Pairs[2].get());
    EXPECT_EQ(f.editor.Preview().GetImageA(), f.state.Pairs[1].get());
    // Choosing the second entry in the list shows its pair.
    f.List().SendMessage(LB_SETCURSEL, 1);
    // LB_SETCURSEL does not notify the parent, so the test sends the LBN_SELCHANGE that a user's
    // click would cause.
    f.editor.Panel().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GHOST_PAIRS, LBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(f.List().m_hWnd));
    EXPECT_EQ(f.editor.Preview().GetImageB(), f.state.Pairs[2].get());
}

TEST(CAntiGhostDlgTest, ZoomCommandsFollowTheirRules)
{
    GhostEditorFixture f(2, 0);
    const GhostView& v = f.editor.Preview().View();
    ASSERT_GT(v.DisplayWidth, 0);
    // Zoom counts image pixels per screen pixel, so a larger value shows a smaller picture. The
    // larger of the two ratios makes the whole image fit, and the limit of 1.0 keeps a small image
    // from being enlarged.
    const double fit = std::max(double(kW) / v.DisplayWidth, double(kH) / v.DisplayHeight);
    EXPECT_DOUBLE_EQ(f.editor.Preview().GetZoom(), std::max(1.0, fit));  // fitted at opening
    f.editor.Preview().SetZoom(1.25);
    f.editor.ZoomIn();
    // Zooming in stops at 1.0: a full step of 0.5 from 1.25 would give 0.75.
    EXPECT_DOUBLE_EQ(f.editor.Preview().GetZoom(), 1.0);
    f.editor.ZoomIn();
    EXPECT_DOUBLE_EQ(f.editor.Preview().GetZoom(), 1.0);
    f.editor.ZoomOut();
    // One step out from 1.0 gives 1.5, unless the fitting ratio plus 0.5 is smaller. On a display
    // of 500 by 420, for example, the limits are 1.3 and about 1.21, so the result would be 1.3.
    EXPECT_DOUBLE_EQ(f.editor.Preview().GetZoom(),
                     std::min(1.5, std::max(double(kW) / v.DisplayWidth + 0.5,
                                            double(kH) / v.DisplayHeight + 0.5)));
    PressButton(f.editor.Panel().m_hWnd, IDC_GHOST_ACTUAL);
    PumpPending();
    EXPECT_DOUBLE_EQ(f.editor.Preview().GetZoom(), 1.0);
    PressButton(f.editor.Panel().m_hWnd, IDC_GHOST_FIT);
    PumpPending();
    EXPECT_DOUBLE_EQ(f.editor.Preview().GetZoom(), std::max(1.0, fit));
}

TEST(CAntiGhostDlgTest, CtrlWheelKeepsTheBrushInRangeAndTheSliderAtTenTimesIt)
{
    GhostEditorFixture f(2, 0);
    CPreviewGhostWnd& preview = f.editor.Preview();
    // The editor goes by the state of the key and not by the flag in the message: the lambda below
    // passes MK_CONTROL even in the last part, where Ctrl is up and the wheel zooms.
    SetKey(VK_CONTROL, true);
    auto wheel = [&](short delta) {
        preview.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, delta), MAKELPARAM(100, 100));
    };
    wheel(120);
    // One notch of 120 changes the brush by 5.
    EXPECT_EQ(preview.GetBrushSize(), 65);
    EXPECT_EQ(f.editor.Panel().GetSliderPos(IDC_GHOST_BRUSH), 650);
    for (int i = 0; i < 40; ++i)
        wheel(120);
    // Forty more notches would reach 265, so the upper limit of 200 takes hold after 27 of them.
    EXPECT_EQ(preview.GetBrushSize(), 200);
    EXPECT_EQ(f.editor.Panel().GetSliderPos(IDC_GHOST_BRUSH), 2000);
    for (int i = 0; i < 60; ++i)
        wheel(-120);
    // Sixty notches down from 200 would end at -100; the brush stops at 10, and the slider follows
    // to 100.
    EXPECT_EQ(preview.GetBrushSize(), 10);
    EXPECT_EQ(f.editor.Panel().GetSliderPos(IDC_GHOST_BRUSH), 100);
    // Without Ctrl the wheel zooms.
    SetKey(VK_CONTROL, false);
    // Starting at 2.0 leaves room for a whole step of 0.5 above the lower limit of 1.0.
    preview.SetZoom(2.0);
    wheel(120);
    EXPECT_DOUBLE_EQ(preview.GetZoom(), 1.5);
    EXPECT_EQ(preview.GetBrushSize(), 10);
}

TEST(CAntiGhostDlgTest, DefaultLeavesProcessAllAloneAndCancelKeepsTheStoredValues)
{
    YesSink messages;
    GhostEditorFixture f(2, 0, {false, false});
    f.state.ProcessAll = 0;
    f.Identify([](HWND dialog) {
        auto* find = dynamic_cast<CAntiGhostFindDlg*>(CWnd::FromHandlePermanent(dialog));
        // A failed ASSERT leaves only this lambda, not the test, and it needs a function that
        // returns void.
        ASSERT_TRUE(find);
        EXPECT_EQ(find->GetSliderPos(IDC_FIND_SCOPE), 150);
        // All three sliders are moved off their defaults first, so that the values read after the
        // Default button can only come from that button.
        find->SetSliderPos(IDC_FIND_SCOPE, 300);
        find->SetSliderPos(IDC_FIND_THRESHOLD, 60);
        find->SetSliderPos(IDC_FIND_SHAPE, 190);
        PressButton(dialog, IDC_FIND_DEFAULT);
        PumpPending();
        EXPECT_EQ(find->GetSliderPos(IDC_FIND_SCOPE), 150);
        EXPECT_EQ(find->GetSliderPos(IDC_FIND_SHAPE), 100);
        EXPECT_EQ(find->GetSliderPos(IDC_FIND_THRESHOLD), 150);
        // Moving one slider after Default shows that OK stores what the sliders hold: 220 for the
        // scope, the defaults for the other two.
        find->SetSliderPos(IDC_FIND_SCOPE, 220);
        PressButton(dialog, IDOK);
    });
    EXPECT_EQ(f.state.ProcessAll, 0);
    EXPECT_EQ(f.state.Scope, 220);
    EXPECT_EQ(f.state.MaskShape, 100);
    EXPECT_EQ(f.state.Threshold, 150);
    // One pair only, nothing found: the single-pair message.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "No Significant Ghosts\nGhost processing didn't identify any significant ghosts on "
              "this pair according to the ghost scope.");

    f.Identify([](HWND dialog) {
        auto* find = dynamic_cast<CAntiGhostFindDlg*>(CWnd::FromHandlePermanent(dialog));
        ASSERT_TRUE(find);
        find->SetSliderPos(IDC_FIND_SCOPE, 390);
        find->SetSliderPos(IDC_FIND_SHAPE, 41);
        PressButton(dialog, IDCANCEL);
    });
    // The slider positions 390 and 41 are dropped on Cancel, and the message count stays at 1
    // because no detection reports a result.
    EXPECT_EQ(f.state.Scope, 220);
    EXPECT_EQ(f.state.MaskShape, 100);
    EXPECT_EQ(f.state.ProcessAll, 0);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(CAntiGhostDlgTest, NothingFoundOnAnyPairTellsSo)
{
    YesSink messages;
    GhostEditorFixture f(3, 0);
    f.Identify(PressOk);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "No Significant Ghosts\nGhost processing didn't identify any significant ghosts on "
              "any of the image pairs.");
    // The low four bits of the type hold the button set; the mask ignores icon and other flags.
    EXPECT_EQ(messages.shown[0].type & 0xF, UINT(MB_OK));
    EXPECT_FALSE(f.editor.Panel().Tour().Running());
}

TEST(CAntiGhostDlgTest, WithoutAReferencePairTheWindowStaysEmpty)
{
    GhostEditorFixture f(2, -1);
    EXPECT_TRUE(f.editor.m_hWnd);
    EXPECT_FALSE(f.editor.Preview().m_hWnd);
    EXPECT_FALSE(f.editor.Panel().m_hWnd);
    // With neither child window created, these calls have nothing to work on. The test only
    // requires that they return.
    f.editor.ZoomFit();
    f.editor.ZoomOut();
    f.editor.SelectPair();
}

TEST(CAntiGhostDlgTest, StrokesClearFeatherAndCopyMergeSetTheChangedFlag)
{
    YesSink messages;
    // The actions are kept as data so that each one runs against its own editor. Changed stays at
    // 1 once set, so a shared editor would let the first action hide a failure of the later ones.
    struct Case {
        const char* what;
        std::function<void(GhostEditorFixture&)> act;
    } cases[] = {
        {"stroke", [](GhostEditorFixture& f) {
             // Pressing and releasing at one point is already a stroke.
             f.editor.Preview().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
             f.editor.Preview().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, 60));
         }},
        {"clear all", [](GhostEditorFixture& f) { PressButton(f.editor.Panel().m_hWnd, IDC_GHOST_CLEAR); }},
        {"feather", [](GhostEditorFixture& f) { PressButton(f.editor.Panel().m_hWnd, IDC_GHOST_FEATHER); }},
        {"copy/merge", [](GhostEditorFixture& f) { PressButton(f.editor.Panel().m_hWnd, IDC_GHOST_COPY_MERGE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three records give two pairs, so that Copy/Merge has another pair to work on. Its
        // question is answered by the sink above.
        GhostEditorFixture f(3, 0);
        EXPECT_EQ(f.state.Changed, 0);
        c.act(f);
        PumpPending();
        EXPECT_EQ(f.state.Changed, 1);
    }
}

TEST(CAntiGhostDlgTest, ToolButtonsSetTheToolAndShowWhichIsPressed)
{
    GhostEditorFixture f(2, 0);
    auto pressed = [&](int id) {
        // The state is read from the button itself, so this checks what the user sees and not the
        // tool that the preview holds.
        return (f.editor.Panel().GetControl(id)->SendMessage(BM_GETSTATE) & BST_PUSHED) ? 1 : 0;
    };
    EXPECT_EQ(pressed(IDC_GHOST_PAINT), 1);
    PressButton(f.editor.Panel().m_hWnd, IDC_GHOST_ERASE);
    PumpPending();
    EXPECT_EQ(f.editor.Preview().GetTool(), kToolErase);
    EXPECT_EQ(pressed(IDC_GHOST_PAINT), 0);
    EXPECT_EQ(pressed(IDC_GHOST_ERASE), 1);
    PressButton(f.editor.Panel().m_hWnd, IDC_GHOST_PAN);
    PumpPending();
    EXPECT_EQ(f.editor.Preview().GetTool(), kToolPan);
    EXPECT_EQ(pressed(IDC_GHOST_PAN), 1);
}

TEST(CAntiGhostDlgTest, TheBrushSliderPreviewsTheOutlineAndSetsTheBrushWhenItEnds)
{
    GhostEditorFixture f(2, 0);
    CPreviewGhostWnd& preview = f.editor.Preview();
    // At zoom 1.0 an image pixel is a screen pixel, so brush sizes can be compared directly with
    // distances in the capture.
    preview.SetZoom(1.0);
    const CPoint centre(preview.View().DisplayWidth / 2, preview.View().DisplayHeight / 2);
    // The colour is taken before the slider moves, as the base for the expected tint and for the
    // check that the outline is gone at the end.
    const COLORREF plain = CaptureClient(preview.m_hWnd)->Pixel(centre.x, centre.y);
    auto* slider = dynamic_cast<CBlackSlider*>(f.editor.Panel().GetControl(IDC_GHOST_BRUSH));
    ASSERT_TRUE(slider);
    f.editor.Panel().SetSliderPos(IDC_GHOST_BRUSH, 1000);
    slider->NotifyParent(SB_THUMBTRACK);
    PumpPending();
    EXPECT_EQ(preview.GetBrushSize(), 60);  // the disc waits for the end of the change
    // The preview disc averages red with 255 and leaves green and blue alone: a grey of 80 turns
    // into red 167 with green and blue still 80.
    const COLORREF tinted = RGB((GetRValue(plain) + 255) / 2, GetGValue(plain), GetBValue(plain));
    EXPECT_EQ(RgbText(CaptureClient(preview.m_hWnd)->Pixel(centre.x, centre.y)), RgbText(tinted));
    // The outline has the new size: 100 / 2 = 50 pixels, beyond the old 30.
    const COLORREF edge = CaptureClient(preview.m_hWnd)->Pixel(centre.x + 40, centre.y);
    // The ramp itself never exceeds 127, so a red of 128 or more at 40 pixels from the centre can
    // only come from the tint.
    EXPECT_GE(GetRValue(edge), 128);
    // The end of the scroll is what commits the size, and it also removes the outline.
    slider->NotifyParent(SB_ENDSCROLL);
    PumpPending();
    EXPECT_EQ(preview.GetBrushSize(), 100);
    EXPECT_EQ(RgbText(CaptureClient(preview.m_hWnd)->Pixel(centre.x, centre.y)), RgbText(plain));
}

// Neither key hides the editor or its panel, wherever the focus is, nor does a close request
// another program sends to either window.
TEST(CAntiGhostDlgTest, EscapeEnterAndCloseRequestsHideNothing)
{
    GhostEditorFixture f(2, 0);
    for (UINT key : {VK_ESCAPE, VK_RETURN}) {
        MSG msg{f.editor.Preview().m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
        // A true result means that the message was consumed, so the key does not go on to be
        // dispatched.
        EXPECT_TRUE(f.editor.PreTranslateMessage(&msg));
    }
    PumpPending();
    EXPECT_TRUE(f.editor.IsWindowVisible());
    EXPECT_TRUE(f.editor.Panel().IsWindowVisible());

    // A key taken from the queue with the focus in the panel's pair list.
    auto inPairList = [&f](WPARAM key) {
        return [&f, key] {
            ::SetFocus(f.List().m_hWnd);
            MSG msg{f.List().m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
            // Going through the framework's own dispatch step gives the key the same treatment
            // before translation as one read from the queue.
            FwDispatchStep(&msg);
        };
    };
    const struct {
        const char* name;
        std::function<void()> send;
    } ways[] = {
        {"Escape in the pair list", inPairList(VK_ESCAPE)},
        {"Enter in the pair list", inPairList(VK_RETURN)},
        {"a close request to the editor", [&] { f.editor.PostMessage(WM_CLOSE); }},
        {"a close request to the panel", [&] { f.editor.Panel().PostMessage(WM_CLOSE); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.send();
        PumpPending();
        EXPECT_TRUE(f.editor.IsWindowVisible());
        EXPECT_TRUE(f.editor.Panel().IsWindowVisible());
        // Both windows are shown again, so a way that hides one of them fails alone and does not
        // make the next ones fail too.
        f.editor.Panel().ShowWindow(SW_SHOW);
        f.editor.ShowWindow(SW_SHOW);
    }
}

// Copy/Merge asks first, and the editor may be closed among the messages its question answers
// (its step left, Apply/Close): the pairs that went with it are then not touched. Here they are
// kept past the editor's end, so that a write to them shows.
TEST(CAntiGhostDlgTest, CopyMergeWhoseEditorClosesWhileItAsksTouchesNothing)
{
    NotificationRecorder parent{640, 420};
    // The state and the editor live on the heap here, because the test has to destroy both in the
    // middle of a call; the fixture could not do that.
    auto state = std::make_unique<GhostEditorState>();
    FillState(*state, 3, 0);
    // The pair shown, the first after the reference, has its whole mask painted.
    CISImageEx* shown = state->Pairs[1].get();
    CISImageEx* other = state->Pairs[2].get();
    // A fully painted mask means that a merge would show at any pixel of the other pair, so
    // checking one pixel at the end is enough.
    for (size_t i = 0; i < size_t(kW) * kH; ++i)
        shown->GetPixels()[4 * i + 3] = 255;
    auto editor = std::make_unique<CAntiGhostDlg>(&parent, *state);
    ASSERT_TRUE(editor->CreateOver(&parent, &parent));
    PumpPending();
    ASSERT_EQ(editor->Preview().GetImageB(), shown);
    std::vector<std::unique_ptr<CISImageEx>> kept;
    struct ClosingYes : MessageSinkRecorder {
        std::function<void()> close;
        int ShowMessage(const char* text, UINT type) override
        {
            MessageSinkRecorder::ShowMessage(text, type);
            // The editor is destroyed inside the question, while its own command handler is still
            // waiting for the answer. Yes then tells that handler to go ahead.
            close();
            return IDYES;
        }
    } ask;
    ask.close = [&] {
        // The editor goes first because it refers to the state. Moving Pairs hands over ownership
        // without moving the images, so `shown` and `other` stay valid after the state is gone.
        editor.reset();
        kept = std::move(state->Pairs);
        state.reset();
    };
    // The handle is taken now because `editor` is null after the command. The command is sent, not
    // posted, so the handler has finished by the time the checks run.
    HWND panel = editor->Panel().m_hWnd;
    ::SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_GHOST_COPY_MERGE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(panel, IDC_GHOST_COPY_MERGE)));
    EXPECT_EQ(ask.shown.size(), 1u);
    EXPECT_EQ(editor, nullptr);
    EXPECT_FALSE(::IsWindow(panel));
    EXPECT_EQ(other->GetPixels()[3], 0) << "the mask was merged into a pair of the closed editor";
}

TEST(CAntiGhostDlgTest, LayoutPutsThePanelRightAndAnEmptyPreviewKeepsTheZoom)
{
    GhostEditorFixture f(2, 0);
    CRect panel, preview;
    f.editor.Panel().GetWindowRect(&panel);
    f.editor.Preview().GetWindowRect(&preview);
    // GetWindowRect gives screen coordinates, so both rectangles are converted to the editor's
    // client area before they are compared with its 640 by 420 size.
    f.editor.ScreenToClient(&panel);
    f.editor.ScreenToClient(&preview);
    EXPECT_EQ(panel.right, 640);
    EXPECT_EQ(panel.Height(), 420);
    // The preview takes all the space left of the panel except for a gap of 10 pixels.
    EXPECT_EQ(preview, CRect(0, 0, panel.left - 10, 420));
    const double zoom = f.editor.Preview().GetZoom();
    // This leaves no width for the preview. Both zoom commands depend on ratios to the display
    // size, so with a width of 0 they must keep the old zoom.
    f.editor.MoveWindow(0, 0, panel.Width() / 2, 420);  // narrower than its panel
    f.editor.ZoomFit();
    f.editor.ZoomOut();
    EXPECT_DOUBLE_EQ(f.editor.Preview().GetZoom(), zoom);
    EXPECT_EQ(f.editor.Preview().View().DisplayWidth, 0);
}

}  // namespace

TEST(CAntiGhostDlgTest, SectionCaptionsAreHeadBars)
{
    // A caption static fills its whole client with the head colour.
    auto headFill = [](HWND dialog, int id) {
        HWND caption = ::GetDlgItem(dialog, id);
        if (!caption)
            return std::string("missing");
        auto px = CaptureClient(caption);
        // Two opposite corners stand for the whole client area, so a bar that is too short or too
        // narrow shows up in the second one.
        return RgbText(px->Pixel(0, 0)) + " " + RgbText(px->Pixel(px->width - 1, px->height - 1));
    };
    const std::string head = RgbText(RGB(86, 152, 233)) + " " + RgbText(RGB(86, 152, 233));
    YesSink messages;
    GhostEditorFixture f(2, 0, {false, false});
    for (int id : {IDC_GHOST_BRUSH_HEAD, IDC_GHOST_PAIRS_HEAD, IDC_GHOST_TOOLS_HEAD}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(headFill(f.editor.Panel().m_hWnd, id), head);
    }
    std::vector<std::string> found;
    f.Identify([&](HWND dialog) {
        for (int id : {IDC_FIND_SCOPE_HEAD, IDC_FIND_TUNING_HEAD})
            found.push_back(headFill(dialog, id));
        // Cancel closes the dialog without a detection, since only its captions matter here.
        PressButton(dialog, IDCANCEL);
    });
    // Comparing the whole vector also checks its length, so the test fails if the script never
    // collected the two captions.
    EXPECT_EQ(found, std::vector<std::string>(2, head));
}
