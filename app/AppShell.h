// The application shell the document talks to: the application's wait cursor, its message pump
// and idle, beeps, sounds through the multimedia library loaded at run time, bitmap resources as
// RGB and the profile.
#pragma once

#include "app/IDocWindows.h"
#include "platform/base/EngineServices.h"

class CAppShell : public IDocShell, public IWaitCursor {
public:
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    // The engine's wait cursor is the application's.
    void BeginWait() override { BeginWaitCursor(); }
    void EndWait() override { EndWaitCursor(); }
    bool PeekMessage(ShellMessage& msg) override;
    void PostQuitMessage(int exitCode) override;
    bool PreTranslateMessage(ShellMessage& msg) override;
    void TranslateAndDispatch(ShellMessage& msg) override;
    void OnIdle(int count) override;
    void Beep(int frequency, int milliseconds) override;
    bool PlaySoundFile(const char* path) override;
    bool LoadBitmapRgb(int id, std::vector<BYTE>& rgb, int& width, int& height) override;
    int GetProfileInt(const char* section, const char* key, int defaultValue) override;
    // The application's profile and recent-file list, the main frame's menu bar, the template's
    // document and the main window.
    CString GetProfileString(const char* section, const char* key,
                             const char* defaultValue) override;
    void WriteProfileString(const char* section, const char* key, const char* value) override;
    void AddToRecentFileList(const char* path) override;
    void ReloadMenuBar(int menuId) override;
    BOOL OpenDocumentFile(const char* path) override;
    HWND GetMainWindow() override;
    void UpdateFrameTitle() override;

private:
    MSG m_msg{};
};
