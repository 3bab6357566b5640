// What the document asks of the windows around it: the main frame, the main view and the
// application shell. The window classes implement these; tests record them.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <functional>
#include <memory>
#include <vector>

class CAlignDialog;
class CZELIMDoc;
class IProgressStrip;
class SendToList;

// The main frame's calls.
class IDocFrame {
public:
    virtual ~IDocFrame() = default;
    virtual CZELIMDoc* GetActiveDocument() = 0;
    // Passes a notification to every created step pane; the answer of the pane that acted.
    virtual int NotifyPanes(int target, int code, int argument) = 0;
    // Selects the step-bar button and shows that page in both step panels.
    virtual void ShowStep(int step) = 0;
    virtual void SetContinueText(const char* text) = 0;
    virtual void ShowHelpPage(const char* page, const char* title, const char* text,
                              int flag) = 0;
    virtual void BlinkStepBar() = 0;
    virtual RECT GetCurrentStepRect() = 0;
};

// The main view's calls.
class IDocView {
public:
    virtual ~IDocView() = default;
    virtual void ShowNotice(const char* text) = 0;  // 2000 ms; empty text removes it
    virtual void ClearBrowserChecks() = 0;
    // Closes the file browser and the editor windows it hosts (the document drops the editors).
    virtual void CloseHostedWindows() = 0;
    virtual bool IsBrowserOpen() = 0;
    virtual void ResetZoom() = 0;
    virtual void FitZoom() = 0;
    virtual void StartPointerAnimation(int fromX, int fromY, int toX, int toY) = 0;
    virtual void StartTimer(int id, int milliseconds) = 0;
    virtual void ShowAlignEditor() = 0;
    // The automatic alignment the align editor's opening asked for, run now; nothing when none.
    virtual void RunOpeningAlignment() = 0;
    virtual void ShowGhostEditor() = 0;
    virtual void CloseGhostEditor() = 0;  // the window; the document drops the editor
    virtual SIZE GetClientSize() = 0;
    virtual void ShowProgressStrip(bool show) = 0;
    virtual IProgressStrip* GetProgressStrip() = 0;
    virtual void Invalidate() = 0;  // the whole view, painted later
    virtual void RedrawNow() = 0;   // invalidated, erased and painted at once
    virtual void UpdateScrollBars() = 0;
    virtual void UpdateView() = 0;  // the document's update of all views
    // Visible image rectangle in pixels of the full image, and the zoom.
    virtual void GetVisibleImageArea(RECT& area, double& zoom) = 0;
    virtual double GetZoom() = 0;
    virtual POINT GetScrollOffset() = 0;
    virtual void SetFocus() = 0;
};

// A window message as the shell's pump hands it over.
struct ShellMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    void* native = nullptr;  // the platform's message record, valid until the next peek
};

// The application shell: wait cursor, message pump, sounds, resources and profile.
class IDocShell {
public:
    virtual ~IDocShell() = default;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual bool PeekMessage(ShellMessage& msg) = 0;  // takes the message off the queue
    virtual void PostQuitMessage(int exitCode) = 0;
    virtual bool PreTranslateMessage(ShellMessage& msg) = 0;
    virtual void TranslateAndDispatch(ShellMessage& msg) = 0;
    virtual void OnIdle(int count) = 0;
    virtual void Beep(int frequency, int milliseconds) = 0;
    // False when the sound cannot be played or the sound library is missing.
    virtual bool PlaySoundFile(const char* path) = 0;
    // Bitmap resource id as top-down RGB; false when it cannot be loaded.
    virtual bool LoadBitmapRgb(int id, std::vector<BYTE>& rgb, int& width, int& height) = 0;
    virtual int GetProfileInt(const char* section, const char* key, int defaultValue) = 0;
    // The shell's services for the document's file and send-to commands.
    virtual CString GetProfileString(const char* section, const char* key,
                                     const char* defaultValue);
    virtual void WriteProfileString(const char* section, const char* key, const char* value);
    virtual void AddToRecentFileList(const char* path);
    // Loads the menu resource into the menu bar again (the send-to submenu is rebuilt).
    virtual void ReloadMenuBar(int menuId);
    // The application's document opening: the save-changes prompt, then OnOpenDocument.
    virtual BOOL OpenDocumentFile(const char* path);
    // The main window, or null.
    virtual HWND GetMainWindow();
    // The main window's title follows the document's.
    virtual void UpdateFrameTitle();
};

// The output commands other parts of the program fill in.
struct DocOutputHooks {
    std::function<void(CZELIMDoc&)> SaveHDR;
    std::function<void(CZELIMDoc&, int withEffects)> SaveFinalImage;
    std::function<void(CZELIMDoc&, int entry)> SendTo;
    std::function<void(CZELIMDoc&)> SendToCompanion;
    std::function<void(CZELIMDoc&)> ManageSendTo;
    std::function<void()> OpenHelpPdf;
    std::function<void()> OpenHomePage;
};

// The windows the hub functions reach; null where there is none.
struct DocWindows {
    IDocFrame* frame = nullptr;
    IDocView* view = nullptr;
    IDocShell* shell = nullptr;
    DocOutputHooks hooks;
    SendToList* sendTo = nullptr;  // the application's list
    // Installed by the main frame: what the step panes keep of an open alignment editor window,
    // made before the window opens and released before it closes.
    std::function<std::shared_ptr<void>(CAlignDialog&)> alignEditorOpened;
};

DocWindows& GetDocWindows();
