// The real program while another program is in front: files dropped from that program on the
// Images pane or on the view are the user's own act, and the program's answer (files it cannot
// read, an HDR file among pictures) shows, in front and with its keys, rather than waiting for the
// user to come back.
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
constexpr int kView = 0xE900;

// A Radiance file of one pixel.
void WriteHdr(const std::string& path)
{
    std::ofstream(path, std::ios::binary) << "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n"
                                          << "\x80\x80\x80\x81";
}

class ProgramBehindAnotherProgram : public ProgramTest {
};

TEST_F(ProgramBehindAnotherProgram, FilesDroppedFromTheProgramInFrontAreAnsweredOnScreen)
{
    ClearProfile();
    ASSERT_NO_FATAL_FAILURE(MakeFolder("drop-behind"));
    const std::string broken = PathIn("broken.jpg");
    std::ofstream(broken) << "not a picture";
    const std::string shot = WriteJpeg("shot.jpg");
    const std::string hdr = PathIn("merged.hdr");
    WriteHdr(hdr);
    enum class Target { Pane, View };
    struct Row {
        const char* name;
        const char* imported;  // through Add Images while the program is in front, or null
        Target target;
        std::vector<std::string> files;
        const char* heading;
        WORD answer;
    };
    const Row rows[] = {
        {"a file that is no picture", nullptr, Target::Pane, {broken}, "Files not added", VK_RETURN},
        {"a picture and a file that is none", nullptr, Target::Pane, {shot, broken},
         "Files not added", VK_RETURN},
        // A dropped HDR file itself is passed over: the question comes for pictures dropped
        // beside an HDR input already there.
        {"a picture beside an HDR input, on the pane", "merged.hdr", Target::Pane, {shot},
         "HDR File loaded", VK_ESCAPE},
        {"a picture beside an HDR input, on the view", "merged.hdr", Target::View, {shot},
         "HDR File loaded", VK_ESCAPE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(Start(true));
        HWND addImages = FindControl(main, kAddImages);
        ASSERT_NE(addImages, nullptr);
        if (row.imported) {
            ::PostMessageA(addImages, BM_CLICK, 0, 0);
            HWND dialog = program->WaitFor(FileDialogWindow("Import Images"), kStepTimeoutMs);
            ASSERT_NE(dialog, nullptr) << "no import dialog; shown:" << program->Shown();
            ASSERT_TRUE(AnswerFileDialog(dialog, PathIn(row.imported), kStepTimeoutMs));
            ASSERT_NO_FATAL_FAILURE(WaitIdle());
        }
        HWND target = row.target == Target::Pane ? ::GetParent(addImages) : FindControl(main, kView);
        ASSERT_NE(target, nullptr);
        OtherProgram other;
        ASSERT_EQ(::GetForegroundWindow(), other.hwnd) << "the other program did not come in front";
        // The answer is modal inside the drop's handler: the drop is not waited for.
        DropFiles(*program, target, row.files, 500);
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
