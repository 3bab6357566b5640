// The application object: its name and the profile values under its registry key.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

class CWnd;
class CDocTemplate;
class CCommandLineInfo;
struct tagMSG;

class CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Profile values then live under HKEY_CURRENT_USER\Software\<company>\<profile name>.
    void SetRegistryKey(const char* company);
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    // FALSE: every profile write fails, as under a registry key the user may not write.
    virtual BOOL CanWriteProfile() const { return TRUE; }
    // The section's key opened for writing (created when missing), for stores that write their
    // own values under the profile; the caller closes it. Null when the profile takes no writes.
    HKEY GetSectionKey(const char* section) const;

    // Start-up, the message loop with idle processing, and exit (CWinAppStartup.cpp).
    virtual BOOL InitInstance() { return TRUE; }
    // A start-up step that failed, with the system's error (0: none known). When InitInstance
    // then fails, AfxWinMain tells the user what failed and ends with kStartupFailedExitCode.
    // The first note counts: later failures follow from it.
    void NoteStartupFailure(const char* step, DWORD error);
    virtual int ExitInstance();
    virtual int Run();
    // FALSE when no more idle work is wanted.
    virtual BOOL OnIdle(LONG count);
    // The message goes to its window chain (accelerators of the frame among them) first.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Every framework message box goes through here.
    virtual int DoMessageBox(const char* text, UINT type, UINT helpId);
    // The application's own commands, last in the routing: here File Exit.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);
    // File Exit: the main window is asked to close, as its close box does.
    void OnAppExit();

    // Documents: one template, new document, shell registration, the command line.
    void AddDocTemplate(CDocTemplate* docTemplate);
    CDocTemplate* GetDocTemplate() const { return m_docTemplate; }
    void OnFileNew();
    void OnFilePrintSetup();
    void EnableShellOpen();
    // The document type of the template's strings under HKEY_CLASSES_ROOT, with the open command.
    void RegisterShellFileTypes(BOOL withPrinting = FALSE);
    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // Profile: recent files (read at start, written at exit only when changed).
    void LoadStdProfileSettings(UINT recentCount = 4);
    void SaveStdProfileSettings();
    void AddToRecentFileList(const char* path);
    int GetRecentFileCount() const;
    CString GetRecentFile(int index) const;

    // Wait cursor, counted; shown while the count is positive.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();
    int GetWaitCursorCount() const { return m_waitCount; }

    HINSTANCE m_hInstance = nullptr;
    const char* m_lpCmdLine = "";
    int m_nCmdShow = 1;
    CString m_pszAppName;      // the title message boxes use
    CString m_pszRegistryKey;  // company
    CString m_pszProfileName;  // program
    CWnd* m_pMainWnd = nullptr;

private:
    void ReleaseStartupState();
    CDocTemplate* m_docTemplate = nullptr;  // owned
    struct RecentFiles* m_recent = nullptr;  // owned
    int m_waitCount = 0;
    // The noted failure in a message box, over no window of the program.
    void TellStartupFailure();
    CString m_startupFailure;
    DWORD m_startupError = 0;
    friend int AfxWinMain(HINSTANCE, const char*, int);
    CWinApp* m_replacedApp;  // current before this one, current again after it
};

// The one application object, or null before it is built.
CWinApp* AfxGetApp();
const char* AfxGetAppName();
// The idle update of a frame: WM_IDLEUPDATECMDUI to it, then to each framework window in it.
void AfxSendIdleUpdate(HWND frame);
// The application's message box, or the system's before there is an application.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// The failure of a start-up step, noted with the application when there is one.
void AfxNoteStartupFailure(const char* step, DWORD error);
// "error 5: Access is denied" for a code the system knows, "error 5" for one it does not.
CString AfxSystemErrorText(DWORD error);
// The exit code of a program whose start-up failed.
constexpr int kStartupFailedExitCode = 1;
// The framework's entry: InitInstance, then the message loop, then ExitInstance. A failed
// start-up is told to the user and ends with kStartupFailedExitCode; a crash or an exception
// that nothing handled ends the program with a message rather than silently.
int AfxWinMain(HINSTANCE instance, const char* commandLine, int showCommand);
