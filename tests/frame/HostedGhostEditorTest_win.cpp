// The ghost-mask editor the view shows over itself in the HDR step, driven from the real HDR
// page: "Open Mask Editor" hosts the real editor on the document's exposures, a painted mask goes
// back to its exposure on "Apply/Close", and "Auto-Ghost" runs the editor's own detection through
// the link the main frame installs. "Identify Ghosts" lets messages through at each pair, and
// what they may ask for meets the running detection.
#include "tests/app/MainViewTestSupport_win.h"

#include "tests/align/AlignTestSupport.h"
#include "align/windows/CAntiGhostDlg.h"
#include "align/GhostEditorState.h"
#include "platform/userdata/CUserData.h"
#include "frame/CPaneHDR2Dlg.h"
#include "frame/PaneDefaultData.h"
#include "platform/base/EngineServices.h"
#include "resources/resource.h"
#include "tests/frame/ProgressBoxSupport_win.h"
#include "tests/ui/WindowTestSupport.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kW = 320;
constexpr int kH = 240;

class HostedGhostEditor : public MainViewFixture {
protected:
    void SetUp() override
    {
        MainViewFixture::SetUp();
        // The page's curves come from the program folder's data.
        CUserData data("ZELIM6", 100);
        CString error;
        ASSERT_TRUE(WritePaneDefaultData(
            CUserData::RemoveTrailingBackslash(data.GetProgramFolderPath("")), error));
        Services().messages = &messages;
        // Three exposures of one grey ramp; something bright moved into the last one.
        for (int i = 0; i < 3; ++i) {
            aligntest::Record r(kW, kH, float(i - 1) * 2.0f);
            BYTE* p = r.Make8();
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x, p += 3) {
                    const bool ghost = i == 2 && x >= 120 && x < 200 && y >= 80 && y < 160;
                    p[0] = p[1] = p[2] = ghost ? 250 : BYTE(40 + (x + y) / 8);
                }
            r->IsReference = i == 1;
            doc->SourceImages.Add(r.rec.release());  // the document frees it
        }
        doc->EnsureAlignedBuffers();  // the masks are handed over at the aligned size
        doc->Step = kStepHDR;
        pageFrame.doc = doc;
        pageFrame.pages = {&page};
        GetDocWindows().frame = &pageFrame;
        ASSERT_TRUE(page.Create(&pageParent));
        page.MoveWindow(0, 0, 260, 700, TRUE);
        CPaneHDR2Dlg::GhostDetection() = IdentifyGhostsInMainView;
        PumpPending();
    }
    void TearDown() override
    {
        CPaneHDR2Dlg::GhostDetection() = nullptr;
        page.DestroyWindow();
        GetDocWindows().frame = &recorder;
        MainViewFixture::TearDown();
        Services().messages = nullptr;
    }
    void Click(int id)
    {
        ::SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       (LPARAM)::GetDlgItem(page.m_hWnd, id));
    }
    SourceImage& Shot(int i) { return *static_cast<SourceImage*>(doc->SourceImages[i]); }
    int MaskAt(const SourceImage& rec, int x, int y) const
    {
        return rec.GhostMask ? rec.GhostMask[size_t(y) * rec.AlignedWidth + x] : -1;
    }

    PageRoutingFrame pageFrame;
    NotificationRecorder pageParent{280, 720};
    CPaneHDR2Dlg page;
};

TEST_F(HostedGhostEditor, OpenShowsTheRealEditorAndApplyHandsThePaintedMaskBack)
{
    Click(IDC_HDR_GHOST_EDITOR);
    ASSERT_NE(doc->GhostDialog, nullptr);
    ASSERT_NE(view->GhostWindow, nullptr);
    CAntiGhostDlg& editor = *view->GhostWindow;
    EXPECT_EQ(&editor.State(), doc->GhostDialog);  // it edits the document's pairs
    EXPECT_EQ(::GetParent(editor.m_hWnd), view->m_hWnd);
    EXPECT_TRUE(editor.IsWindowVisible());
    CRect client, shown;
    view->GetClientRect(&client);
    editor.GetWindowRect(&shown);
    view->ScreenToClient(&shown);
    EXPECT_EQ(shown, client);
    EXPECT_FALSE(view->HorzBar.IsWindowVisible());
    EXPECT_EQ(ControlText(page.m_hWnd, IDC_HDR_GHOST_EDITOR), "Apply/Close");
    // The two exposures besides the reference are listed; the first is shown over it.
    EXPECT_EQ(editor.Panel().PairList.SendMessage(LB_GETCOUNT), 2);
    EXPECT_EQ(editor.Preview().GetImageA(), doc->GhostDialog->ReferencePair);
    EXPECT_EQ(doc->GhostDialog->IndexOf(editor.Preview().GetImageB()), 0);

    // A dab of the brush in the middle of the picture.
    CPreviewGhostWnd& preview = editor.Preview();
    const GhostView& v = preview.View();
    const LPARAM middle = MAKELPARAM(v.DisplayWidth / 2, v.DisplayHeight / 2);
    preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, middle);
    preview.SendMessage(WM_LBUTTONUP, 0, middle);
    EXPECT_EQ(doc->GhostDialog->Changed, 1);
    EXPECT_EQ(Shot(0).GhostMask, nullptr);

    doc->NeedNewHDR = 0;
    Click(IDC_HDR_GHOST_EDITOR);  // "Apply/Close"
    EXPECT_EQ(view->GhostWindow, nullptr);
    EXPECT_EQ(doc->GhostDialog, nullptr);
    EXPECT_TRUE(view->HorzBar.IsWindowVisible());
    EXPECT_EQ(ControlText(page.m_hWnd, IDC_HDR_GHOST_EDITOR), "Open Mask Editor");
    EXPECT_EQ(doc->NeedNewHDR, 1);
    EXPECT_GT(MaskAt(Shot(0), Shot(0).AlignedWidth / 2, Shot(0).AlignedHeight / 2), 10);
    EXPECT_EQ(Shot(2).GhostMask, nullptr);  // nothing painted there
    EXPECT_EQ(Shot(1).GhostMask, nullptr);  // the reference never carries one
}

TEST_F(HostedGhostEditor, AutoGhostOpensTheEditorAndMarksWhatMoved)
{
    {
        ScriptedResponder identify([](HWND dialog) { PressButton(dialog, IDOK); });
        Click(IDC_HDR_AUTO_GHOST);
        EXPECT_TRUE(identify.done);  // the editor's "Identify Ghosts" was asked
    }
    ASSERT_NE(view->GhostWindow, nullptr);
    ASSERT_NE(doc->GhostDialog, nullptr);
    EXPECT_EQ(doc->GhostDialog->Changed, 1);

    // Leaving the step takes the unapplied masks back: only the moved square is masked.
    doc->CloseHostedWindows();
    EXPECT_EQ(view->GhostWindow, nullptr);
    const SourceImage& moved = Shot(2);
    ASSERT_NE(moved.GhostMask, nullptr);
    EXPECT_GT(MaskAt(moved, 160, 120), 10);
    EXPECT_LE(MaskAt(moved, 20, 20), 10);
    EXPECT_EQ(Shot(1).GhostMask, nullptr);
}

// Answers each "Identify Ghosts" that shows with OK and counts them; the first answer also
// carries out `ending`, so that what it posts is met by the detection's first position.
class FindAnswers {
public:
    explicit FindAnswers(std::function<void()> ending) : m_ending(std::move(ending))
    {
        s_self = this;
        m_timer = ::SetTimer(nullptr, 0, 20, Tick);
    }
    ~FindAnswers()
    {
        ::KillTimer(nullptr, m_timer);
        s_self = nullptr;
    }
    FindAnswers(const FindAnswers&) = delete;
    FindAnswers& operator=(const FindAnswers&) = delete;
    int Asked() const { return int(m_answered.size()); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_self)
            ::EnumThreadWindows(::GetCurrentThreadId(), Answer, reinterpret_cast<LPARAM>(s_self));
    }
    static BOOL CALLBACK Answer(HWND hwnd, LPARAM param)
    {
        auto* self = reinterpret_cast<FindAnswers*>(param);
        if (!::IsWindowVisible(hwnd) || !::IsWindowEnabled(hwnd) ||
            !dynamic_cast<CAntiGhostFindDlg*>(CWnd::FromHandlePermanent(hwnd)) ||
            std::find(self->m_answered.begin(), self->m_answered.end(), hwnd) !=
                self->m_answered.end())
            return TRUE;
        self->m_answered.push_back(hwnd);
        PressButton(hwnd, IDOK);
        if (self->m_answered.size() == 1 && self->m_ending)
            self->m_ending();
        return TRUE;
    }
    static inline FindAnswers* s_self = nullptr;
    std::function<void()> m_ending;
    std::vector<HWND> m_answered;
    UINT_PTR m_timer;
};

// What reaches the program while Auto-Ghost's detection runs, and what it leaves.
struct Ending {
    const char* name;
    // Posts the ending; the editor, the page and the frame are given.
    std::function<void(CAntiGhostDlg& editor, CWnd& page, CWnd& frame)> post;
    bool whileAsked;    // posted before the question is answered, else when it is
    bool editorStays;   // else the ending closes the editor
    int step;           // the step afterwards
};

void PrintTo(const Ending& ending, std::ostream* os)
{
    *os << ending.name;
}

class HostedGhostEditorRun : public HostedGhostEditor, public testing::WithParamInterface<Ending> {};

void PostCommand(CWnd& target, int id)
{
    ::PostMessageA(target.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(target.m_hWnd, id)));
}

// A detection that loses its editor stops there without touching it (its box goes, nothing is
// told about pairs it did not reach); one that keeps it runs to its end, alone, whatever was
// asked for in the meantime, and the masks it found are the editor's.
TEST_P(HostedGhostEditorRun, AnEndingMetByTheDetectionLeavesTheEditorWholeOrStopsTheRunWithIt)
{
    const Ending& ending = GetParam();
    Click(IDC_HDR_GHOST_EDITOR);
    ASSERT_NE(view->GhostWindow, nullptr);
    CAntiGhostDlg* editor = view->GhostWindow;
    auto post = [&] { ending.post(*editor, page, *frame); };
    if (ending.whileAsked)
        post();
    {
        FindAnswers answers(ending.whileAsked ? std::function<void()>() : post);
        Click(IDC_HDR_AUTO_GHOST);
        EXPECT_EQ(answers.Asked(), 1) << "another detection was asked for inside the run";
    }
    PumpPending();
    EXPECT_FALSE(ProgressBoxShows()) << "the detection's box stayed";
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(doc->Step, ending.step);
    if (!ending.editorStays) {
        EXPECT_EQ(view->GhostWindow, nullptr);
        EXPECT_EQ(doc->GhostDialog, nullptr);
        EXPECT_TRUE(messages.shown.empty()) << "the run told of pairs it had not reached";
        // The pair with the moved square was not reached: nothing was found there.
        EXPECT_EQ(Shot(2).GhostMask, nullptr);
        return;
    }
    ASSERT_EQ(view->GhostWindow, editor);
    ASSERT_NE(doc->GhostDialog, nullptr);
    EXPECT_TRUE(editor->IsWindowVisible());
    EXPECT_TRUE(editor->Panel().IsWindowVisible());
    EXPECT_TRUE(editor->Panel().Tour().Running()) << "the found masks are not toured";
    EXPECT_EQ(doc->GhostDialog->Changed, 1);
    Click(IDC_HDR_GHOST_EDITOR);  // "Apply/Close"
    ASSERT_NE(Shot(2).GhostMask, nullptr);
    EXPECT_GT(MaskAt(Shot(2), 160, 120), 10);
    EXPECT_LE(MaskAt(Shot(2), 20, 20), 10);
}

const Ending kEndings[] = {
    {"StepChangeByCommand",
     [](CAntiGhostDlg&, CWnd&, CWnd& frame) { PostCommand(frame, ID_FILE_OPEN_BROWSER); }, false,
     false, kStepFiles},
    {"StepChangeByCommandWhileAsked",
     [](CAntiGhostDlg&, CWnd&, CWnd& frame) { PostCommand(frame, ID_FILE_OPEN_BROWSER); }, true,
     false, kStepFiles},
    {"ApplyCloseOnThePage",
     [](CAntiGhostDlg&, CWnd& page, CWnd&) { PostCommand(page, IDC_HDR_GHOST_EDITOR); }, false,
     false, kStepHDR},
    {"AutoGhostOnThePage",
     [](CAntiGhostDlg&, CWnd& page, CWnd&) { PostCommand(page, IDC_HDR_AUTO_GHOST); }, false,
     true, kStepHDR},
    {"CloseRequestToTheEditor",
     [](CAntiGhostDlg& editor, CWnd&, CWnd&) { editor.PostMessage(WM_CLOSE); }, false, true,
     kStepHDR},
    {"CloseRequestToItsPanel",
     [](CAntiGhostDlg& editor, CWnd&, CWnd&) { editor.Panel().PostMessage(WM_CLOSE); }, false,
     true, kStepHDR},
};

INSTANTIATE_TEST_SUITE_P(Endings, HostedGhostEditorRun, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
