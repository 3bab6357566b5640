// The alignment editor the view opens over itself, reached by the real Align pages through the
// link the main frame installs: pane commands move the document's exposures, and the pages lose
// the editor when the step ends.
#include "tests/app/MainViewTestSupport_win.h"

#include "tests/align/AlignTestSupport.h"
#include "align/windows/CAlignDialog.h"
#include "frame/AlignPaneEditor.h"
#include "frame/CAlignDialogPaneEditor.h"
#include "frame/CPaneAlign2Dlg.h"
#include "frame/CPaneAlignLDlg.h"
#include "resources/resource.h"
#include "tests/frame/ProgressBoxSupport_win.h"
#include "tests/ui/WindowTestSupport.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

namespace {

// A hidden window that carries out an action when a message posted to it is handled: it stands
// for what reaches the program while a search's progress box answers messages.
class PostedAction : public CWnd {
public:
    explicit PostedAction(std::function<void()> action) : m_action(std::move(action))
    {
        CreateEx(0, nullptr, "posted action", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
    }
    ~PostedAction() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    void Post() { ::PostMessageA(m_hWnd, WM_APP, 0, 0); }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != WM_APP)
            return CWnd::WindowProc(msg, wParam, lParam);
        m_action();
        return 0;
    }

private:
    std::function<void()> m_action;
};

// Counts the windows of this thread given the caption while it lives.
class CaptionWatch {
public:
    explicit CaptionWatch(const char* caption)
    {
        s_caption = caption;
        s_count = 0;
        m_hook = ::SetWindowsHookExA(WH_CALLWNDPROC, Watch, nullptr, ::GetCurrentThreadId());
    }
    ~CaptionWatch() { ::UnhookWindowsHookEx(m_hook); }
    CaptionWatch(const CaptionWatch&) = delete;
    CaptionWatch& operator=(const CaptionWatch&) = delete;
    int Count() const { return s_count; }

private:
    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->message == WM_SETTEXT && call->lParam &&
            !(::GetWindowLongA(call->hwnd, GWL_STYLE) & WS_CHILD) &&
            s_caption == reinterpret_cast<const char*>(call->lParam))
            ++s_count;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline std::string s_caption;
    static inline int s_count = 0;
    HHOOK m_hook;
};

class AlignEditorLink : public MainViewFixture {
protected:
    void SetUp() override
    {
        MainViewFixture::SetUp();
        // The darker and brighter exposures see the scene moved by (3, 2) and (-2, 1) pixels.
        AddShot(0.5, 3, 2, -2.0f, "C:\\shots\\a.jpg");
        AddShot(1.0, 0, 0, 0.0f, "C:\\shots\\b.jpg");
        AddShot(2.0, -2, 1, 2.0f, "C:\\shots\\c.jpg");
        doc->NeedRealign = 0;  // no automatic run on opening: the pages start it
        pagesFrame.doc = doc;
        pagesFrame.pages = {&left, &right};
        GetDocWindows().frame = &pagesFrame;
        GetDocWindows().alignEditorOpened = LinkAlignEditorToPanes;
        ASSERT_TRUE(left.Create(&pageParent));
        ASSERT_TRUE(right.Create(&pageParent));
        left.MoveWindow(0, 0, 240, 620, TRUE);
        right.MoveWindow(250, 0, 240, 620, TRUE);
        PumpPending();
    }
    void TearDown() override
    {
        left.DestroyWindow();
        right.DestroyWindow();
        MainViewFixture::TearDown();
        EXPECT_EQ(GetAlignPaneEditor(), nullptr);
    }
    void AddShot(double gain, int dx, int dy, float ev, const char* name)
    {
        aligntest::Record r(320, 240, ev, name);
        BYTE* p = r.Make8();
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x, p += 3)
                p[0] = p[1] = p[2] = aligntest::Expose(scene.At(x + dx, y + dy), gain);
        doc->SourceImages.Add(r.rec.release());  // the document frees it
    }
    SourceImage& Shot(int i) { return *static_cast<SourceImage*>(doc->SourceImages[i]); }
    void Click(CWnd& page, int id)
    {
        ::SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       (LPARAM)::GetDlgItem(page.m_hWnd, id));
    }

    aligntest::Scene scene;
    PageRoutingFrame pagesFrame;
    NotificationRecorder pageParent{500, 640};
    CPaneAlignLDlg left;
    CPaneAlign2Dlg right;
};

TEST_F(AlignEditorLink, PaneCommandsMoveTheDocumentsExposuresWhileTheEditorIsOpen)
{
    // Before the step opens the editor, the pages reach nothing.
    Click(left, 1066);
    EXPECT_EQ(GetAlignPaneEditor(), nullptr);
    EXPECT_EQ(Shot(0).OffsetX, 0);

    doc->EnterAlignStep();
    ASSERT_NE(view->AlignWindow, nullptr);
    ASSERT_NE(GetAlignPaneEditor(), nullptr);
    EXPECT_TRUE(view->AlignWindow->IsWindowVisible());
    // The editor's first notifications already found the pages: the pair list is filled.
    HWND pairs = ::GetDlgItem(left.m_hWnd, 1078);
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(::SendMessageA(pairs, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(::SendMessageA(pairs, LB_GETCURSEL, 0, 0), 0);

    Click(left, 1066);  // "Quick Align All"
    EXPECT_EQ(doc->AlignDialog->AlignmentChanged, 1);
    EXPECT_NEAR(Shot(0).OffsetX, 3, 1);
    EXPECT_NEAR(Shot(0).OffsetY, 2, 1);
    EXPECT_NEAR(Shot(2).OffsetX, -2, 1);
    EXPECT_NEAR(Shot(2).OffsetY, 1, 1);
    EXPECT_EQ(Shot(1).OffsetX, 0);  // the reference stays
    // The editor brought its current image's offsets back into the page.
    const SourceImage* current = doc->AlignDialog->Current;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(ControlText(left.m_hWnd, 1062), std::to_string(current->OffsetX));
    EXPECT_EQ(ControlText(left.m_hWnd, 1063), std::to_string(current->OffsetY));

    // A typed angle is stored into the current exposure.
    ::SetDlgItemTextA(left.m_hWnd, 1004, "1.5");
    EXPECT_FLOAT_EQ(current->RotationAngle, 1.5f);
}

TEST_F(AlignEditorLink, LeavingTheStepAppliesTheMoveAndCutsThePagesOff)
{
    doc->EnterAlignStep();
    ASSERT_NE(GetAlignPaneEditor(), nullptr);
    Click(left, 1066);
    ASSERT_EQ(doc->AlignDialog->AlignmentChanged, 1);
    doc->NeedNewHDR = 0;

    doc->GoToStep(kStepFiles);
    EXPECT_EQ(view->AlignWindow, nullptr);
    EXPECT_EQ(doc->AlignDialog, nullptr);
    EXPECT_EQ(GetAlignPaneEditor(), nullptr);
    EXPECT_EQ(doc->NeedNewHDR, 1);
    EXPECT_NE(Shot(0).AlignedRgb8, nullptr);

    // The pages now do nothing, and a second opening links the new editor.
    const int before = Shot(0).OffsetX;
    ::SetDlgItemTextA(left.m_hWnd, 1062, "9");
    EXPECT_EQ(Shot(0).OffsetX, before);
    doc->EnterAlignStep();
    EXPECT_NE(GetAlignPaneEditor(), nullptr);
    ::SetDlgItemTextA(left.m_hWnd, 1062, "9");
    EXPECT_EQ(doc->AlignDialog->OffsetX, 9);
}

// The search lets messages through while its box shows (Precise Align All pumps before each
// pair). One of them may end the step, as Continue in a pane left enabled would: the search stops
// there, touching neither the editor nor the exposures again, and its box goes with the editor.
TEST_F(AlignEditorLink, AStepChangeWhileTheSearchRunsStopsItWithTheEditor)
{
    doc->EnterAlignStep();
    ASSERT_NE(view->AlignWindow, nullptr);
    PostedAction leave([&] { doc->GoToStep(kStepFiles); });
    leave.Post();
    Click(left, 1211);  // "Precise Align All"

    EXPECT_EQ(doc->Step, kStepFiles);
    EXPECT_EQ(view->AlignWindow, nullptr);
    EXPECT_EQ(doc->AlignDialog, nullptr);
    EXPECT_EQ(GetAlignPaneEditor(), nullptr);
    // The run was stopped before its first pair: no exposure was moved after the editor went.
    for (int i : {0, 2}) {
        EXPECT_EQ(Shot(i).OffsetX, 0) << i;
        EXPECT_EQ(Shot(i).OffsetY, 0) << i;
    }
    EXPECT_FALSE(ProgressBoxShows()) << "the search's box stayed";
    EXPECT_TRUE(frame->IsWindowEnabled()) << "the box left the main window disabled";
}

// Another search asked for while one runs is refused: it would take the running one's box and
// selection from under it. The running one ends with the alignment it finds alone.
TEST_F(AlignEditorLink, ASearchAskedForWhileOneRunsIsRefused)
{
    doc->EnterAlignStep();
    ASSERT_NE(view->AlignWindow, nullptr);
    CaptionWatch quickBoxes("Auto-Aligning images...");
    PostedAction quick([&] { Click(left, 1066); });  // "Quick Align All"
    quick.Post();
    Click(left, 1211);

    EXPECT_EQ(quickBoxes.Count(), 0) << "the second search ran inside the first";
    ASSERT_NE(view->AlignWindow, nullptr);
    EXPECT_NEAR(Shot(0).OffsetX, 3, 1);
    EXPECT_NEAR(Shot(0).OffsetY, 2, 1);
    EXPECT_NEAR(Shot(2).OffsetX, -2, 1);
    EXPECT_NEAR(Shot(2).OffsetY, 1, 1);
    EXPECT_FALSE(ProgressBoxShows());
    // Once the run is over, the same button works.
    Click(left, 1066);
    EXPECT_EQ(quickBoxes.Count(), 1);
}

}  // namespace
