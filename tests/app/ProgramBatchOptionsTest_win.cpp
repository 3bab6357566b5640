// The real program's batch options over the main window: Start without an output folder reports
// the error in a box over the options dialog, and once the box is answered the dialog is still
// the window in front, the main window still refuses clicks, and Run Batch cannot open another.
#include "tests/app/ProgramTest_win.h"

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
constexpr int kToggleBatch = 1161;
constexpr int kAddSet = 1162;
constexpr int kRunBatch = 1163;
constexpr int kOutputFolder = 1017;
constexpr int kOverwriteExisting = 145;

// The active window of the window's thread.
HWND ActiveOf(HWND hwnd)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(hwnd, nullptr), &info) ? info.hwndActive
                                                                                : nullptr;
}

// True when a stands above b among the top-level windows.
bool Above(HWND a, HWND b)
{
    for (HWND w = ::GetWindow(b, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV))
        if (w == a)
            return true;
    return false;
}

class ProgramBatchOptions : public ProgramTest {
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "the files lie on drive Z:";
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        SetProfileString("Batch", "Path", "");
        ASSERT_NO_FATAL_FAILURE(MakeFolder("batchoptions"));
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    void TearDown() override
    {
        if (program && main) {
            // Every options dialog left open is cancelled, so that the program can close.
            while (HWND options = program->Find(Dialog("Batch Options")))
                if (!Answer(options, IDCANCEL, 20000))
                    break;
            EXPECT_EQ(program->CloseUnsaved(main), 0);
        }
        ProgramTest::TearDown();
    }

    // The visible "Batch Options" dialogs of the program.
    int OptionsDialogs()
    {
        int count = 0;
        for (HWND hwnd : program->Windows())
            count += Matches(hwnd, Dialog("Batch Options")) ? 1 : 0;
        return count;
    }

    // Drops the files into the input list, makes them a batch set and opens the options.
    HWND OpenBatchOptions(const std::vector<std::string>& files)
    {
        HWND addImages = FindControl(main, kAddImages);
        EXPECT_NE(addImages, nullptr);
        if (!addImages || !DropFiles(*program, ::GetParent(addImages), files) ||
            !program->WaitIdle(main))
            return nullptr;
        Click(FindControl(main, kToggleBatch));
        HWND addSet = WaitForChild(main, {kAddSet, {}, {}});
        if (!addSet || !Poll([&] { return ::IsWindowEnabled(addSet) != FALSE; })) {
            ADD_FAILURE() << "no inputs to add";
            return nullptr;
        }
        Click(addSet);
        HWND runBatch = WaitForChild(main, {kRunBatch, {}, {}});
        if (!runBatch || !Poll([&] { return ::IsWindowEnabled(runBatch) != FALSE; })) {
            ADD_FAILURE() << "no set added";
            return nullptr;
        }
        // Run Batch runs the options dialog modally: posted, not waited for.
        ::PostMessageA(runBatch, BM_CLICK, 0, 0);
        return WaitForWindow(*program, "Batch Options");
    }
};

TEST_F(ProgramBatchOptions, AfterTheErrorBoxTheOptionsStayInFrontAndTheMainWindowShutOut)
{
    HWND options = OpenBatchOptions({WriteJpeg("a.jpg"), WriteJpeg("b.jpg")});
    ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
    HWND runBatch = FindControl(main, kRunBatch);
    ::SendMessageA(::GetDlgItem(options, kOutputFolder), WM_SETTEXT, 0, (LPARAM) "");
    ::PostMessageA(::GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
    HWND error = WaitForMessageBox(*program, "Error");
    ASSERT_NE(error, nullptr) << "shown:" << program->Shown();
    EXPECT_NE(AllText(error).find("Can't create EMPTY output folder"), std::string::npos)
        << AllText(error);
    // The box belongs to the dialog it reports for and shuts it out while it shows.
    EXPECT_EQ(::GetWindow(error, GW_OWNER), options) << "main window: " << main;
    EXPECT_FALSE(::IsWindowEnabled(options));
    EXPECT_FALSE(::IsWindowEnabled(main));
    ASSERT_TRUE(Answer(error, IDOK)) << "the box stays";

    // The activation settles on one of the two.
    HWND active = nullptr;
    ASSERT_TRUE(Poll([&] { return (active = ActiveOf(main)) == options || active == main; }))
        << "active: " << active;
    EXPECT_EQ(active, options) << "main window: " << main;
    EXPECT_TRUE(::IsWindowEnabled(options));
    EXPECT_FALSE(::IsWindowEnabled(main)) << "the main window takes clicks under the dialog";
    EXPECT_EQ(::GetWindow(options, GW_OWNER), main);
    EXPECT_TRUE(Above(options, main)) << "the dialog dropped behind the main window";

    // A real click on Run Batch, then one on the options' Overwrite box: once that box shows the
    // tick, the click before it has been handled too, and it must not have opened a second
    // dialog (which would open where the first stands and take the second click).
    const POINT run = CentreOf(runBatch);
    RECT optionsRect{};
    ::GetWindowRect(options, &optionsRect);
    ASSERT_FALSE(::PtInRect(&optionsRect, run)) << "the dialog covers the Run Batch button";
    HWND overwrite = ::GetDlgItem(options, kOverwriteExisting);
    ASSERT_NE(overwrite, nullptr);
    ASSERT_EQ(::SendMessageA(overwrite, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    const POINT tick = CentreOf(overwrite);
    SendLeftClick(run);
    SendLeftClick(tick);
    auto ticked = [&] {
        for (HWND hwnd : program->Windows())
            if (Matches(hwnd, Dialog("Batch Options")) &&
                ::SendMessageA(::GetDlgItem(hwnd, kOverwriteExisting), BM_GETCHECK, 0, 0) ==
                    BST_CHECKED)
                return true;
        return false;
    };
    ASSERT_TRUE(Poll(ticked)) << "the second click did not reach a dialog; shown:"
                              << program->Shown();
    EXPECT_EQ(OptionsDialogs(), 1) << "shown:" << program->Shown();
}

// A click on Start with a folder the batch refuses: once its error boxes are answered, the
// folder field has the focus with its text selected, so that typing replaces it.
TEST_F(ProgramBatchOptions, AfterAnErrorBoxTheFolderFieldTakesTheCorrection)
{
    HWND options = OpenBatchOptions({WriteJpeg("a.jpg"), WriteJpeg("b.jpg")});
    ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
    HWND field = ::GetDlgItem(options, kOutputFolder);
    ASSERT_NE(field, nullptr);
    struct Case {
        std::string folder;
        std::vector<std::string> boxes;  // headings, in order
    } cases[] = {
        {"", {"Error"}},
        {folder + "\\a.jpg\\out", {"The folder:", "Error"}},  // below a file: not made
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ::SendMessageA(field, WM_SETTEXT, 0, (LPARAM)c.folder.c_str());
        ASSERT_TRUE(Foreground(options));
        // Pressed as a click presses it: Start takes the focus, then the batch refuses.
        ::PostMessageA(::GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
        for (const std::string& heading : c.boxes) {
            HWND box = WaitForMessageBox(*program, heading);
            ASSERT_NE(box, nullptr) << heading << "; shown:" << program->Shown();
            ASSERT_TRUE(Answer(box, IDOK)) << heading;
        }
        ASSERT_TRUE(Poll([&] { return FocusOf(options) == field; }))
            << "focus on " << ::GetDlgCtrlID(FocusOf(options));
        const int length = int(::SendMessageA(field, WM_GETTEXTLENGTH, 0, 0));
        // Another process's field: the selection from the answer, not through pointers.
        const DWORD selection = DWORD(::SendMessageA(field, EM_GETSEL, 0, 0));
        EXPECT_EQ(LOWORD(selection), 0);
        EXPECT_EQ(HIWORD(selection), length) << "the text is not selected";
        EXPECT_TRUE(::IsWindow(options) && ::IsWindowVisible(options));
    }
}

// The interface thread of a window's program, stopped while the object lives: what its windows
// show cannot change meanwhile, and what is posted to them waits for it.
class HeldThread {
public:
    explicit HeldThread(HWND window)
        : m_thread(::OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE,
                                ::GetWindowThreadProcessId(window, nullptr)))
    {
        if (!m_thread || ::SuspendThread(m_thread) == DWORD(-1))
            return;
        // Stopping is asynchronous: reading the context waits until the thread stands.
        CONTEXT context{};
        context.ContextFlags = CONTEXT_CONTROL;
        m_held = ::GetThreadContext(m_thread, &context) != FALSE;
    }
    ~HeldThread()
    {
        if (m_thread) {
            ::ResumeThread(m_thread);
            ::CloseHandle(m_thread);
        }
    }
    HeldThread(const HeldThread&) = delete;
    HeldThread& operator=(const HeldThread&) = delete;
    bool Held() const { return m_held; }

private:
    HANDLE m_thread;
    bool m_held = false;
};

// Cancel on the box of a step of the batch, "Loading files", cancels the whole batch: no file is
// written, and the batch says so.
TEST_F(ProgramBatchOptions, CancelOnTheLoadingBoxCancelsTheBatch)
{
    std::vector<std::string> files;
    for (const char* name : {"l1.jpg", "l2.jpg", "l3.jpg", "l4.jpg"})
        files.push_back(WriteJpeg(name, 4000, 3000));
    HWND options = OpenBatchOptions(files);
    ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
    const std::string out = PathIn("out");
    ::SendMessageA(::GetDlgItem(options, kOutputFolder), WM_SETTEXT, 0, (LPARAM)out.c_str());
    ::PostMessageA(::GetDlgItem(options, IDOK), BM_CLICK, 0, 0);

    HWND loading = program->WaitFor(ProgressBoxWindow("Loading files"));
    ASSERT_NE(loading, nullptr) << "shown:" << program->Shown();
    std::vector<HWND> before;
    {
        // The press is posted while the program stands still on a file that is not the last:
        // the box looks at its messages before the next file, so it cannot close unpressed.
        // Only messages-free calls while it stands (the window text is the system's copy).
        HeldThread held(loading);
        ASSERT_TRUE(held.Held()) << "the program's thread could not be stopped";
        ASSERT_TRUE(::IsWindow(loading)) << "the box closed as it was found";
        const std::string status = Title(::GetDlgItem(loading, IDC_PROGRESS_STATUS));
        ASSERT_FALSE(status.empty());
        ASSERT_EQ(status.find(std::filesystem::path(files.back()).filename().string()),
                  std::string::npos)
            << "the box was first seen on its last file (" << status
            << "): larger files would leave time to press Cancel";
        ASSERT_TRUE(::PostMessageA(::GetDlgItem(loading, IDCANCEL), BM_CLICK, 0, 0));
        before = program->Windows();
    }
    // The box the program shows next: the answer comes at once after the loading; a batch that
    // went on shows another (a step's box, "Finished") long before the time allowed.
    HWND next = nullptr;
    ASSERT_TRUE(Poll(
        [&] {
            for (HWND hwnd : program->Windows())
                if (ClassOf(hwnd) == kDialogClass &&
                    std::find(before.begin(), before.end(), hwnd) == before.end())
                    return (next = hwnd) != nullptr;
            return !program->Running();
        },
        kStepTimeoutMs))
        << "nothing came after the loading; shown:" << program->Shown();
    ASSERT_NE(next, nullptr) << "the program ended";
    ASSERT_TRUE(Matches(next, MessageBoxWindow("Cancelled")))
        << "the batch went on after Cancel; shown:" << program->Shown();
    EXPECT_NE(AllText(next).find("Batch Has Been Cancelled"), std::string::npos)
        << AllText(next);
    EXPECT_TRUE(Answer(next, IDOK));
    EXPECT_TRUE(!std::filesystem::exists(out) || std::filesystem::is_empty(out))
        << "the batch wrote on after its Cancel";
}

// Alt+F4 at the batch's merge box as it comes in place of the loading box, over the batch's own
// box in sight all along: keys at a box the user sees are the box's, so the batch is cancelled,
// and the program stays.
TEST_F(ProgramBatchOptions, AltF4AtAStepsBoxThatJustReplacedAnotherCancelsTheBatch)
{
    std::vector<std::string> files;
    for (const char* name : {"m1.jpg", "m2.jpg", "m3.jpg"})
        files.push_back(WriteJpeg(name, 4000, 3000));
    ASSERT_TRUE(Foreground(main)) << "keys go elsewhere";
    HWND options = OpenBatchOptions(files);
    ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
    const std::string out = PathIn("out");
    ::SendMessageA(::GetDlgItem(options, kOutputFolder), WM_SETTEXT, 0, (LPARAM)out.c_str());
    ::PostMessageA(::GetDlgItem(options, IDOK), BM_CLICK, 0, 0);

    ASSERT_NE(program->WaitFor(ProgressBoxWindow("Loading files"), kStepTimeoutMs), nullptr)
        << "shown:" << program->Shown();
    HWND merging = program->WaitFor(ProgressBoxWindow("Creating HDR Image"), kStepTimeoutMs);
    ASSERT_NE(merging, nullptr) << "shown:" << program->Shown();
    SendKeys({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}});

    const WindowMatch cancelled = MessageBoxWindow("Cancelled"), finished = MessageBoxWindow("Finished");
    const WindowMatch asking = MessageBoxWindow("Save changes");
    HWND answer = nullptr;
    ASSERT_TRUE(Poll(
        [&] {
            for (const WindowMatch* want : {&cancelled, &finished, &asking})
                if ((answer = program->Find(*want)) != nullptr)
                    return true;
            return !program->Running();
        },
        kStepTimeoutMs))
        << "shown:" << program->Shown();
    ASSERT_NE(answer, nullptr) << "Alt+F4 at the box ended the program";
    EXPECT_TRUE(Matches(answer, cancelled))
        << (Matches(answer, finished) ? "the batch went on after Alt+F4 at its box"
                                      : "Alt+F4 at the box closed the main window")
        << "; shown:" << program->Shown();
    EXPECT_TRUE(Answer(answer, Matches(answer, asking) ? IDCANCEL : IDOK));
    EXPECT_TRUE(program->WaitIdle(main)) << "shown:" << program->Shown();
    EXPECT_TRUE(::IsWindow(main));
}

}  // namespace

namespace {

// The system's query before a log-off, sent and timed; -1 when it was not answered.
LRESULT TimedSessionQuery(HWND main, DWORD& ms)
{
    const DWORD start = ::GetTickCount();
    DWORD_PTR result = 0;
    const bool answered = ::SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                                SMTO_NORMAL, kStepTimeoutMs, &result) != 0;
    ms = ::GetTickCount() - start;
    return answered ? LRESULT(result) : -1;
}

// While a set is tone-mapped at full size the batch's box is the only one up, for seconds: it
// answers the log-off query at once (no, the batch is running), and its Cancel stops the tone map
// and the batch at once, with no file.
TEST_F(ProgramBatchOptions, DuringTheToneMapTheBatchAnswersTheSystemAndItsCancel)
{
    std::vector<std::string> files;
    for (int i = 0; i < 2; ++i)
        files.push_back(WriteScene("t" + std::to_string(i) + ".jpg", 4000, 3000, 0, 0, 0.6 + 0.5 * i));
    HWND options = OpenBatchOptions(files);
    ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
    const std::string out = PathIn("out");
    ::SendMessageA(::GetDlgItem(options, kOutputFolder), WM_SETTEXT, 0, (LPARAM)out.c_str());
    ::PostMessageA(::GetDlgItem(options, IDOK), BM_CLICK, 0, 0);

    HWND batch = program->WaitFor(ProgressBoxWindow("Batch Process"), kStepTimeoutMs);
    ASSERT_NE(batch, nullptr) << "shown:" << program->Shown();
    // The system's copy of the status: read without waiting for the program.
    HWND status = ::GetDlgItem(batch, IDC_PROGRESS_STATUS);
    const std::string toneMapping = "Tone-Mapping Full Image";
    auto toneMaps = [&] { return Title(status) == toneMapping; };
    ASSERT_TRUE(Poll(toneMaps, kStepTimeoutMs)) << "shown:" << program->Shown();

    int queries = 0;
    for (int i = 0; i < 3 && toneMaps(); ++i) {
        DWORD ms = 0;
        EXPECT_EQ(TimedSessionQuery(main, ms), FALSE) << "a running batch let the session end";
        EXPECT_LT(ms, 500u) << "the query waited for the tone map";
        ++queries;
    }
    EXPECT_GE(queries, 1);

    ASSERT_TRUE(toneMaps()) << "the tone map ended before its Cancel: larger pictures are needed";
    const DWORD pressed = ::GetTickCount();
    ASSERT_TRUE(::PostMessageA(::GetDlgItem(batch, IDCANCEL), BM_CLICK, 0, 0));
    const WindowMatch cancelled = MessageBoxWindow("Cancelled"), finished = MessageBoxWindow("Finished");
    HWND answer = nullptr;
    ASSERT_TRUE(Poll(
        [&] {
            answer = program->Find(cancelled);
            if (!answer)
                answer = program->Find(finished);
            return answer != nullptr || !program->Running();
        },
        kStepTimeoutMs))
        << "shown:" << program->Shown();
    const DWORD tookMs = ::GetTickCount() - pressed;
    ASSERT_NE(answer, nullptr) << "the program ended";
    ASSERT_TRUE(Matches(answer, cancelled)) << "the batch went on after its Cancel";
    EXPECT_LT(tookMs, 1000u) << "the Cancel waited for the tone map";
    if (::IsWindow(status))
        EXPECT_EQ(Title(status), "Cancelling...") << "the Cancel was taken outside the tone map";
    EXPECT_TRUE(Answer(answer, IDOK));
    EXPECT_TRUE(!std::filesystem::exists(out) || std::filesystem::is_empty(out))
        << "the batch wrote on after its Cancel";
}

}  // namespace
