// The shell over the application object and the system.
#include "app/AppShell.h"

#include "app/CZELIMApp.h"
#include "app/CZELIMDoc.h"
#include "platform/fw/CDocTemplate.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CWinApp.h"

#include <mmsystem.h>

namespace {

using PlaySoundFn = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);

}  // namespace

void CAppShell::BeginWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->BeginWaitCursor();
}

void CAppShell::EndWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->EndWaitCursor();
}

// Takes one message off the queue without waiting. The native pointer leads to the single m_msg,
// which the next call overwrites, so a message has to be translated and dispatched before another
// is fetched.
bool CAppShell::PeekMessage(ShellMessage& msg)
{
    if (!::PeekMessageA(&m_msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    msg.window = m_msg.hwnd;
    msg.message = m_msg.message;
    msg.wParam = m_msg.wParam;
    msg.lParam = m_msg.lParam;
    msg.native = &m_msg;
    return true;
}

void CAppShell::PostQuitMessage(int exitCode)
{
    ::PostQuitMessage(exitCode);
}

bool CAppShell::PreTranslateMessage(ShellMessage& msg)
{
    CWinApp* app = AfxGetApp();
    // The original MSG is passed on, so changes made to the copied fields of msg do not reach the
    // application.
    return app && msg.native && app->PreTranslateMessage(static_cast<MSG*>(msg.native));
}

void CAppShell::TranslateAndDispatch(ShellMessage& msg)
{
    if (!msg.native)
        return;
    ::TranslateMessage(static_cast<MSG*>(msg.native));
    ::DispatchMessageA(static_cast<MSG*>(msg.native));
}

void CAppShell::OnIdle(int count)
{
    if (CWinApp* app = AfxGetApp())
        app->OnIdle(count);
}

// The system call returns only when the tone has ended, so the caller waits that many
// milliseconds.
void CAppShell::Beep(int frequency, int milliseconds)
{
    ::Beep(DWORD(frequency), DWORD(milliseconds));
}

bool CAppShell::PlaySoundFile(const char* path)
{
    // Loaded when first needed: a system without the multimedia library still starts.
    static HMODULE winmm = ::LoadLibraryA("winmm.dll");
    // Looked up once, as is the library, so a failure is remembered and later calls return false.
    // The library stays loaded, which SND_ASYNC needs because the sound goes on after the call
    // returns.
    static auto play = winmm ? reinterpret_cast<PlaySoundFn>(reinterpret_cast<void*>(
                                   ::GetProcAddress(winmm, "PlaySoundA")))
                             : nullptr;
    return play && play(path, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

// Turns a bitmap resource into packed top-down RGB. On failure rgb is left as it was, though width
// and height may already have been set.
bool CAppShell::LoadBitmapRgb(int id, std::vector<BYTE>& rgb, int& width, int& height)
{
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr),
                                                       MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                                       LR_CREATEDIBSECTION));
    if (!bitmap)
        return false;
    BITMAP bm{};
    bool ok = ::GetObjectA(bitmap, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0;
    if (ok) {
        width = bm.bmWidth;
        height = bm.bmHeight;
        // Bitmap rows are padded to four bytes: a width of 5 needs 15 bytes and takes 16. The
        // output rows carry no padding, hence the separate buffer.
        const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
        std::vector<BYTE> rows(stride * size_t(height));
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        HDC dc = ::GetDC(nullptr);
        // The return value counts the rows copied, so anything short of the full height is a
        // failure.
        ok = ::GetDIBits(dc, bitmap, 0, UINT(height), rows.data(), &info, DIB_RGB_COLORS) == height;
        ::ReleaseDC(nullptr, dc);
        if (ok) {
            rgb.resize(size_t(width) * size_t(height) * 3);
            for (int y = 0; y < height; ++y) {
                const BYTE* s = rows.data() + stride * size_t(y);
                BYTE* d = rgb.data() + size_t(y) * size_t(width) * 3;
                for (int x = 0; x < width; ++x, s += 3, d += 3) {
                    // Bitmap pixels are stored blue first; swapping the outer bytes gives RGB.
                    d[0] = s[2];
                    d[1] = s[1];
                    d[2] = s[0];
                }
            }
        }
    }
    ::DeleteObject(bitmap);
    return ok;
}

int CAppShell::GetProfileInt(const char* section, const char* key, int defaultValue)
{
    CWinApp* app = AfxGetApp();
    // Without an application object the caller gets its own default back.
    return app ? int(app->GetProfileInt(section, key, defaultValue)) : defaultValue;
}

CString CAppShell::GetProfileString(const char* section, const char* key, const char* defaultValue)
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(section, key, defaultValue) : CString(defaultValue);
}

void CAppShell::WriteProfileString(const char* section, const char* key, const char* value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(section, key, value);
}

void CAppShell::AddToRecentFileList(const char* path)
{
    if (CWinApp* app = AfxGetApp())
        app->AddToRecentFileList(path);
}

void CAppShell::ReloadMenuBar(int menuId)
{
    if (CZELIMApp* app = GetZelimApp())
        app->ReloadMenuBar(UINT(menuId));
}

BOOL CAppShell::OpenDocumentFile(const char* path)
{
    // The template's one document takes the file after the save-changes prompt.
    CWinApp* app = AfxGetApp();
    CDocTemplate* docTemplate = app ? app->GetDocTemplate() : nullptr;
    auto* doc = dynamic_cast<CZELIMDoc*>(docTemplate ? docTemplate->GetDocument() : nullptr);
    // With no application, template or matching document there, the active document is used
    // instead.
    if (!doc)
        doc = GetActiveDoc();
    // The order matters: the path and document are checked first, then SaveModified may stop
    // everything, and only then is the file opened over the current document.
    if (!path || !*path || !doc || !doc->SaveModified() || !doc->OnOpenDocument(path))
        return FALSE;
    // Reached only after a successful open, so a file that failed to load does not enter the
    // recent list.
    AddToRecentFileList(path);
    if (auto* frame = dynamic_cast<CFrameWnd*>(app ? app->m_pMainWnd : nullptr))
        frame->OnUpdateFrameTitle(TRUE);
    return TRUE;
}

void CAppShell::UpdateFrameTitle()
{
    CWinApp* app = AfxGetApp();
    if (auto* frame = dynamic_cast<CFrameWnd*>(app ? app->m_pMainWnd : nullptr))
        frame->OnUpdateFrameTitle(TRUE);
}

HWND CAppShell::GetMainWindow()
{
    CWinApp* app = AfxGetApp();
    // Null while there is no application or main window, so callers have to allow for it.
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}
