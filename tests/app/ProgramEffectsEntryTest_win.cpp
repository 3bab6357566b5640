// The real program's first entry to the Effects step on a bracket large enough for the full-size
// tone map to take a while: what the view draws for the wait, its "Tone-Mapping Full Image" box,
// reaches the screen while the work runs, not only once it is over.
#include "tests/app/ProgramTest_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kContinueButton = 140;
constexpr int kView = 0xE900;

// The view's waiting box lies across its top middle, rows 15 to 75, in a blue gradient; the
// picture under it is grey.
bool WaitingBoxOnScreen(const RECT& view)
{
    HDC screen = ::GetDC(nullptr);
    bool blue = false;
    const int x = (view.left + view.right) / 2 - 20;
    for (int y = view.top + 24; y < view.top + 70 && !blue; y += 6) {
        const COLORREF c = ::GetPixel(screen, x, y);
        blue = GetBValue(c) > 150 && GetBValue(c) > GetRValue(c) + 60;
    }
    ::ReleaseDC(nullptr, screen);
    return blue;
}

std::string StoredText(HWND hwnd)
{
    char text[256] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);  // no message: the program may be busy
    return text;
}

class ProgramEffectsEntry : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("effectsentry"));
    }
    void TearDown() override
    {
        if (program && main)
            program->CloseUnsaved(main);
        ProgramTest::TearDown();
    }
};

}  // namespace

TEST_F(ProgramEffectsEntry, TheWaitingBoxReachesTheScreenWhileTheFullToneMapRuns)
{
    // Three grey exposures of a textured scene, 12 megapixels each.
    std::vector<std::string> inputs;
    for (int i = 0; i < 3; ++i)
        inputs.push_back(WriteScene("shot" + std::to_string(i) + ".jpg", 4200, 2800, 0, 0,
                                    0.5 + 0.5 * i));
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(DropInputs(inputs));
    // Align, HDR, Tone-mapping: each step in place and the program idle.
    for (const char* next :
         {"Continue to HDR >>", "Continue to Tone-mapping >>", "Save Tone-Mapped Image"}) {
        HWND button = FindControl(main, kContinueButton);
        ASSERT_NE(button, nullptr);
        ::PostMessageA(button, BM_CLICK, 0, 0);
        ASSERT_TRUE(Poll([&] { return StoredText(FindControl(main, kContinueButton)) == next; },
                         kStepTimeoutMs))
            << "not at \"" << next << "\"; shown:" << program->Shown();
        ASSERT_NO_FATAL_FAILURE(WaitIdle(kStepTimeoutMs));
    }
    HWND view = FindControl(main, kView);
    ASSERT_NE(view, nullptr);
    RECT place;
    ::GetWindowRect(view, &place);
    ASSERT_FALSE(WaitingBoxOnScreen(place)) << "the picture itself looks like the box";

    // The Effects tab: watched until the box shows on the screen, or the step is in place and
    // the program answers at ten looks in a row.
    ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, 4));
    bool boxSeen = false;
    int calm = 0;
    ASSERT_TRUE(Poll(
        [&] {
            boxSeen = boxSeen || WaitingBoxOnScreen(place);
            DWORD_PTR result = 0;
            const bool answers = ::SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                                       50, &result) != 0;
            const bool inPlace =
                StoredText(FindControl(main, kContinueButton)) == "Save Image" &&
                !program->BusyWindow();
            calm = answers && inPlace ? calm + 1 : 0;
            return boxSeen || calm >= 10;
        },
        kStepTimeoutMs));
    EXPECT_TRUE(boxSeen) << "the screen showed no waiting box while the tone map ran";
    ASSERT_NO_FATAL_FAILURE(WaitIdle(kStepTimeoutMs));
}
