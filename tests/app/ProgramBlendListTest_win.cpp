// The real program's blend-mode list in the Effects step, by real clicks and keys: its arrow
// opens it, Down applies the next mode to the layer at once, and however the list then closes
// (Escape, a click on the view, Enter) it closes, and its face shows the mode the layer has. The
// layer's mode is read back from the list after a visit to another step, which sets the list
// from the layer.
#include "tests/app/ProgramTest_win.h"

#include "image/CISImageEx.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kAddImages = 1140;
constexpr int kAddEffect = 1165;
constexpr int kBlendList = 1037;
constexpr int kFirstMethod = 178;
constexpr int kView = 0xE900;
constexpr int kToneMappingStep = 3, kEffectsStep = 4;

class ProgramBlendList : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ClearProfile();
        ASSERT_NO_FATAL_FAILURE(MakeFolder("blend-list"));
        const std::string shot = PathIn("shot.jpg");
        CISImageEx image;
        ASSERT_EQ(image.Create(160, 120, 24), kImageOk);
        for (UINT y = 0; y < image.Height; ++y) {
            BYTE* line = image.GetPixels() + size_t(y) * image.GetRowBytes();
            for (UINT x = 0; x < image.Width * 3; ++x)
                line[x] = BYTE((x + y * 2) & 0xFF);
        }
        ASSERT_EQ(image.SaveFile(shot.c_str(), kFileTypeJpeg), kImageOk);

        ASSERT_NO_FATAL_FAILURE(Start(true));
        HWND addImages = FindControl(main, kAddImages);
        ASSERT_NE(addImages, nullptr);
        ASSERT_TRUE(DropFiles(*program, ::GetParent(addImages), {shot}));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_NO_FATAL_FAILURE(VisitEffects());
    }

    // Through the Tone-mapping step to the Effects step; the Effects pane's list, found again.
    void VisitEffects()
    {
        ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kToneMappingStep));
        ASSERT_TRUE(Poll([&] { return FindControl(main, kFirstMethod) != nullptr; }, kStepTimeoutMs))
            << "the Tone-mapping step did not come";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ASSERT_NO_FATAL_FAILURE(ClickStepTab(main, kEffectsStep));
        HWND addEffect = nullptr;
        ASSERT_TRUE(Poll([&] { return (addEffect = FindControl(main, kAddEffect)) != nullptr; },
                         kStepTimeoutMs))
            << "the Effects step did not come";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        list = ::GetDlgItem(::GetParent(addEffect), kBlendList);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(::IsWindowVisible(list) && ::IsWindowEnabled(list));
    }
    int Face() { return int(::SendMessageA(list, CB_GETCURSEL, 0, 0)); }
    bool Dropped() { return ::SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    POINT Middle(HWND hwnd)
    {
        RECT rc;
        ::GetWindowRect(hwnd, &rc);
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }

    HWND list = nullptr;
};

TEST_F(ProgramBlendList, EveryWayOfClosingLeavesTheFaceOnTheLayersMode)
{
    struct Case {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        {"Escape", [] { SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}}); }},
        {"a click on the view", [this] { SendClick(Middle(FindControl(main, kView))); }},
        {"Enter", [] { SendKeys({{VK_RETURN, true}, {VK_RETURN, false}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Foreground(main));
        const int before = Face();
        ASSERT_GE(before, 0);
        // The list's arrow, at its right end.
        RECT rc;
        ::GetWindowRect(list, &rc);
        SendClick({rc.right - 6, (rc.top + rc.bottom) / 2});
        ASSERT_TRUE(Poll([&] { return Dropped(); })) << "the arrow did not open the list";
        SendKeys({{VK_DOWN, true}, {VK_DOWN, false}});
        ASSERT_TRUE(Poll([&] { return Face() == before + 1; })) << "Down did not move to the next mode";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        c.close();
        EXPECT_TRUE(Poll([&] { return !Dropped(); }, 10000)) << "the list stays open";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        if (Dropped()) {
            SendClick(Middle(FindControl(main, kView)));
            ASSERT_TRUE(Poll([&] { return !Dropped(); }));
        }
        EXPECT_TRUE(::IsWindowVisible(list)) << "the key closed the pane";
        const int face = Face();
        EXPECT_EQ(face, before + 1) << "the face left the mode that Down applied";
        // The list set again from the layer.
        ASSERT_NO_FATAL_FAILURE(VisitEffects());
        EXPECT_EQ(Face(), face) << "the layer's mode is not the one the face showed";
    }
}

}  // namespace
