// The program with one fault, chosen by the test on the command line, met in the first idle pass
// after the main window shows: "crash" an access violation, "throw" a C++ exception that nothing
// catches; "start" the same exception out of the start-up itself; "frame" a main window whose
// creation fails.
#include "app/CZELIMApp.h"
#include "frame/CMainFrame.h"

#include <cstring>
#include <stdexcept>

namespace {

class StartFaultsApp : public CZELIMApp {
public:
    BOOL InitInstance() override
    {
        if (std::strstr(m_lpCmdLine, "start"))
            throw std::runtime_error("start");
        return CZELIMApp::InitInstance();
    }
    BOOL OnIdle(LONG count) override
    {
        if (count == 0 && m_pMainWnd && !m_faulted) {
            m_faulted = true;
            if (std::strstr(m_lpCmdLine, "crash"))
                ::RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
            if (std::strstr(m_lpCmdLine, "throw"))
                throw std::runtime_error("idle");
        }
        return CZELIMApp::OnIdle(count);
    }

private:
    bool m_faulted = false;
};

StartFaultsApp theApp;

}  // namespace

// The main frame, refusing its own creation as one would whose bars or panes could not be made.
class RefusingFrame : public CMainFrame {
    DECLARE_DYNCREATE(RefusingFrame)

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_CREATE)
            return -1;
        return CMainFrame::WindowProc(msg, wParam, lParam);
    }
};

IMPLEMENT_DYNCREATE(RefusingFrame, CMainFrame)

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    CZELIMApp::s_frameClass = std::strstr(commandLine, "frame") ? RUNTIME_CLASS(RefusingFrame)
                                                                 : RUNTIME_CLASS(CMainFrame);
    return AfxWinMain(instance, commandLine, showCommand);
}
