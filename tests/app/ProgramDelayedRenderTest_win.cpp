// The real program renders a tone-mapping choice a moment after the user made it, from a timer.
// A key right behind the choice that opens a question or a dialog (Alt+F4 and "Save changes",
// Ctrl+S and the "Save Template" file dialog) comes first: the render must not run inside that
// window's loop, under the window, but once the window is answered. The view's picture around
// the window tells, read from the screen.
#include "tests/app/ProgramTest_win.h"
#include "tests/ui/WindowTestSupport.h"

#include "resources/resource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace {

using namespace programtest;

constexpr int kToneMappingStep = 3;
constexpr int kEyeCatching = IDC_TM_METHOD_FIRST;
constexpr int kUltraContrast = IDC_TM_METHOD_FIRST + 1;
constexpr int kView = 0xE900;

// The screen's pixels in the rectangle, as 0x00RRGGBB; those inside `hidden` (a window over
// it) read as 0.
std::vector<DWORD> PixelsAround(const RECT& rc, const RECT& hidden)
{
    std::vector<DWORD> pixels = ScreenPixels(rc);
    const int w = rc.right - rc.left;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (::PtInRect(&hidden, POINT{rc.left + int(i % w), rc.top + int(i / w)}))
            pixels[i] = 0;
    return pixels;
}

int Differences(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += a[i] != 0 && b[i] != 0 && a[i] != b[i];
    return count;
}

class ProgramDelayedRender : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("delayed-render"));
        const std::string shot = WriteScene("shot.jpg", 480, 320, 0, 0, 1.0, {0.6, 1.0, 1.3});
        ASSERT_NO_FATAL_FAILURE(Start(true));
        ASSERT_NO_FATAL_FAILURE(DropInputs({shot}));
        ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kToneMappingStep));
        ASSERT_TRUE(Poll([&] { return (method = FindControl(main, kUltraContrast)) != nullptr; }))
            << "the Tone-mapping step did not come";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        view = FindControl(main, kView);
        ASSERT_NE(view, nullptr);
        ::GetWindowRect(view, &viewRect);
    }

    // The view's picture once two looks a moment apart agree.
    std::vector<DWORD> SettledView()
    {
        std::vector<DWORD> look, last;
        Poll([&] {
            look = PixelsAround(viewRect, RECT{});
            const bool same = !look.empty() && look == last;
            last = look;
            return same;
        });
        return look;
    }

    HWND method = nullptr;
    HWND view = nullptr;
    RECT viewRect{};
};

// A method picked with the mouse and, right behind it, the keys that open the window: the render
// the pick asked for stays out of the window's loop while the window is up, and comes once it is
// answered with Cancel, the program still running.
TEST_F(ProgramDelayedRender, AChoiceRendersOnceTheQuestionOrDialogOpenedRightBehindItIsAnswered)
{
    struct Case {
        const char* name;
        std::vector<std::pair<WORD, bool>> keys;
        WindowMatch window;
    };
    const Case cases[] = {
        {"Alt+F4: the save-changes question",
         {{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}},
         MessageBoxWindow("Save changes")},
        {"Ctrl+S: the file dialog",
         {{VK_CONTROL, true}, {'S', true}, {'S', false}, {VK_CONTROL, false}},
         FileDialogWindow("Save Template")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case picks a method other than the one shown: the same one again renders the same
        // picture.
        HWND pick = FindControl(main, kUltraContrast);
        ASSERT_NE(pick, nullptr);
        if (::SendMessageA(pick, BM_GETCHECK, 0, 0) == BST_CHECKED)
            pick = FindControl(main, kEyeCatching);
        ASSERT_NE(pick, nullptr);
        ASSERT_NE(::SendMessageA(pick, BM_GETCHECK, 0, 0), BST_CHECKED);
        ASSERT_TRUE(Foreground(main));
        const std::vector<DWORD> before = SettledView();
        ASSERT_FALSE(before.empty());

        // The click and the keys in one go, as a quick hand makes them: the program takes them
        // in before the render's moment comes.
        RECT r{};
        ::GetWindowRect(pick, &r);
        const POINT at{r.left + 8, (r.top + r.bottom) / 2};
        Mouse(at);
        ASSERT_TRUE(Poll([&] {
            POINT now{};
            return ::GetCursorPos(&now) && now.x == at.x && now.y == at.y;
        }));
        std::vector<INPUT> input(2 + c.keys.size());
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            input[2 + i].type = INPUT_KEYBOARD;
            input[2 + i].ki.wVk = c.keys[i].first;
            input[2 + i].ki.dwFlags = c.keys[i].second ? 0 : KEYEVENTF_KEYUP;
        }
        ::SendInput(UINT(input.size()), input.data(), sizeof(INPUT));

        HWND box = program->WaitFor(c.window, kStepTimeoutMs);
        ASSERT_NE(box, nullptr) << "shown:" << program->Shown();
        EXPECT_EQ(::SendMessageA(pick, BM_GETCHECK, 0, 0), BST_CHECKED) << "the click was not taken";
        RECT covered{};
        ::GetWindowRect(box, &covered);
        ::InflateRect(&covered, 16, 16);  // and its shadow
        // Many times the render's delay, the view as it was around the window.
        int changed = 0;
        for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start < 1500 && !changed;
             ::Sleep(50))
            changed = Differences(before, PixelsAround(viewRect, covered));
        EXPECT_EQ(changed, 0) << "the view rendered under the window";

        ASSERT_TRUE(Answer(box, IDCANCEL)) << "the window stays";
        EXPECT_TRUE(Poll([&] { return Differences(before, PixelsAround(viewRect, covered)) > 0; },
                         kStepTimeoutMs))
            << "the choice never rendered after the window";
        ASSERT_TRUE(program->Running()) << program->Ending();
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
}

}  // namespace
