// The application object: where the settings live, start-up with an empty project, the message
// boxes of the whole program, key routing to the main frame and the About box.
#pragma once

#include "app/AppShell.h"
#include "app/CZELIMDocCommands.h"
#include "app/SendToList.h"
#include "effects/CPluginManager.h"
#include "platform/base/IMessageSink.h"
#include "platform/fw/CWinApp.h"
#include "ui/controls/CBlackPaneDlg.h"

class CDocumentState;
struct CRuntimeClass;

// The main frame's answers the application needs; the frame class implements it.
class IMainFrameKeys {
public:
    virtual ~IMainFrameKeys() = default;
    // Non-zero when the frame consumed the key.
    virtual int OnAppKeyDown(UINT key) = 0;
    // The menu bar rebuilt from the menu resource; null when there is none.
    virtual HMENU ReloadMenuBar(UINT menuId) = 0;
};

class CZELIMApp : public CWinApp, public IContinueStepHandler {
public:
    CZELIMApp();
    ~CZELIMApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    int DoMessageBox(const char* text, UINT type, UINT helpId) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    void ContinueActiveDocument() override;

    void OnAppAbout();
    void OpenHelpPdf();
    static CString GetCommonAppDataFolder();
    HMENU ReloadMenuBar(UINT menuId);

    CString CommandLineText;
    // Settings\AutoRotateJPEG as read at start-up; nothing turns image rotation on from it.
    int AutoRotateJPEG = 1;
    CPluginManager PlugIns;
    // Declared after the plug-in registry, so the list goes first at exit.
    SendToList SendTo;

    // The main frame's class, chosen by the program's main file.
    static CRuntimeClass* s_frameClass;
    // What makes the document; the program's main file may leave it to the default.
    static CDocumentState* (*s_newDocument)();

private:
    // A file named on the command line is not opened: the user who named it is told so.
    void TellFileNotOpened(const CString& path);

    // The application's own command map (New, Open Template, Print Setup, About).
    class Commands : public CWnd {
    public:
        CZELIMApp* app = nullptr;

    protected:
        void OnFileNew();
        void OnOpenTemplate();
        void OnPrintSetup();
        void OnAbout();
        DECLARE_MESSAGE_MAP()
    };
    // Engine messages shown as the program's message boxes.
    class MessageSink : public IMessageSink {
    public:
        int ShowMessage(const char* text, UINT type) override;
    };

    Commands m_commands;
    CZELIMDocCommands m_docCommands;
    CAppShell m_shell;
    MessageSink m_messages;
    bool m_exited = false;
    int m_exitCode = 0;
};

CZELIMApp* GetZelimApp();
// The owner of a program message box: the active window, else the main window's last active
// popup; null before there is a main window.
HWND MessageBoxOwner();
// The program's message box: the dark box with that owner, or the framework's standard box
// before there is any window to own it.
int ShowProgramMessageBox(const char* text, UINT type, UINT helpId);
