// The real program saving onto a disk that stalls: every kind of file, a Cancel while the disk
// holds the write back, and the log-off query after it. The box says it is cancelling and keeps
// answering until the disk gives the file back; then it goes, and no file or temporary is left.
//
// The disk is a folder of the test's own whose writes are held back on demand by the library the
// test runners preload into Wine (tests/app/tools/StallWrites.c, built beside the tests): its
// control file beside the folder arms one stall of the seconds it holds, starting at the next
// write into the folder; the stall's start and end are added to the control file's ".log".
#include "tests/app/ProgramTest_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr UINT kSaveToneMapped = 32928;
constexpr UINT kSaveHdr = 32927;
constexpr int kJpegWithExif = 178;
constexpr int kOtherTypes = 179;
constexpr int kTiff16 = 180;
constexpr int kLayeredPsd = 181;
constexpr const char* kStallSeconds = "5";
constexpr DWORD kQueryBudgetMs = 500;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

constexpr const char* kStallLibrary = "zelim_stall_writes.so";

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lines of the stall log that start with word.
int LogCount(const std::string& log, const std::string& word)
{
    const std::string text = FileText(log);
    int n = 0;
    for (size_t at = 0; (at = text.find(word + " ", at)) != std::string::npos; at += word.size())
        n += at == 0 || text[at - 1] == '\n';
    return n;
}


class ProgramStalledDisk : public ProgramTest {
protected:
    void SetUp() override
    {
        // scripts/test and scripts/test-busy preload it; a run by hand may not.
        if (Environment("LD_PRELOAD").find(kStallLibrary) == std::string::npos)
            GTEST_SKIP() << "no disk that stalls: Wine runs without " << kStallLibrary
                         << " in LD_PRELOAD";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeFolder("stalled-disk"));
        stallFolder = PathIn("disk");
        control = stallFolder + ".stall";
        log = control + ".log";
        ASSERT_TRUE(std::filesystem::create_directory(stallFolder));
        // The disk stalls a write of this process too: a short stall, or the library does not act.
        std::ofstream(control) << "0.2";
        std::ofstream(stallFolder + "\\probe") << "probe";
        ASSERT_EQ(LogCount(log, "stall"), 1) << "the preloaded library held no write back";
        ASSERT_EQ(LogCount(log, "end"), 1);
        ASSERT_TRUE(std::filesystem::remove(stallFolder + "\\probe"));
    }

    // Files under the stalling folder's test part: none once a cancelled save has ended.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(stallFolder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::string stallFolder;
    std::string control;
    std::string log;
};

}  // namespace

// Each kind in turn, on a bracket of 12 MP: the stall is armed before the save writes, Cancel is
// clicked as soon as the disk holds the write back, and the log-off query follows once the box
// says it is cancelling. The query is refused within half a second with the box shown; the box
// stays until the disk comes back, then goes, leaving nothing in the folder and no message.
TEST_F(ProgramStalledDisk, ACancelDuringAStallKeepsTheBoxAnsweringForEveryKind)
{
    constexpr int kWidth = 4000, kHeight = 3000;
    ASSERT_NO_FATAL_FAILURE(Start(true));
    std::vector<std::string> shots;
    for (int i = 0; i < 3; ++i)
        shots.push_back(
            WriteScene("s" + std::to_string(i) + ".jpg", kWidth, kHeight, 0, 0, 0.5 + 0.4 * i));
    ASSERT_NO_FATAL_FAILURE(DropInputs(shots));

    const struct {
        const char* file;
        int kind;  // 0: the HDR image
    } cases[] = {{"stall.jpg", kJpegWithExif}, {"stall.png", kOtherTypes},
                 {"stall.tif", kOtherTypes},   {"stall16.tif", kTiff16},
                 {"stall.psd", kLayeredPsd},   {"stall.hdr", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = stallFolder + "\\" + c.file;
        if (c.kind) {
            ::PostMessageA(main, WM_COMMAND, kSaveToneMapped, 0);
            HWND options = program->WaitFor(Dialog("Save Final Image", {c.kind, {}, {}}),
                                            kStepTimeoutMs);
            ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
            ::SendMessageA(::GetDlgItem(options, c.kind), BM_CLICK, 0, 0);
            ASSERT_TRUE(Poll([&] { return OnlyKind(options, c.kind); }, kStepTimeoutMs));
            ASSERT_TRUE(Answer(options, IDOK, kStepTimeoutMs));
        } else {
            ::PostMessageA(main, WM_COMMAND, kSaveHdr, 0);
        }
        HWND dialog = program->WaitFor(
            FileDialogWindow(c.kind ? "Save Final Image" : "Save HDR image"), kStepTimeoutMs);
        ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
        const int stallsBefore = LogCount(log, "stall");
        const int endsBefore = LogCount(log, "end");
        std::ofstream(control) << kStallSeconds;
        ASSERT_TRUE(AnswerFileDialog(dialog, path, kStepTimeoutMs));

        ASSERT_TRUE(Poll([&] { return LogCount(log, "stall") > stallsBefore; }, kStepTimeoutMs))
            << "the save never wrote";
        HWND box = program->Find(ProgressBoxWindow("Processing Full Image"));
        ASSERT_NE(box, nullptr) << "no box while the disk stalls; shown:" << program->Shown();
        const DWORD clicked = ::GetTickCount();
        ::PostMessageA(::GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
        EXPECT_TRUE(Poll([&] {
            return TextOf(::GetDlgItem(box, IDC_PROGRESS_STATUS)) == "Cancelling..." ||
                   !::IsWindow(box);
        }, 2000)) << "the box does not say it is cancelling";
        const DWORD sayCancelling = ::GetTickCount() - clicked;

        const DWORD sent = ::GetTickCount();
        DWORD_PTR answer = 1;
        const bool answered = ::SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                                    SMTO_NORMAL, kStepTimeoutMs, &answer);
        const DWORD queryMs = ::GetTickCount() - sent;
        const bool boxShown = ::IsWindowVisible(box);
        const bool diskBack = LogCount(log, "end") > endsBefore;
        EXPECT_TRUE(answered);
        EXPECT_EQ(answer, DWORD_PTR(FALSE)) << "a saving program let the session end";
        EXPECT_LT(queryMs, kQueryBudgetMs) << "the query waited for the disk";
        EXPECT_TRUE(boxShown) << "the box went before the disk gave the file back";
        EXPECT_FALSE(diskBack) << "the disk came back before the query: nothing was measured";

        ASSERT_TRUE(Poll([&] { return !::IsWindow(box) || !::IsWindowVisible(box); },
                         kStepTimeoutMs))
            << "the box stays";
        const DWORD gone = ::GetTickCount() - clicked;
        EXPECT_GT(LogCount(log, "end"), endsBefore) << "the box went while the disk stalled";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << "a file or temporary was left";
        EXPECT_EQ(program->Find(MessageBoxWindow("Error")), nullptr) << "shown:" << program->Shown();
        std::printf("stalled save %-12s: 'Cancelling...' %lu ms after the click, query answered in "
                    "%lu ms, box gone %lu ms after the click\n",
                    c.file, (unsigned long)sayCancelling, (unsigned long)queryMs,
                    (unsigned long)gone);
    }
    EXPECT_EQ(program->CloseUnsaved(main), 0);
}
