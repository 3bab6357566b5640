// The window object: one C++ object per HWND, messages routed through static message maps.
#pragma once

#include "WinTypes.h"
#include "platform/base/CCmdTarget.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/fw/Foreground.h"
#include "platform/fw/MessageMap.h"

class CDC;
class CScrollBar;
struct tagTOOLINFOA;

// Whether the key was held when the message being handled was sent.
inline bool IsKeyDown(int vk)
{
    return (::GetKeyState(vk) & 0x8000) != 0;
}

// A command target, so toolkit windows can be reference-counted.
class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // The object attached to hwnd, or a temporary wrapper that stays valid until the window
    // procedure it was got in returns.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    BOOL Attach(HWND hwnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Window class with an arrow cursor and no background brush, for owner-painted windows.
    static const char* DefaultClassName();
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
    virtual BOOL Create(const char* className, const char* windowName, DWORD style,
                        const RECT& rect, CWnd* parent, UINT id);
    virtual BOOL DestroyWindow();

    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }

    // Tool tips of the framework: while enabled, the mouse over the window is offered to
    // OnToolHitTest and the thread's tip window shows what it answers.
    BOOL EnableToolTips(BOOL enable = TRUE);
    BOOL IsToolTipsEnabled() const { return m_toolTips; }
    // The tool under a client point: its id, or -1 for none. The base finds a visible child
    // window (its id, the tip asked of the child). info, when given, receives the tool;
    // a text it gets is allocated with calloc and freed by the caller.
    virtual INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* info) const;
    // Sends the message being handled to the default procedure.
    LRESULT Default();

    // Thin wrappers over the window functions.
    DWORD GetStyle() const { return (DWORD)GetWindowLongPtrA(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id) { return (int)SetWindowLongPtrA(m_hWnd, GWLP_ID, id); }
    CWnd* GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
    CWnd* GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
    CWnd* GetNextDlgTabItem(CWnd* ctl, BOOL previous = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* ctl, BOOL previous = FALSE) const;
    // The owner for a modal window over parent (or the active window): its top-level window,
    // climbing owners only while they are enabled, so a box over a modal dialog is the dialog's.
    static HWND GetSafeOwner(CWnd* parent);
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, w, h, repaint);
    }
    void MoveWindow(const RECT& rc, BOOL repaint = TRUE)
    {
        MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, repaint);
    }
    BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
    }
    void GetClientRect(LPRECT rc) const { ::GetClientRect(m_hWnd, rc); }
    void GetWindowRect(LPRECT rc) const { ::GetWindowRect(m_hWnd, rc); }
    void ClientToScreen(LPPOINT pt) const { ::ClientToScreen(m_hWnd, pt); }
    void ClientToScreen(LPRECT rc) const;
    void ScreenToClient(LPPOINT pt) const { ::ScreenToClient(m_hWnd, pt); }
    void ScreenToClient(LPRECT rc) const;
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rc, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rc, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT rc = nullptr, HRGN rgn = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, rc, rgn, flags);
    }
    // Invalidate, erase and repaint before returning.
    BOOL RedrawNow() { return RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    HFONT GetFontHandle() const { return (HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0); }
    void SetFont(HFONT font, BOOL redraw = TRUE)
    {
        ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)font, redraw);
    }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr)
    {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    static CWnd* WindowFromPoint(POINT pt) { return FromHandle(::WindowFromPoint(pt)); }
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(m_hWnd, msg, wParam, lParam);
    }
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageA(m_hWnd, msg, wParam, lParam);
    }

protected:
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();
    virtual void PreSubclassWindow() {}
    virtual void PostNcDestroy() {}
    // Offers a notification to the child control it came from (reflection).
    static BOOL ReflectToChild(HWND child, UINT msg, WPARAM wParam, LPARAM lParam,
                               LRESULT* result);
    BOOL ReflectChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Default handlers: each passes the current message on.
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
    int OnCreate(LPCREATESTRUCTA) { return (int)Default(); }
    void OnDestroy() { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnMouseLeave() { Default(); }
    BOOL OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    BOOL OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
    UINT OnGetDlgCode() { return (UINT)Default(); }
    void OnEnable(BOOL) { Default(); }
    void OnCancelMode() { Default(); }
    void OnActivate(UINT, CWnd*, BOOL) { Default(); }
    void OnContextMenu(CWnd*, CPoint) { Default(); }
    void OnCaptureChanged(CWnd*) { Default(); }
    LRESULT OnNcHitTest(CPoint) { return Default(); }
    void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
    // Lets the control the color request came from answer first.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

    WNDPROC m_superProc = nullptr;  // the class's own procedure when subclassed

private:
    friend LRESULT CALLBACK FwWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK FwCbtHook(int, WPARAM, LPARAM);
    static const MessageMapEntry* FindEntry(const MessageMap* map, MessageEntryKind kind,
                                            UINT msg, UINT code, UINT id);
    void AttachCreated(HWND hwnd);
    void Subclass(HWND hwnd);
    bool m_temporary = false;
    BOOL m_toolTips = FALSE;

protected:
    // Runs create, with a creation hook that attaches this object to the first window made.
    template <typename Fn>
    HWND CreateHooked(Fn&& create);
    static void BeginCreate(CWnd* wnd);
    static void EndCreate();
};

template <typename Fn>
HWND CWnd::CreateHooked(Fn&& create)
{
    BeginCreate(this);
    HWND hwnd = create();
    EndCreate();
    return hwnd;
}

// Notes whether a window object's window went through WM_NCDESTROY while the watch lives. A
// creation that fails after the window was made destroys it again, and a self-deleting object
// (PostNcDestroy) is then gone: its creator must neither touch nor delete it.
class CWndDestroyWatch {
public:
    explicit CWndDestroyWatch(const CWnd* wnd);
    ~CWndDestroyWatch();
    CWndDestroyWatch(const CWndDestroyWatch&) = delete;
    CWndDestroyWatch& operator=(const CWndDestroyWatch&) = delete;
    bool Destroyed() const { return m_destroyed; }
    // Called for every window object before its PostNcDestroy.
    static void NoteDestroyed(const CWnd* wnd);

private:
    const CWnd* m_wnd;
    bool m_destroyed = false;
    CWndDestroyWatch* m_outer;
};
