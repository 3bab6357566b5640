// Window objects: the handle map, the one window procedure, creation and subclassing.
#include "platform/fw/CWnd.h"

#include "platform/fw/CDC.h"
#include "platform/fw/CScrollBar.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/Foreground.h"
#include "platform/fw/Gestures.h"
#include "platform/fw/ShutdownReason.h"
#include "platform/fw/TempHandleMap.h"
#include "platform/fw/ThreadState.h"
#include "platform/fw/WindowProcErrors.h"
#include "platform/base/CException.h"
#include "platform/base/ParallelRows.h"
#include "platform/base/ThreadOwned.h"

#include <memory>
#include <new>
#include <unordered_map>

namespace {

bool IsLiveWindow(HWND hwnd)
{
    return ::IsWindow(hwnd) != FALSE;
}

// Windows belong to the thread that made them, so the maps are per thread.
struct HandleMaps {
    std::unordered_map<HWND, CWnd*> permanent;
    TempHandleMap<HWND, CWnd> temporary;
    TempHandleMap<HWND, CScrollBar> temporaryScrollBars;
};

HandleMaps& Maps()
{
    return ThreadOwned<HandleMaps>();
}

thread_local CurrentMessage& t_current = AfxCurrentMessage();
thread_local CWnd* t_creating = nullptr;
thread_local HHOOK t_cbtHook = nullptr;
thread_local int t_dispatchDepth = 0;

// A wrapper object of class T for a window that has none of its own.
template <typename T>
std::unique_ptr<T> MakeTemporary(HWND hwnd)
{
    auto wnd = std::make_unique<T>();
    wnd->m_hWnd = hwnd;
    return wnd;
}

}  // namespace

int FwDispatchDepth()
{
    return t_dispatchDepth;
}

LRESULT CALLBACK FwWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Attaches the object being created to the first window of the creation call, before that
// window sees any message; windows of system classes (dialogs) are subclassed here.
LRESULT CALLBACK FwCbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && t_creating) {
        CWnd* wnd = t_creating;
        t_creating = nullptr;
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        wnd->AttachCreated(hwnd);
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) != FwWindowProc)
            wnd->Subclass(hwnd);
        wnd->PreSubclassWindow();
    }
    return CallNextHookEx(t_cbtHook, code, wParam, lParam);
}

LRESULT CALLBACK FwWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    WatchFront(hwnd, msg, wParam, lParam);
    FollowShutdownReason(hwnd, msg);
    FollowSystemLoops(hwnd, msg, wParam, lParam);
    if (RefuseWhileShutOut(hwnd, msg, wParam, lParam))
        return 0;
    CurrentMessage saved = t_current;
    t_current = {hwnd, msg, wParam, lParam};
    ++t_dispatchDepth;
    LRESULT result = 0;
    // Nothing may unwind through the system's window code: a failure is reported and the message
    // gets the answer that fails it (a window whose creation failed is not made). Nor may the
    // look of work that pumped this message, which may throw to stop that work.
    const HiddenRowLooks hidden;
    try {
        result = wnd->WindowProc(msg, wParam, lParam);
    } catch (CException* e) {
        result = ReportWindowProcException(e, hwnd, msg);
    } catch (const std::bad_alloc&) {
        result = ReportWindowProcFailure(hwnd, msg, true);
    } catch (...) {
        result = ReportWindowProcFailure(hwnd, msg, false);
    }
    t_current = saved;
    if (msg == WM_NCDESTROY) {
        if (wnd->m_superProc)
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wnd->m_superProc));
        wnd->Detach();
        wnd->m_superProc = nullptr;
        CWndDestroyWatch::NoteDestroyed(wnd);
        wnd->PostNcDestroy();
    }
    --t_dispatchDepth;
    // The message may have ended a gesture seen only by its probe (a menu closed, the mouse let
    // go), perhaps sent while the message loop sleeps.
    WakeIfWorkEnded();
    HandleMaps& maps = Maps();
    maps.temporary.Release(t_dispatchDepth);
    maps.temporaryScrollBars.Release(t_dispatchDepth);
    ReleaseTemporaryDCs(t_dispatchDepth);
    return result;
}

namespace {
thread_local CWndDestroyWatch* t_destroyWatches = nullptr;
}  // namespace

CWndDestroyWatch::CWndDestroyWatch(const CWnd* wnd) : m_wnd(wnd), m_outer(t_destroyWatches)
{
    t_destroyWatches = this;
}

CWndDestroyWatch::~CWndDestroyWatch()
{
    t_destroyWatches = m_outer;
}

void CWndDestroyWatch::NoteDestroyed(const CWnd* wnd)
{
    for (CWndDestroyWatch* watch = t_destroyWatches; watch; watch = watch->m_outer)
        if (watch->m_wnd == wnd)
            watch->m_destroyed = true;
}

CWnd::~CWnd()
{
    if (m_hWnd && !m_temporary && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    const auto& permanent = Maps().permanent;
    auto it = permanent.find(hwnd);
    return it == permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hwnd))
        return wnd;
    return Maps().temporary.Get(
        hwnd,
        [hwnd] {
            auto wnd = MakeTemporary<CWnd>(hwnd);
            wnd->m_temporary = true;
            return wnd;
        },
        IsLiveWindow);
}

CScrollBar* ScrollBarFromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    if (auto* bar = dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(hwnd)))
        return bar;
    // A control of another class (a slider) gets a scroll-bar wrapper of its own, never a cast.
    return Maps().temporaryScrollBars.Get(
        hwnd,
        [hwnd] { return MakeTemporary<CScrollBar>(hwnd); }, IsLiveWindow);
}

BOOL CWnd::Attach(HWND hwnd)
{
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd))
        return FALSE;
    // A temporary wrapper someone still holds stays valid; FromHandle now finds this object.
    Maps().permanent[hwnd] = this;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    if (hwnd) {
        auto& permanent = Maps().permanent;
        auto it = permanent.find(hwnd);
        if (it != permanent.end() && it->second == this)
            permanent.erase(it);
    }
    m_hWnd = nullptr;
    return hwnd;
}

void CWnd::AttachCreated(HWND hwnd)
{
    Attach(hwnd);
}

void CWnd::Subclass(HWND hwnd)
{
    m_superProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FwWindowProc)));
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd))
        return FALSE;
    PreSubclassWindow();
    Subclass(hwnd);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND child = ::GetDlgItem(parent->m_hWnd, id);
    return child && SubclassWindow(child);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_superProc)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
    m_superProc = nullptr;
    return Detach();
}

void CWnd::BeginCreate(CWnd* wnd)
{
    t_creating = wnd;
    if (!t_cbtHook)
        t_cbtHook = SetWindowsHookExA(WH_CBT, FwCbtHook, nullptr, GetCurrentThreadId());
}

void CWnd::EndCreate()
{
    t_creating = nullptr;
    if (t_cbtHook) {
        UnhookWindowsHookEx(t_cbtHook);
        t_cbtHook = nullptr;
    }
}

const char* CWnd::DefaultClassName()
{
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = FwWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "ZelimWnd";
        RegisterClassA(&wc);
        return "ZelimWnd";
    }();
    return name;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, void* param)
{
    if (!className)
        className = DefaultClassName();
    HWND parentHwnd = parent ? parent->m_hWnd : nullptr;
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    CWndDestroyWatch watch(this);
    HWND hwnd = CreateHooked([&] {
        return CreateWindowExA(exStyle, className, windowName, style, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, parentHwnd, menu,
                               GetModuleHandleA(nullptr), param);
    });
    if (watch.Destroyed())
        return FALSE;  // made and destroyed again: detached, and perhaps deleted
    if (!hwnd && m_hWnd)
        Detach();
    return hwnd != nullptr;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd && ::DestroyWindow(m_hWnd);
}

// Changes one of the two style words; the frame is recomputed only when the caller asks.
static BOOL ModifyStyleWord(HWND hwnd, int index, DWORD remove, DWORD add, UINT swpFlags)
{
    const DWORD style = (DWORD)GetWindowLongPtrA(hwnd, index);
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    SetWindowLongPtrA(hwnd, index, changed);
    if (swpFlags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    return ModifyStyleWord(m_hWnd, GWL_STYLE, remove, add, swpFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags)
{
    return ModifyStyleWord(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* ctl, BOOL previous) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, ctl ? ctl->m_hWnd : nullptr, previous));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* ctl, BOOL previous) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, ctl ? ctl->m_hWnd : nullptr, previous));
}

HWND CWnd::GetSafeOwner(CWnd* parent)
{
    HWND hwnd = parent ? parent->m_hWnd : ::GetActiveWindow();
    // With the program in the background no window of it is active: the main window, or the
    // window it waits for, owns then, so that a window that disables its owner still shuts out
    // clicks on the main window. A hidden main window is nothing the user could click.
    if (!parent && !hwnd) {
        CWinApp* app = AfxGetApp();
        HWND main = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
        if (main && ::IsWindow(main) && ::IsWindowVisible(main)) {
            hwnd = ::GetLastActivePopup(main);
            if (!hwnd || !::IsWindowVisible(hwnd))
                hwnd = main;
        }
    }
    while (hwnd && (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = ::GetParent(hwnd);
    // Up the owners while they take input. A disabled owner waits for a modal window: that
    // window is the one in front, and a box owned by the owner above it would end by enabling
    // the owner under it and sending it behind.
    while (hwnd) {
        HWND owner = ::GetWindow(hwnd, GW_OWNER);
        if (!owner || IsShutOut(owner))
            break;
        hwnd = owner;
    }
    return hwnd;
}

void CWnd::ClientToScreen(LPRECT rc) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rc->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rc->right));
}

void CWnd::ScreenToClient(LPRECT rc) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rc->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rc->right));
}

void CWnd::GetWindowText(CString& text) const
{
    int length = ::GetWindowTextLengthA(m_hWnd);
    char* buffer = text.GetBufferSetLength(length);
    ::GetWindowTextA(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer();
}

CString CWnd::GetWindowText() const
{
    CString text;
    GetWindowText(text);
    return text;
}

LRESULT CWnd::Default()
{
    return DefWindowProc(t_current.msg, t_current.wParam, t_current.lParam);
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_superProc)
        return CallWindowProcA(m_superProc, m_hWnd, msg, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
}
