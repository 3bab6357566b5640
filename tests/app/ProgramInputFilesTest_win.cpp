// The real program told of input files it cannot use, as a user drops them on the Files pane: a
// text file named as a JPEG is refused at once with a message naming it, and exposures of
// different sizes are named, with their sizes, when the Files step is left, before any merge.
#include "tests/app/ProgramProcess_win.h"

#include "image/CISImageEx.h"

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

class ProgramInputFiles : public testing::Test {
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "the files lie on drive Z:";
        ASSERT_NE(::GetFileAttributesA(ProgramPath().c_str()), INVALID_FILE_ATTRIBUTES);
        ReadTree(HKEY_CURRENT_USER, kProfileKey, saved);
        folder = HostRunFolder("inputs");
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(std::filesystem::create_directories(folder));
        program = std::make_unique<Program>("", std::vector<std::string>{});
        ASSERT_TRUE(program->started);
        main = program->WaitForMainWindow();
        ASSERT_NE(main, nullptr) << "shown:" << program->Shown();
        ASSERT_TRUE(program->WaitIdle(main)) << "the program stays busy; shown:" << program->Shown();
    }
    void TearDown() override
    {
        if (!UnderWine())
            return;
        if (program && main) {
            EXPECT_EQ(program->CloseUnsaved(main), 0);
        }
        program.reset();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        WriteTree(saved);
        if (!HasFailure())
            std::filesystem::remove_all(folder);
    }

    std::string WriteJpeg(const char* name, int width, int height)
    {
        CISImageEx image;
        image.CreateSize(SIZE{width, height}, 24);
        image.Fill(RGB(120, 140, 90));
        const std::string path = folder + "\\" + name;
        EXPECT_EQ(image.SaveFile(path.c_str(), kFileTypeJpeg), 0) << path;
        return path;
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

    RegistryValues saved;
    std::string folder;
    std::unique_ptr<Program> program;
    HWND main = nullptr;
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
