// What the program tells the system's shutdown screen while it refuses the end of the session: a
// run goes on, or a box waits for the user's answer; nothing once the program can end.
#include "tests/ui/WindowTestSupport.h"
#include "tests/ui/controls/MessageBoxSupport.h"
#include "ui/controls/CBlackMessageBox.h"
#include "ui/controls/CProgressDlg.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/ShutOut.h"
#include "platform/fw/ShutdownReason.h"
#include "resources/resource.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

const std::wstring kRun = L"A run is in progress.";
const std::wstring kAnswer = L"Waiting for your answer.";

// A run with a message that comes during it, and a run whose box waits hidden behind another
// program to its end (the main window held enabled for it): the reason follows what holds the main
// window, and goes with the run.
TEST(ShutdownReason, FollowsWhatShutsTheMainWindowOut)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    const struct {
        const char* name;
        bool behind;
        bool message;
    } rows[] = {{"a run and a message during it", false, true},
                {"a run that waits behind another program", true, false}};
    for (const auto& [name, behind, withMessage] : rows) {
        SCOPED_TRACE(name);
        NotificationRecorder main(500, 400);
        ScopedMainWindow mainWindow(&main);
        ScopedShutOutInputFilter shutOutInput;
        ::SetForegroundWindow(main.m_hWnd);
        PumpUntil([&] { return ::GetForegroundWindow() == main.m_hWnd; });
        std::unique_ptr<OtherProgram> other;
        if (behind) {
            other = std::make_unique<OtherProgram>();
            ASSERT_EQ(::GetForegroundWindow(), other->hwnd) << "the other program did not come in front";
        }
        EXPECT_EQ(ShutdownReasonOf(main.m_hWnd), L"");
        {
            CProgressDlg run("Merging", nullptr);
            ASSERT_TRUE(run.Create(nullptr));
            run.SetPos(10);
            ASSERT_EQ(run.IsWindowVisible() == FALSE, behind);
            EXPECT_EQ(ShutdownReasonOf(main.m_hWnd), kRun);

            if (behind) {
                EXPECT_TRUE(main.IsWindowEnabled()) << "the waiting box holds the main window enabled";
            }
            if (withMessage) {
                std::wstring duringMessage;
                HWND box = nullptr;
                PolledSteps script(
                    {
                        [&] {
                            box = ShownMessageBox();
                            return box != nullptr;
                        },
                        [&] {
                            duringMessage = ShutdownReasonOf(main.m_hWnd);
                            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
                            return true;
                        },
                    },
                    [&] {
                        if (box)
                            ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
                    },
                    20000);
                CBlackMessageBox message(&main, "Warning\nThe file could not be read.", "Warning", MB_OK, 0);
                message.DoModal();
                EXPECT_FALSE(script.gaveUp) << "stuck at step " << script.next;
                EXPECT_EQ(duringMessage, kAnswer);
                PumpPending();
                EXPECT_EQ(ShutdownReasonOf(main.m_hWnd), kRun) << "the message's end left its reason";
            }
            run.SetPos(20);
            run.DestroyWindow();
            PumpPending();
        }
        EXPECT_FALSE(IsShutOut(main.m_hWnd));
        EXPECT_EQ(ShutdownReasonOf(main.m_hWnd), L"") << "the reason stays after the run";
    }
}

// A main window that stops being the program's main window as it is destroyed, as a frame does.
class FrameLikeWindow : public NotificationRecorder {
public:
    using NotificationRecorder::NotificationRecorder;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (CWinApp* app = AfxGetApp(); msg == WM_DESTROY && app && app->m_pMainWnd == this)
            app->m_pMainWnd = nullptr;
        return NotificationRecorder::WindowProc(msg, wParam, lParam);
    }
};

// The frame goes while a run shuts it out (a session that ends under a run): its reason goes
// with it, and is not kept for its handle, which the system may give a later window.
TEST(ShutdownReason, GoesWithTheFrame)
{
    ASSERT_NE(AfxGetApp(), nullptr);
    auto frame = std::make_unique<FrameLikeWindow>(500, 400);
    ScopedMainWindow mainWindow(frame.get());
    const HWND handle = frame->m_hWnd;
    CProgressDlg run("Merging", nullptr);
    ASSERT_TRUE(run.Create(nullptr));
    run.SetPos(10);
    ASSERT_EQ(ShutdownReasonOf(handle), kRun);
    frame->DestroyWindow();
    PumpPending();
    ASSERT_FALSE(::IsWindow(handle));
    EXPECT_EQ(ShutdownReasonOf(handle), L"") << "the reason outlived the frame";
}

}  // namespace
