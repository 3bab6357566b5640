// The application object's life: start-up entry, the message loop with idle processing, message
// boxes, the document template, the shell's file type, the command line, recent files and the
// wait cursor.
#include "platform/fw/CWinApp.h"

#include "platform/base/CDocumentState.h"
#include "platform/base/CException.h"
#include "platform/base/ScopedGuards.h"
#include "platform/base/WorkOnStack.h"
#include "platform/fw/CCommandLineInfo.h"
#include "platform/fw/CDocTemplate.h"
#include "platform/fw/CMiniFrameWnd.h"
#include "platform/fw/CloseRequests.h"
#include "platform/fw/CrashReports.h"
#include "platform/fw/CWnd.h"
#include "platform/fw/MessagePump.h"
#include "platform/fw/Foreground.h"
#include "platform/fw/ShutOut.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

struct RecentFiles {
    std::vector<CString> files;
    UINT capacity = 0;
    bool changed = false;
};

namespace {

constexpr UINT kFileNewCommand = 57600;
constexpr UINT kAppExitCommand = 57665;
constexpr const char* kRecentSection = "Recent File List";

struct ClassKeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using ScopedClassKey = ScopedResource<HKEY, ClassKeyCloser>;

bool SetClassValue(const char* subKey, const char* value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, subKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    ScopedClassKey guard(key);
    return RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          DWORD(strlen(value) + 1)) == ERROR_SUCCESS;
}

// Messages that do not end the idle state (the loop's own housekeeping).
constexpr UINT kMsgIdleUpdateCmdUI = 0x0363;

BOOL CALLBACK SendIdleUpdateToChild(HWND child, LPARAM)
{
    // Only framework windows know the message.
    if (CWnd::FromHandlePermanent(child))
        ::SendMessageA(child, kMsgIdleUpdateCmdUI, TRUE, 0);
    return TRUE;
}

// Floating frames are top-level windows of their own, outside the main frame's children; their
// delayed layouts and command states wait for this update like the main frame's.
BOOL CALLBACK SendIdleUpdateToMiniFrame(HWND window, LPARAM)
{
    if (dynamic_cast<CMiniFrameWnd*>(CWnd::FromHandlePermanent(window)))
        AfxSendIdleUpdate(window);
    return TRUE;
}

// A tooltip's own timer looks at the pointer ten times a second while it rests on a tool, and
// changes nothing the bars show.
bool IsToolTipTimer(const MSG& msg)
{
    if (msg.message != WM_TIMER || !msg.hwnd)
        return false;
    char name[32] = {};
    return ::GetClassNameA(msg.hwnd, name, sizeof name) > 0 &&
           ::lstrcmpiA(name, "tooltips_class32") == 0;
}

// A timer can change what the bars show (a finished render), so it ends the idle state like input;
// painting, the caret's blink and a tooltip's look at the pointer do not.
bool IsIdleMessage(const MSG& msg)
{
    return msg.message != WM_PAINT && msg.message != 0x0118 && !IsToolTipTimer(msg);
}

}  // namespace

void AfxSendIdleUpdate(HWND frame)
{
    ::SendMessageA(frame, kMsgIdleUpdateCmdUI, TRUE, 0);
    if (::IsWindow(frame))
        ::EnumChildWindows(frame, SendIdleUpdateToChild, 0);
}

void CWinApp::ReleaseStartupState()
{
    delete m_docTemplate;
    m_docTemplate = nullptr;
    delete m_recent;
    m_recent = nullptr;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return 0;
}

BOOL CWinApp::OnIdle(LONG count)
{
    // The first idle pass updates the main frame, its windows and the floating frames: delayed
    // layouts, command states of bars.
    if (count == 0 && m_pMainWnd && m_pMainWnd->m_hWnd) {
        AfxSendIdleUpdate(m_pMainWnd->m_hWnd);
        ::EnumThreadWindows(::GetCurrentThreadId(), SendIdleUpdateToMiniFrame, 0);
    }
    return count < 1;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    if (FwPreTranslateMessage(msg))
        return TRUE;
    // A message for a window outside the main frame still gets the frame's accelerators.
    if (m_pMainWnd && m_pMainWnd->m_hWnd && msg->hwnd &&
        ::GetAncestor(msg->hwnd, GA_ROOT) != m_pMainWnd->m_hWnd &&
        ::GetAncestor(msg->hwnd, GA_ROOTOWNER) == m_pMainWnd->m_hWnd)
        return m_pMainWnd->PreTranslateMessage(msg);
    return FALSE;
}

int CWinApp::Run()
{
    MSG msg{};
    LONG idleCount = 0;
    int quitCode = 0;
    SetHeldRequestWaker(FwWakeForHeldRequests);
    for (;;) {
        // Nothing of the work that held them is on the stack any more.
        FwCarryOutHeldRequests();
        while (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idleCount++)) {
        }
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            quitCode = int(msg.wParam);
            break;
        }
        if (got == -1)
            break;
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (IsIdleMessage(msg))
            idleCount = 0;
    }
    const int exitCode = ExitInstance();
    return quitCode != 0 ? quitCode : exitCode;
}

int CWinApp::DoMessageBox(const char* text, UINT type, UINT)
{
    HWND owner = ::GetActiveWindow();
    if (!owner && m_pMainWnd && m_pMainWnd->m_hWnd)
        owner = ::GetLastActivePopup(m_pMainWnd->m_hWnd);
    return ::MessageBoxA(owner, text, m_pszAppName, type);
}

int AfxMessageBox(const char* text, UINT type, UINT helpId)
{
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(text, type, helpId);
    return ::MessageBoxA(::GetActiveWindow(), text, "", type);
}

void CWinApp::NoteStartupFailure(const char* step, DWORD error)
{
    if (!m_startupFailure.IsEmpty() || !step || !*step)
        return;
    m_startupFailure = step;
    m_startupError = error;
}

void AfxNoteStartupFailure(const char* step, DWORD error)
{
    if (CWinApp* app = AfxGetApp())
        app->NoteStartupFailure(step, error);
}

CString AfxSystemErrorText(DWORD error)
{
    char message[512] = {};
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                         error, 0, message, sizeof message, nullptr);
    CString known(message, int(length));
    known.TrimRight(" .\r\n");
    CString text;
    text.Format("error %lu", static_cast<unsigned long>(error));
    return known.IsEmpty() ? text : text + ": " + known;
}

namespace {

// InitInstance; an exception out of it is a failed start-up like any other.
BOOL RunInitInstance(CWinApp& app)
{
    try {
        return app.InitInstance();
    } catch (CException* e) {
        char text[256] = {};
        if (!e || !e->GetErrorMessage(text, sizeof text))
            std::snprintf(text, sizeof text, "Start-up stopped on an error");
        if (e)
            e->Delete();
        app.NoteStartupFailure(text, 0);
    } catch (const std::bad_alloc&) {
        app.NoteStartupFailure("There was not enough memory", ERROR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        app.NoteStartupFailure("Start-up stopped on an unexpected error", 0);
    }
    return FALSE;
}

}  // namespace

int AfxWinMain(HINSTANCE instance, const char* commandLine, int showCommand)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    ScopedCrashReports crashReports;
    ScopedCloseRequestFilter closeRequests;
    ScopedShutOutInputFilter shutOutInput;
    ScopedFocusKeptBehindTheFront focusBehindTheFront;
    app->m_hInstance = instance;
    app->m_lpCmdLine = commandLine ? commandLine : "";
    app->m_nCmdShow = showCommand;
    app->m_startupFailure.Empty();
    app->m_startupError = 0;
    if (!RunInitInstance(*app)) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        app->TellStartupFailure();
        app->ExitInstance();
        return kStartupFailedExitCode;
    }
    return app->Run();
}

void CWinApp::TellStartupFailure()
{
    // A main window that went posted the quit, which would end the box at once.
    MSG quit;
    while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    CString text;
    text.Format("%s could not start.\n%s", m_pszAppName.GetString(),
                m_startupFailure.IsEmpty() ? "Start-up failed" : m_startupFailure.GetString());
    if (m_startupError != 0)
        text += " (" + AfxSystemErrorText(m_startupError) + ")";
    if (text[text.GetLength() - 1] != '.')
        text += ".";
    std::fprintf(stderr, "%s\n", text.GetString());
    std::fflush(stderr);
    // The program's own box when it can show one, else the system's.
    if (DoMessageBox(text, MB_OK | MB_ICONSTOP, 0) <= 0)
        ::MessageBoxA(nullptr, text, m_pszAppName, MB_OK | MB_ICONSTOP);
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    delete m_docTemplate;
    m_docTemplate = docTemplate;
}

void CWinApp::OnFileNew()
{
    if (m_docTemplate)
        m_docTemplate->OpenDocumentFile(nullptr);
}

BOOL CWinApp::OnCmdMsg(UINT id, int code, void*, void* handlerInfo)
{
    if (id != kAppExitCommand || code != CN_COMMAND)
        return FALSE;
    if (!handlerInfo)  // a query only asks whether the command is handled
        OnAppExit();
    return TRUE;
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnFilePrintSetup()
{
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    pd.Flags = PD_PRINTSETUP;
    ::PrintDlgA(&pd);
    if (pd.hDevMode)
        ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        ::GlobalFree(pd.hDevNames);
}

void CWinApp::EnableShellOpen()
{
}

void CWinApp::RegisterShellFileTypes(BOOL)
{
    if (!m_docTemplate)
        return;
    CString typeId, typeName, ext;
    m_docTemplate->GetDocString(typeId, CDocTemplate::regFileTypeId);
    m_docTemplate->GetDocString(typeName, CDocTemplate::regFileTypeName);
    m_docTemplate->GetDocString(ext, CDocTemplate::filterExt);
    if (typeId.IsEmpty())
        return;
    char module[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    CString open, icon;
    open.Format("\"%s\" \"%%1\"", module);
    icon.Format("%s,0", module);
    // Failures (no right to write the classes) are not the user's concern at start-up.
    SetClassValue(typeId, typeName);
    SetClassValue(typeId + "\\DefaultIcon", icon);
    SetClassValue(typeId + "\\shell\\open\\command", open);
    if (!ext.IsEmpty())
        SetClassValue(ext, typeId);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    std::vector<CString> args;
    SplitCommandLine(
        m_lpCmdLine, [](void* ctx, const CString& a) { static_cast<std::vector<CString>*>(ctx)->push_back(a); },
        &args);
    for (size_t i = 0; i < args.size(); ++i) {
        const char* a = args[i];
        const BOOL flag = a[0] == '/' || a[0] == '-';
        info.ParseParam(flag ? a + 1 : a, flag, i + 1 == args.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!OnCmdMsg(kFileNewCommand, 0, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        // Opening, printing or registering from the command line is not offered.
        return FALSE;
    }
}

void CWinApp::LoadStdProfileSettings(UINT recentCount)
{
    if (!m_recent)
        m_recent = new RecentFiles;
    m_recent->capacity = recentCount;
    m_recent->files.clear();
    m_recent->changed = false;
    for (UINT i = 0; i < recentCount; ++i) {
        CString entry;
        entry.Format("File%u", i + 1);
        CString path = GetProfileString(kRecentSection, entry, "");
        if (!path.IsEmpty())
            m_recent->files.push_back(path);
    }
}

void CWinApp::SaveStdProfileSettings()
{
    // Written only when the list changed: a profile that refuses writes loses nothing.
    if (!m_recent || !m_recent->changed)
        return;
    for (UINT i = 0; i < m_recent->capacity; ++i) {
        CString entry;
        entry.Format("File%u", i + 1);
        WriteProfileString(kRecentSection, entry,
                           i < m_recent->files.size() ? m_recent->files[i].GetString() : nullptr);
    }
    m_recent->changed = false;
}

void CWinApp::AddToRecentFileList(const char* path)
{
    if (!m_recent || !path || !*path || m_recent->capacity == 0)
        return;
    auto& files = m_recent->files;
    auto same = [path](const CString& f) { return _stricmp(f, path) == 0; };
    if (!files.empty() && same(files.front()) && files.front() == path)
        return;
    files.erase(std::remove_if(files.begin(), files.end(), same), files.end());
    files.insert(files.begin(), CString(path));
    if (files.size() > m_recent->capacity)
        files.resize(m_recent->capacity);
    m_recent->changed = true;
}

int CWinApp::GetRecentFileCount() const
{
    return m_recent ? int(m_recent->files.size()) : 0;
}

CString CWinApp::GetRecentFile(int index) const
{
    if (!m_recent || index < 0 || index >= int(m_recent->files.size()))
        return CString();
    return m_recent->files[size_t(index)];
}

void CWinApp::BeginWaitCursor()
{
    ++m_waitCount;
    ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

void CWinApp::EndWaitCursor()
{
    if (m_waitCount > 0)
        --m_waitCount;
    RestoreWaitCursor();
}

void CWinApp::RestoreWaitCursor()
{
    if (m_waitCount > 0) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        return;
    }
    // Let the window under the pointer choose its cursor again.
    POINT pt;
    ::GetCursorPos(&pt);
    ::SetCursorPos(pt.x, pt.y);
}
