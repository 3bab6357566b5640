// The program with one fault, chosen by the test with a switch on the command line. Met in the
// first idle pass after the main window shows: "/crash" an access violation, "/throw" a C++
// exception that nothing catches, "/heldheap" an access violation while another thread holds the
// process heap's lock, "/ownheap" one while the faulting thread holds it. Met in the start-up:
// "/start" the same exception out of the start-up itself, "/document" a document that cannot be
// made for want of memory, "/frame" a main window whose creation fails, "/project" a new project
// that cannot be set up, "/shell" a File New that reaches nothing.
#include "app/CZELIMApp.h"
#include "app/CZELIMDoc.h"
#include "frame/CMainFrame.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace {

constexpr UINT kFileNewCommand = 57600;

bool Asked(const char* commandLine, const char* fault)
{
    return std::strstr(commandLine, fault) != nullptr;
}

DWORD WINAPI HoldHeap(void* held)
{
    ::HeapLock(::GetProcessHeap());
    ::SetEvent(held);
    ::Sleep(INFINITE);
    return 0;
}

// The heap stays locked by another thread from here on.
void LockHeapInAnotherThread()
{
    HANDLE held = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = ::CreateThread(nullptr, 0, HoldHeap, held, 0, nullptr);
    ::WaitForSingleObject(held, INFINITE);
    ::CloseHandle(thread);
    ::CloseHandle(held);
}

class StartFaultsApp : public CZELIMApp {
public:
    BOOL InitInstance() override
    {
        if (Asked(m_lpCmdLine, "/start"))
            throw std::runtime_error("start");
        return CZELIMApp::InitInstance();
    }
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override
    {
        if (id == kFileNewCommand && Asked(m_lpCmdLine, "/shell"))
            return TRUE;
        return CZELIMApp::OnCmdMsg(id, code, extra, handlerInfo);
    }
    BOOL OnIdle(LONG count) override
    {
        if (count == 0 && m_pMainWnd && !m_faulted) {
            m_faulted = true;
            if (Asked(m_lpCmdLine, "/crash"))
                ::RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
            if (Asked(m_lpCmdLine, "/throw"))
                throw std::runtime_error("idle");
            if (Asked(m_lpCmdLine, "/heldheap")) {
                LockHeapInAnotherThread();
                ::RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
            }
            if (Asked(m_lpCmdLine, "/ownheap")) {
                ::HeapLock(::GetProcessHeap());
                ::RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
            }
        }
        return CZELIMApp::OnIdle(count);
    }

private:
    bool m_faulted = false;
};

StartFaultsApp theApp;

// A project whose new state cannot be set up.
class RefusingDoc : public CZELIMDoc {
public:
    BOOL OnNewDocument() override { return FALSE; }
};

CDocumentState* NoMemoryForDocument()
{
    throw std::bad_alloc();
}

CDocumentState* NewRefusingDoc()
{
    return new RefusingDoc;
}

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
    CZELIMApp::s_frameClass =
        Asked(commandLine, "/frame") ? RUNTIME_CLASS(RefusingFrame) : RUNTIME_CLASS(CMainFrame);
    if (Asked(commandLine, "/document"))
        CZELIMApp::s_newDocument = NoMemoryForDocument;
    if (Asked(commandLine, "/project"))
        CZELIMApp::s_newDocument = NewRefusingDoc;
    return AfxWinMain(instance, commandLine, showCommand);
}
