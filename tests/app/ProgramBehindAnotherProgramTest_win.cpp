// The real program while another program is in front: files dropped from that program on the
// Images pane are the user's own act, and the program's answer (files it cannot read) shows, in
// front and with its keys, rather than waiting for the user to come back.
#include "tests/app/ProgramTest_win.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kAddImages = 1140;

class ProgramBehindAnotherProgram : public ProgramTest {
};

TEST_F(ProgramBehindAnotherProgram, FilesDroppedFromTheProgramInFrontAreAnsweredOnScreen)
{
    ClearProfile();
    ASSERT_NO_FATAL_FAILURE(MakeFolder("drop-behind"));
    const std::string broken = PathIn("broken.jpg");
    std::ofstream(broken) << "not a picture";
    const std::string shot = WriteJpeg("shot.jpg");
    struct Row {
        const char* name;
        std::vector<std::string> files;
        const char* heading;
        WORD answer;
    };
    const Row rows[] = {
        {"a file that is no picture", {broken}, "Files not added", VK_RETURN},
        {"a picture and a file that is none", {shot, broken}, "Files not added", VK_RETURN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(Start(true));
        HWND addImages = FindControl(main, kAddImages);
        ASSERT_NE(addImages, nullptr);
        OtherProgram other;
        ASSERT_EQ(::GetForegroundWindow(), other.hwnd) << "the other program did not come in front";
        // The answer is modal inside the drop's handler: the drop is not waited for.
        DropFiles(*program, ::GetParent(addImages), row.files, 500);
        HWND box = program->WaitFor(MessageBoxWindow(row.heading), kPollTimeoutMs);
        ASSERT_NE(box, nullptr) << "the answer to the drop does not show; shown:" << program->Shown();
        EXPECT_TRUE(Poll([&] { return ::GetForegroundWindow() == box; }, 10000))
            << "the answer is not in front";
        const HWND focus = FocusOf(box);
        EXPECT_TRUE(focus && ::IsChild(box, focus)) << "no control of the answer has the focus";
        SendKey(row.answer);
        EXPECT_TRUE(WaitUntilGone(box, kPollTimeoutMs)) << "the answer did not take its key";
        program.reset();
    }
}

}  // namespace
