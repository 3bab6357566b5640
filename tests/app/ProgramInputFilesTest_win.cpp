// The real program told of input files it cannot use, as a user drops them on the Files pane: a
// text file named as a JPEG is refused at once with a message naming it, and exposures of
// different sizes are named, with their sizes, when the Files step is left, before any merge.
#include "tests/app/ProgramTest_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kContinueButton = 140;
constexpr int kAddImages = 1140;

class ProgramInputFiles : public ProgramTest {
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "the files lie on drive Z:";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeFolder("inputs"));
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    void TearDown() override
    {
        if (program && main) {
            EXPECT_EQ(program->CloseUnsaved(main), 0);
        }
        ProgramTest::TearDown();
    }

    // The program's message box with this heading, waited for (a progress box may come and go
    // before it), its texts read (and, with ZELIM_SCREENSHOT_DIR set, the screen saved as
    // <shot>.png there) and then answered with OK.
    std::string AnswerMessage(const std::string& heading, const char* shot)
    {
        HWND message = WaitForMessageBox(*program, heading);
        if (!message)
            return "(no \"" + heading + "\" message; shown:" + program->Shown() + ")";
        const std::string text = AllText(message);
        if (const char* dir = std::getenv("ZELIM_SCREENSHOT_DIR")) {
            std::string out;
            int status = -1;
            RunNative(folder, ScreenCaptureCommand(UnixPath(std::string(dir) + "\\" + shot + ".png")),
                      out, status);
        }
        EXPECT_TRUE(Answer(message, IDOK)) << "the message stays";
        return text;
    }
};

TEST_F(ProgramInputFiles, AFileThatIsNoImageIsRefusedAndExposuresOfOtherSizesAreNamed)
{
    const std::string notes = folder + "\\notes.jpg";
    std::ofstream(notes) << "shopping list: bread, milk\n";
    const std::string wide = WriteJpeg("wide.jpg", 120, 80);
    const std::string small = WriteJpeg("small.jpg", 100, 66);
    HWND addImages = FindControl(main, kAddImages);
    ASSERT_NE(addImages, nullptr);
    // The drop returns when its message comes, which the test answers: it is not waited for.
    DropFiles(*program, ::GetParent(addImages), {notes, wide, small}, 1000);
    const std::string refused = AnswerMessage("Files not added", "inputs-1-refused");
    EXPECT_NE(refused.find("Files not added"), std::string::npos) << refused;
    EXPECT_NE(refused.find("notes.jpg"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("wide.jpg"), std::string::npos) << refused;

    HWND next = FindControl(main, kContinueButton);
    ASSERT_NE(next, nullptr);
    ::PostMessageA(next, BM_CLICK, 0, 0);
    const std::string sizes = AnswerMessage("Exposures differ in size", "inputs-2-sizes");
    EXPECT_NE(sizes.find("Exposures differ in size"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("wide.jpg: 120 x 80"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("small.jpg: 100 x 66"), std::string::npos) << sizes;
    EXPECT_EQ(sizes.find("notes.jpg"), std::string::npos) << sizes;
}

}  // namespace
