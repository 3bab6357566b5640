// The real program while another program is in front: files dropped from that program on the
// Images pane or on the view are the user's own act, and the program's answer (files it cannot
// read, an HDR file among pictures) shows, in front and with its keys, rather than waiting for the
// user to come back. A step started by a command while that program is in front loads behind it,
// and a click brings its box up. Where each activation moves the keys, a run's box leaves them
// where they were.
#include "tests/app/ProgramTest_win.h"
#include "tests/ui/WindowTestSupport.h"
#include "resources/resource.h"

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

constexpr int kContinueButton = 140;

// A top-level window of the program by class and caption, shown or not.
HWND WindowOf(const Program& program, const char* caption)
{
    for (HWND w = ::FindWindowExA(nullptr, nullptr, kDialogClass, caption); w;
         w = ::FindWindowExA(nullptr, w, kDialogClass, caption)) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(w, &pid);
        if (pid == program.info.dwProcessId)
            return w;
    }
    return nullptr;
}

class ProgramBehindAnotherProgram : public ProgramTest {
protected:
    // Three photos large enough that their load is still going a moment after Continue, dropped
    // on the Images pane of the program started afresh; Continue.
    HWND StartWithLargePhotosDropped(const char* folder)
    {
        ClearProfile();
        EXPECT_NO_FATAL_FAILURE(MakeFolder(folder));
        std::vector<std::string> files{WriteJpeg("first.jpg", 6000, 4000)};
        for (const char* name : {"second.jpg", "third.jpg"}) {
            files.push_back(PathIn(name));
            EXPECT_TRUE(::CopyFileA(files[0].c_str(), files.back().c_str(), FALSE)) << files.back();
        }
        EXPECT_NO_FATAL_FAILURE(Start(true));
        HWND addImages = main ? FindControl(main, kAddImages) : nullptr;
        EXPECT_NE(addImages, nullptr);
        if (!addImages || HasFailure())
            return nullptr;
        EXPECT_TRUE(DropFiles(*program, ::GetParent(addImages), files));
        EXPECT_NO_FATAL_FAILURE(WaitIdle());
        return FindControl(main, kContinueButton);
    }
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

// Continue's command reaching the program while another program is in front (sent, not clicked):
// the button must not take the focus, which would activate the main window and bring the program,
// with "Loading files", over the other program. The box waits hidden, the other program keeps the
// front and its keys, and a click on the program brings the box up while the load goes on.
TEST_F(ProgramBehindAnotherProgram, ContinueSentWhileAnotherProgramIsInFrontLoadsBehindIt)
{
    // The load is still going when the click comes.
    HWND next = StartWithLargePhotosDropped("load-behind");
    ASSERT_NE(next, nullptr);

    OtherProgram other;
    ASSERT_EQ(::GetForegroundWindow(), other.hwnd) << "the other program did not come in front";
    ::SetWindowPos(other.hwnd, nullptr, 700, 500, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    HWND otherEdit = ::FindWindowExA(other.hwnd, nullptr, "Edit", nullptr);
    ASSERT_NE(otherEdit, nullptr);
    POINT caption{};
    ASSERT_TRUE(FreeCaptionPoint(main, caption)) << "no free part of the main window's caption";
    ASSERT_EQ(::GetForegroundWindow(), other.hwnd) << "the other program left the front";

    ::PostMessageA(::GetParent(next), WM_COMMAND, MAKEWPARAM(kContinueButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(next));
    // The box is shown or held back before it names the first file.
    HWND box = nullptr;
    ASSERT_TRUE(Poll([&] {
        box = WindowOf(*program, "Loading files");
        return box && TextOf(::GetDlgItem(box, IDC_PROGRESS_STATUS)).find(".jpg") != std::string::npos;
    })) << "no loading box; shown:" << program->Shown();
    EXPECT_FALSE(::IsWindowVisible(box)) << "the loading box came over the other program";
    EXPECT_EQ(::GetForegroundWindow(), other.hwnd)
        << "the other program lost the front to \"" << Title(::GetForegroundWindow()) << "\"";
    SendText("x");
    EXPECT_TRUE(Poll([&] { return TextOf(otherEdit) == "x"; }, 10000))
        << "the other program's key did not reach it: \"" << TextOf(otherEdit) << "\"";
    ASSERT_TRUE(::IsWindow(box)) << "the load ended before the click";

    SendLeftClick(caption);
    EXPECT_TRUE(Poll([&] {
        return !::IsWindow(box) || (::IsWindowVisible(box) && ::GetForegroundWindow() == box);
    }, kStepTimeoutMs));
    EXPECT_TRUE(::IsWindow(box)) << "the box came up only when the load was over, or never";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
}

// Where each activation the program makes moves the window system's keys (Wine without a window
// manager), a run's box comes up over the main window and leaves the keys with it: the box's end
// then hands nothing back, which a move of the user's to another program at that moment would
// have undone unseen. The keys stay with the main window through the whole load.
TEST_F(ProgramBehindAnotherProgram, ARunsBoxLeavesTheKeysWithTheWindowClicked)
{
    if (!UnderWine())
        GTEST_SKIP() << "the system gives a box the keys as it shows";
    // The box is still up when it is looked at.
    HWND next = StartWithLargePhotosDropped("box-keys");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(Foreground(main));

    SendLeftClick(CentreOf(next));
    HWND box = nullptr;
    ASSERT_TRUE(Poll([&] {
        box = WindowOf(*program, "Loading files");
        return box && ::IsWindowVisible(box);
    })) << "no loading box; shown:" << program->Shown();
    HWND front = nullptr;
    ASSERT_TRUE(Poll([&] {
        front = ::GetForegroundWindow();
        return front != main || !::IsWindow(box) || !::IsWindowVisible(box);
    }, kStepTimeoutMs)) << "the load does not end";
    EXPECT_EQ(front, main) << "the keys went to \"" << Title(front) << "\"";
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_EQ(::GetForegroundWindow(), main);
}

}  // namespace
