// The real program's ghost-mask editor in the HDR step, by real clicks: "Remove All" answered
// with Yes while the editor is open takes the editor off the screen at once, the page's button
// reads and looks as before the editor opened, and the next click on it opens the editor, drawn
// over the view again, the one after that applies and closes it. The first click right after
// the question is answered, by a click or a key, acts, with the page docked or floated. A step
// asked for by another program while "Identify Ghosts" waits closes the editor under the
// question, and the answer then runs nothing.
#include "tests/app/ProgramTest_win.h"

#include "image/CISImageEx.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kAddImages = 1140;
constexpr int kHdrStep = 2;
constexpr int kCopyMerge = 1202;  // a button of the editor's tool panel
constexpr int kPairList = 1078;
constexpr const char* kOpenText = "Open Mask Editor";
constexpr const char* kApplyText = "Apply/Close";
constexpr int kView = 0xE900;

class ProgramGhostEditor : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("ghost-editor"));
        // Three exposures of one grey ramp, darker to brighter.
        std::vector<std::string> shots;
        for (int i = 0; i < 3; ++i) {
            const std::string shot = PathIn("shot" + std::to_string(i) + ".jpg");
            CISImageEx image;
            ASSERT_EQ(image.Create(160, 120, 24), kImageOk);
            for (UINT y = 0; y < image.Height; ++y) {
                BYTE* line = image.GetPixels() + size_t(y) * image.GetRowBytes();
                for (UINT x = 0; x < image.Width * 3; ++x)
                    line[x] = BYTE(std::min<UINT>(255, 20 + i * 60 + (x / 3 + y) / 2));
            }
            ASSERT_EQ(image.SaveFile(shot.c_str(), kFileTypeJpeg), kImageOk);
            shots.push_back(shot);
        }

        ASSERT_NO_FATAL_FAILURE(Start(true));
        HWND addImages = FindControl(main, kAddImages);
        ASSERT_NE(addImages, nullptr);
        ASSERT_TRUE(DropFiles(*program, ::GetParent(addImages), shots));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kHdrStep));
        ASSERT_TRUE(Poll([&] { return (maskButton = FindControl(main, IDC_HDR_GHOST_EDITOR)) != nullptr; },
                         kStepTimeoutMs))
            << "the HDR step did not come";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
    // A real click in the middle of the control, with its window in front.
    void RealClick(HWND control)
    {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(Foreground(control));
        RECT rc;
        ::GetWindowRect(control, &rc);
        SendLeftClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }
    HWND Editor() { return FindControl(main, kCopyMerge); }
    static int Differences(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
    {
        int count = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            count += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
        return count;
    }

    HWND maskButton = nullptr;
};

TEST_F(ProgramGhostEditor, RemoveAllWithTheEditorOpenClosesItAndTheNextClicksActOnWhatShows)
{
    ASSERT_EQ(TextOf(maskButton), kOpenText);
    // The view with the HDR preview, as it shows before the editor opens over it.
    HWND view = FindControl(main, kView);
    ASSERT_NE(view, nullptr);
    RECT viewRect;
    ::GetWindowRect(view, &viewRect);
    const std::vector<DWORD> preview = ScreenPixels(viewRect);
    // The button as drawn with the editor closed, the pointer away from it.
    RECT buttonRect;
    ::GetWindowRect(maskButton, &buttonRect);
    const POINT away{viewRect.left + 4, viewRect.top + 4};
    ::SetCursorPos(away.x, away.y);
    // Two captures alike: any glow of the pointer's passing has faded.
    ASSERT_TRUE(Poll([&] { return Differences(ScreenPixels(buttonRect), ScreenPixels(buttonRect)) == 0; }));
    const std::vector<DWORD> openButton = ScreenPixels(buttonRect);
    ASSERT_NO_FATAL_FAILURE(RealClick(maskButton));
    HWND panelButton = nullptr;
    ASSERT_TRUE(Poll([&] { return (panelButton = Editor()) != nullptr; }, kStepTimeoutMs))
        << "the ghost-mask editor did not open";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_EQ(TextOf(maskButton), kApplyText);
    ASSERT_NE(FindControl(::GetParent(panelButton), kPairList), nullptr);
    const int editorPixels = Differences(ScreenPixels(viewRect), preview);
    EXPECT_GT(editorPixels, 1000) << "the editor is not drawn over the view";
    EXPECT_GT(Differences(ScreenPixels(buttonRect), openButton), 100)
        << "the button is drawn as with the editor closed";
    // A dab of the brush in the preview, left of the tool panel: a mask to remove.
    RECT panelRect;
    ::GetWindowRect(::GetParent(panelButton), &panelRect);
    SendLeftClick({(viewRect.left + panelRect.left) / 2, (viewRect.top + viewRect.bottom) / 2});
    ASSERT_NO_FATAL_FAILURE(WaitIdle());

    ASSERT_NO_FATAL_FAILURE(RealClick(FindControl(main, IDC_HDR_GHOST_REMOVE)));
    HWND question = WaitForMessageBox(*program, "Remove Ghost masks?");
    ASSERT_NE(question, nullptr) << "shown:" << program->Shown();
    ASSERT_NO_FATAL_FAILURE(RealClick(::GetDlgItem(question, IDYES)));
    ASSERT_TRUE(WaitUntilGone(question));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_EQ(Editor(), nullptr) << "the editor is still open";
    EXPECT_EQ(TextOf(maskButton), kOpenText);
    // The view shows the HDR preview again, as before the editor opened.
    EXPECT_EQ(Differences(ScreenPixels(viewRect), preview), 0)
        << "of " << editorPixels << " pixels the editor changed";
    // The button is drawn as before the editor opened, once the pointer has left it.
    ::SetCursorPos(away.x, away.y);
    int buttonChanged = 0;
    EXPECT_TRUE(Poll([&] { return (buttonChanged = Differences(ScreenPixels(buttonRect), openButton)) == 0; }, 10000))
        << buttonChanged << " pixels of the button differ from its closed-editor look";
    // And stays so over more than a blink of the open editor's highlight.
    int changedLooks = 0;
    for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start < 1200; ::Sleep(100))
        changedLooks += Differences(ScreenPixels(buttonRect), openButton) != 0;
    EXPECT_EQ(changedLooks, 0) << "the button still blinks as with the editor open";
    // One click opens the editor again, drawn over the view, the next applies and closes it.
    ASSERT_NO_FATAL_FAILURE(RealClick(maskButton));
    ASSERT_TRUE(Poll([&] { return (panelButton = Editor()) != nullptr; }, kStepTimeoutMs))
        << "the first click after Remove All did not open the editor";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_EQ(TextOf(maskButton), kApplyText);
    EXPECT_TRUE(::IsWindowVisible(::GetParent(panelButton)));
    EXPECT_NE(FindControl(::GetParent(panelButton), kPairList), nullptr);
    EXPECT_GT(Differences(ScreenPixels(viewRect), preview), 1000)
        << "the editor opened again is not drawn over the view";
    EXPECT_GT(Differences(ScreenPixels(buttonRect), openButton), 100)
        << "the button is drawn as with the editor closed";
    ASSERT_NO_FATAL_FAILURE(RealClick(maskButton));
    EXPECT_TRUE(Poll([&] { return Editor() == nullptr; }, kStepTimeoutMs))
        << "Apply/Close did not close the editor";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_EQ(TextOf(maskButton), kOpenText);
    EXPECT_EQ(program->CloseUnsaved(main), 0);
}

// The first click after the question is taken as any other: answered No, the editor stays and a
// click on Apply/Close right after closes it; answered Yes, the editor goes and a click on Open
// Mask Editor right after opens it again.
TEST_F(ProgramGhostEditor, TheFirstClickAfterAnsweringRemoveAllActs)
{
    const struct {
        const char* name;
        int answer;      // the button clicked, or 0 for the key
        WORD key;
        bool openAfter;  // the editor after the click behind the answer
        bool floated;
    } cases[] = {
        {"answered No, then Apply/Close", IDNO, 0, false, false},
        {"answered Yes, then Open Mask Editor", IDYES, 0, true, false},
        {"answered by Enter, then Apply/Close", 0, VK_RETURN, false, false},
        {"answered by Escape, then Apply/Close", 0, VK_ESCAPE, false, false},
        {"floated page, answered No, then Apply/Close", IDNO, 0, false, true},
        {"floated page, answered by Enter, then Apply/Close", 0, VK_RETURN, false, true},
        {"floated page, answered Yes, then Open Mask Editor", IDYES, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.floated && ::GetAncestor(maskButton, GA_ROOT) == main) {
            ASSERT_TRUE(Send(main, WM_COMMAND, ID_VIEW_LOCK_LAYOUT));  // unlocks: captions show
            ASSERT_NO_FATAL_FAILURE(WaitIdle());
            ASSERT_NE(FloatPaneHolding(maskButton), nullptr);
            ASSERT_NO_FATAL_FAILURE(WaitIdle());
        }
        if (!Editor()) {
            ASSERT_NO_FATAL_FAILURE(RealClick(maskButton));
            ASSERT_TRUE(Poll([&] { return Editor() != nullptr; }, kStepTimeoutMs));
            ASSERT_NO_FATAL_FAILURE(WaitIdle());
        }
        ASSERT_NO_FATAL_FAILURE(RealClick(FindControl(::GetParent(maskButton), IDC_HDR_GHOST_REMOVE)));
        HWND question = WaitForMessageBox(*program, "Remove Ghost masks?");
        ASSERT_NE(question, nullptr) << "shown:" << program->Shown();
        if (c.answer)
            SendLeftClick(CentreOf(::GetDlgItem(question, c.answer)));
        else
            SendKey(c.key);
        ASSERT_TRUE(WaitUntilGone(question));
        // Right after the box went, with the pointer moved there from the box's button.
        SendLeftClick(CentreOf(maskButton));
        EXPECT_TRUE(Poll([&] { return (Editor() != nullptr) == c.openAfter; }, kStepTimeoutMs))
            << "the click behind the answer did nothing";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        EXPECT_EQ(TextOf(maskButton), c.openAfter ? kApplyText : kOpenText);
    }
    EXPECT_EQ(program->CloseUnsaved(main), 0);
}

TEST_F(ProgramGhostEditor, AStepAskedForWhileIdentifyGhostsWaitsLeavesTheAnswerNothingToRun)
{
    ASSERT_NO_FATAL_FAILURE(RealClick(FindControl(main, IDC_HDR_AUTO_GHOST)));
    HWND find = program->WaitFor(Dialog("Identify Ghosts"), kStepTimeoutMs);
    ASSERT_NE(find, nullptr) << "shown:" << program->Shown();
    ASSERT_NE(Editor(), nullptr);
    // Another program sends the browser's command, which takes the program to its first step.
    ::PostMessageA(main, WM_COMMAND, ID_FILE_OPEN_BROWSER, 0);
    ASSERT_TRUE(Poll([&] { return Editor() == nullptr; }, kStepTimeoutMs))
        << "the command did not reach the program";
    ASSERT_TRUE(::IsWindowVisible(find)) << "the question went with the editor";
    ASSERT_NO_FATAL_FAILURE(RealClick(::GetDlgItem(find, IDOK)));
    ASSERT_TRUE(WaitUntilGone(find));
    // The box the program tells a crash in: the system's, captioned with the program's name.
    const WindowMatch crashed{kDialogClass, "ZELIM6", {0xFFFF, "Static", {}}};
    auto crashText = [&] {
        HWND told = program->Find(crashed);
        return told ? TextOf(::GetDlgItem(told, 0xFFFF)) : std::string();
    };
    ASSERT_TRUE(Poll(
        [&] {
            return !program->Running() || !crashText().empty() ||
                   (program->Idle(main) && ::IsWindowEnabled(main));
        },
        kStepTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ASSERT_EQ(crashText(), "");
    ASSERT_TRUE(program->Running()) << "the program ended after the answer";
    ASSERT_TRUE(::IsWindowEnabled(main));
    EXPECT_EQ(program->Find(ProgressBoxWindow("Automatic Ghost Mask")), nullptr);
    EXPECT_EQ(program->Find(MessageBoxWindow("No Significant Ghosts")), nullptr);
    EXPECT_EQ(FindControl(main, IDC_HDR_GHOST_EDITOR), nullptr) << "the HDR step shows";
    EXPECT_EQ(program->CloseUnsaved(main), 0);
}

}  // namespace
