// Closing the real main frame, over the real document and view, while a step's work lets the
// messages through: the frame and the document stay until the work is done, and the message loop
// then closes them.
#include "frame/CMainFrame.h"

#include "app/AppShell.h"
#include "app/CZELIMDoc.h"
#include "app/CZELIMDocCommands.h"
#include "app/CZELIMView.h"
#include "platform/fw/CDocTemplate.h"
#include "platform/fw/CWinApp.h"
#include "resources/resource.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr const char* kProfile = "ZELIM6-frame-close-tests";
constexpr const char* kProfileKey = "Software\\Kestrelvane\\ZELIM6-frame-close-tests";

class MainFrameClose : public testing::Test {
protected:
    void SetUp() override
    {
        app = AfxGetApp();
        ASSERT_NE(app, nullptr);
        savedProfile = app->m_pszProfileName;
        savedMain = app->m_pMainWnd;
        app->m_pszProfileName = kProfile;
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        GetDocWindows().shell = &shell;
        docTemplate = std::make_unique<CSingleDocTemplate>(
            IDR_MAINFRAME, []() -> CDocumentState* { return new CZELIMDoc; },
            RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CZELIMView));
        docTemplate->m_pDocCommands = &docCommands;
        // The program's main window: closing it closes the template's document.
        app->m_pMainWnd = nullptr;
        ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
        frame = docTemplate->GetFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(app->m_pMainWnd, frame);
        frameWindow = frame->m_hWnd;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        PumpPending();
    }
    void TearDown() override
    {
        docTemplate.reset();
        // The main window's end asked the test program to end.
        MSG quit;
        while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        app->m_pMainWnd = savedMain;
        GetDocWindows() = DocWindows{};
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        app->m_pszProfileName = savedProfile;
    }

    CWinApp* app = nullptr;
    CString savedProfile;
    CWnd* savedMain = nullptr;
    CAppShell shell;
    CZELIMDocCommands docCommands;
    std::unique_ptr<CSingleDocTemplate> docTemplate;
    CFrameWnd* frame = nullptr;
    HWND frameWindow = nullptr;
};

// A close request posted by another program, and the close box's (the system command sends the
// close to the frame from inside the pump).
TEST_F(MainFrameClose, ARequestWhileAStepsWorkPumpsClosesOnceTheWorkIsDone)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {"posted", WM_CLOSE, 0},
        {"the close box", WM_SYSCOMMAND, SC_CLOSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!docTemplate->GetFrame()) {
            app->m_pMainWnd = nullptr;
            ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
            frame = docTemplate->GetFrame();
            frameWindow = frame->m_hWnd;
        }
        CDocumentState* doc = docTemplate->GetDocument();
        ASSERT_NE(doc, nullptr);
        ::PostMessageA(frameWindow, c.message, c.wParam, 0);
        // A step's work lets the panes paint.
        PumpMessages();
        ASSERT_TRUE(::IsWindow(frameWindow)) << "closed under the work";
        ASSERT_EQ(docTemplate->GetDocument(), doc) << "the document went under the work";
        // The work is done: the message loop takes the request.
        MSG close;
        ASSERT_TRUE(::PeekMessageA(&close, frameWindow, WM_CLOSE, WM_CLOSE, PM_REMOVE))
            << "the request was lost";
        ::DispatchMessageA(&close);
        EXPECT_FALSE(::IsWindow(frameWindow));
        EXPECT_EQ(docTemplate->GetFrame(), nullptr);
        EXPECT_EQ(docTemplate->GetDocument(), nullptr);
        MSG quit;
        EXPECT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(quit.wParam, 0u);
    }
}

}  // namespace
