// The application object: start-up, exit, key routing, message boxes and the About box.
#include "app/CZELIMApp.h"

#include "app/AppServices.h"
#include "app/CAboutDlg.h"
#include "app/CZELIMDoc.h"
#include "app/CZELIMView.h"
#include "platform/base/EngineServices.h"
#include "platform/fw/CCommandLineInfo.h"
#include "platform/fw/CDocTemplate.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/htmlview/HtmlView.h"
#include "platform/is6/is6.h"
#include "resources/resource.h"
#include "ui/controls/CBlackMessageBox.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/CSplashWnd.h"

// Starts and stops the program and connects its shared services. InitInstance registers this
// object and its members with the document windows, the engine services and the plug-in lookup,
// then opens an empty project; ExitInstance stops the imaging library, and the destructor takes
// the registrations back. Commands pass through the Commands map before the framework sees them,
// and message boxes end in ShowProgramMessageBox. The frame class must be set before InitInstance,
// which hands it to the document template.
CRuntimeClass* CZELIMApp::s_frameClass = nullptr;
// While this is null, InitInstance uses NewZelimDocument.
CDocumentState* (*CZELIMApp::s_newDocument)() = nullptr;

BEGIN_MESSAGE_MAP(CZELIMApp::Commands, CWnd)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnOpenTemplate)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnPrintSetup)
    ON_COMMAND(ID_APP_ABOUT, OnAbout)
END_MESSAGE_MAP()

namespace {

constexpr const char* kHomePageAddress = "https://zelim6.example/";
constexpr int kRecentFileCount = 4;

CProgressDlgFactory g_progressDialogs;

CDocumentState* NewZelimDocument()
{
    return new CZELIMDoc;
}

bool IsFrameKey(UINT key)
{
    // These keys are offered to the main frame before normal translation.
    return key == VK_ESCAPE || key == VK_TAB || key == VK_RETURN || key == VK_DELETE;
}

}  // namespace

CZELIMApp* GetZelimApp()
{
    // Gives null when there is no application object or it is of another class.
    return dynamic_cast<CZELIMApp*>(AfxGetApp());
}

HWND MessageBoxOwner()
{
    // GetActiveWindow sees only the calling thread's windows and gives null when none is active,
    // for instance while another program is in front.
    if (HWND active = ::GetActiveWindow())
        return active;
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pMainWnd || !app->m_pMainWnd->m_hWnd)
        return nullptr;
    // A popup opened last, such as a dialog, becomes the owner, so the box appears above it and
    // not behind it.
    return ::GetLastActivePopup(app->m_pMainWnd->m_hWnd);
}

CZELIMApp::CZELIMApp() : CWinApp("ZELIM6")
{
    m_commands.app = this;
}

CZELIMApp::~CZELIMApp()
{
    // The members are destroyed after this body, so the shared pointers to them are cleared here
    // first. Each is cleared only if it still points to this object, which leaves a later
    // registration alone.
    DocWindows& windows = GetDocWindows();
    if (windows.shell == &m_shell)
        windows = DocWindows{};
    if (Services().messages == &m_messages)
        Services().messages = nullptr;
    if (Services().waitCursor == &m_shell)
        Services().waitCursor = nullptr;
    if (GetContinueStepHandler() == this)
        SetContinueStepHandler(nullptr);
    if (GetAppPluginManager() == &PlugIns)
        SetAppPluginManager(nullptr);
}

BOOL CZELIMApp::InitInstance()
{
    DocWindows& windows = GetDocWindows();
    // Registered before the template creates the frame, view and document, so these can use the
    // services while they start.
    windows.shell = &m_shell;
    windows.hooks.OpenHelpPdf = [this] { OpenHelpPdf(); };
    windows.hooks.OpenHomePage = [] { OpenUrlInBrowser(nullptr, kHomePageAddress); };
    InstallSendToHooks(windows, SendTo);
    Services().messages = &m_messages;
    Services().progressDialogs = &g_progressDialogs;
    Services().waitCursor = &m_shell;
    SetContinueStepHandler(this);
    // The effects library and the layer stack find the plug-ins through it.
    SetAppPluginManager(&PlugIns);

    // The registry key and profile name come before the first profile access, so the recent files
    // and settings are read from the program's own place.
    SetRegistryKey("Kestrelvane");
    m_pszProfileName = "ZELIM6";
    CSplashWnd::EnableSplashScreen(TRUE);
    LoadStdProfileSettings(kRecentFileCount);
    _is6_Initialize();
    HtmlViewInitialize(m_hInstance ? m_hInstance : ::GetModuleHandleA(nullptr));

    AutoRotateJPEG = static_cast<int>(GetProfileInt("Settings", "AutoRotateJPEG", 1));
    // The program folder, for the helpers that find the program's files. A profile that
    // refuses the write only loses this note.
    WriteProfileString("Settings", "path", GetProgramFolder());

    auto* docTemplate =
        new CSingleDocTemplate(IDR_MAINFRAME, s_newDocument ? s_newDocument : NewZelimDocument,
                               s_frameClass, RUNTIME_CLASS(CZELIMView));
    docTemplate->m_pDocCommands = &m_docCommands;
    AddDocTemplate(docTemplate);
    EnableShellOpen();
    RegisterShellFileTypes(FALSE);

    CommandLineText = m_lpCmdLine;
    CCommandLineInfo info;
    ParseCommandLine(info);
    // The name is kept for the notice below and removed from info. Together with the forced
    // FileNew, this starts an empty project whatever the command line asked for.
    const CString namedFile = info.m_strFileName;
    info.m_strFileName.Empty();
    info.m_nShellCommand = CCommandLineInfo::FileNew;
    if (!ProcessShellCommand(info)) {
        // The step that failed noted its own cause; this is the last resort.
        NoteStartupFailure("The new project could not be opened", 0);
        return FALSE;
    }
    // The main window exists only once ProcessShellCommand has created the document and its frame.
    m_pMainWnd->ShowWindow(m_nCmdShow);
    m_pMainWnd->UpdateWindow();
    // Told after the window is shown, so the message box has an owner.
    if (!namedFile.IsEmpty())
        TellFileNotOpened(namedFile);
    return TRUE;
}

void CZELIMApp::TellFileNotOpened(const CString& path)
{
    // The program opens nothing it is started with (a double-clicked file included); the user
    // learns why the project is empty, and whether the file is even there.
    CString text;
    text.Format("File not opened\n%s", path.GetString());
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        // Read at once, before another system call can replace the error code.
        const DWORD error = ::GetLastError();
        text += " (" + AfxSystemErrorText(error) + ")";
    }
    text += "\nZELIM6 opens no file named when it starts; it has started with a new project. "
            "Open a template with File > Open Project Template.";
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION, 0);
}

// Runs once: the end of the session runs it inside its last message, and the message loop, if
// the process lives on to its end, finds the imaging library already stopped.
int CZELIMApp::ExitInstance()
{
    // A repeated call returns the stored code and does not stop the library twice.
    if (m_exited)
        return m_exitCode;
    m_exited = true;
    // The plug-in lookup is withdrawn before the imaging library stops.
    SetAppPluginManager(nullptr);
    _is6_Exit();
    m_exitCode = CWinApp::ExitInstance();
    return m_exitCode;
}

BOOL CZELIMApp::PreTranslateMessage(MSG* msg)
{
    // The frame may consume the key, and the message then goes no further; when it returns 0, or
    // does not implement IMainFrameKeys, the key takes the normal path.
    if (msg->message == WM_KEYDOWN && IsFrameKey(UINT(msg->wParam)) && m_pMainWnd &&
        ::IsWindow(m_pMainWnd->m_hWnd)) {
        if (auto* keys = dynamic_cast<IMainFrameKeys*>(m_pMainWnd))
            if (keys->OnAppKeyDown(UINT(msg->wParam)))
                return TRUE;
    }
    return CWinApp::PreTranslateMessage(msg);
}

int ShowProgramMessageBox(const char* text, UINT type, UINT helpId)
{
    HWND owner = MessageBoxOwner();
    if (!owner) {
        CWinApp* app = AfxGetApp();
        // The qualified call bypasses the override in CZELIMApp, which would lead straight back
        // here and recurse without end.
        return app ? app->CWinApp::DoMessageBox(text, type, helpId)
                   : ::MessageBoxA(nullptr, text, "", type);
    }
    CBlackMessageBox box(CWnd::FromHandle(owner), text, "", type, helpId);
    return int(box.DoModal());
}

int CZELIMApp::DoMessageBox(const char* text, UINT type, UINT helpId)
{
    return ShowProgramMessageBox(text, type, helpId);
}

int CZELIMApp::MessageSink::ShowMessage(const char* text, UINT type)
{
    // AfxMessageBox goes through the application's DoMessageBox, so engine messages get the same
    // box as the rest of the program.
    return AfxMessageBox(text, type, 0);
}

BOOL CZELIMApp::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // The program's own map is asked first, so its File New handler, with the wait cursor, comes
    // before the framework's; a command it does not handle goes on to CWinApp.
    return m_commands.OnCmdMsg(id, code, extra, handlerInfo) ||
           CWinApp::OnCmdMsg(id, code, extra, handlerInfo);
}

void CZELIMApp::ContinueActiveDocument()
{
    // The next step, or the save, takes what is typed in place as a command does.
    AfxFinishFocusedEdit();
    // With no active document the request is dropped.
    if (CZELIMDoc* doc = GetActiveDoc())
        doc->ContinueToNextStep();
}

void CZELIMApp::Commands::OnFileNew()
{
    app->BeginWaitCursor();
    app->OnFileNew();
    app->EndWaitCursor();
}

void CZELIMApp::Commands::OnOpenTemplate()
{
    // The command does nothing when no document is active.
    if (CZELIMDoc* doc = GetActiveDoc())
        doc->OnOpenProjectTemplate();
}

void CZELIMApp::Commands::OnPrintSetup()
{
    app->OnFilePrintSetup();
}

void CZELIMApp::Commands::OnAbout()
{
    app->OnAppAbout();
}

void CZELIMApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

void CZELIMApp::OpenHelpPdf()
{
    ::OpenHelpPdf(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr);
}

CString CZELIMApp::GetCommonAppDataFolder()
{
    return GetCommonAppDataFolderPath();
}

HMENU CZELIMApp::ReloadMenuBar(UINT menuId)
{
    if (!m_pMainWnd || !m_pMainWnd->m_hWnd)
        return nullptr;
    auto* keys = dynamic_cast<IMainFrameKeys*>(m_pMainWnd);
    // Null tells the caller that no menu was rebuilt: there is no main window yet, it does not
    // implement IMainFrameKeys, or the frame itself returned null.
    return keys ? keys->ReloadMenuBar(menuId) : nullptr;
}
