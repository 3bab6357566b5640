// Dialogs over the dialog manager: the object is attached before the dialog's first message.
#include "platform/fw/CDialog.h"

#include "platform/base/EngineServices.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/MessagePump.h"
#include "platform/fw/ShutOut.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

// Everything is handled by the window procedure; the dialog manager only needs a procedure.
INT_PTR CALLBACK NullDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

const DLGTEMPLATE* LoadDialogResource(UINT id)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
    if (!res)
        return nullptr;
    HGLOBAL data = LoadResource(module, res);
    return data ? static_cast<const DLGTEMPLATE*>(LockResource(data)) : nullptr;
}

const DLGTEMPLATE* CDialog::LoadTemplate() const
{
    return LoadDialogResource(m_templateId);
}

INT_PTR CDialog::DoModal()
{
    const DLGTEMPLATE* tmpl = LoadTemplate();
    if (!tmpl)
        return -1;
    HWND owner = GetSafeOwner(m_pParentWnd);
    // Our own loop rather than the system's: only it offers each message to PreTranslateMessage
    // of the target and its parents.
    m_modal = TRUE;
    m_modalDone = FALSE;
    m_modalResult = -1;
    // The owner is disabled before the dialog initialises, which tells it that it is modal.
    m_modalOwner.Begin(owner);
    HWND hwnd = CreateHooked([&] {
        return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), tmpl, owner, NullDialogProc, 0);
    });
    if (!hwnd) {
        if (m_hWnd)
            Detach();
        m_modalOwner.Release();
        m_modal = FALSE;
        return -1;
    }
    if (!m_modalDone) {
        ShowUnasked(hwnd, SW_SHOWNORMAL);
        ::UpdateWindow(hwnd);
    }
    while (!m_modalDone && ::IsWindow(hwnd)) {
        if (!FwPumpMessage())
            break;
    }
    // A loop ended by a quit rather than EndDialog gives the owner back here.
    m_modalOwner.End(hwnd);
    if (::IsWindow(hwnd))
        ::DestroyWindow(hwnd);
    m_modal = FALSE;
    return m_modalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    m_pParentWnd = parent;
    const DLGTEMPLATE* tmpl = LoadTemplate();
    if (!tmpl)
        return FALSE;
    HWND parentHwnd = parent ? parent->m_hWnd : nullptr;
    HWND hwnd = CreateHooked([&] {
        return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), tmpl, parentHwnd,
                                          NullDialogProc, 0);
    });
    if (!hwnd && m_hWnd)
        Detach();
    return hwnd != nullptr;
}

LRESULT CDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        // The creation hook has done its job once the dialog initialises.
        EndCreate();
        RECT before{};
        ::GetWindowRect(m_hWnd, &before);
        const LONG_PTR styleBefore = ::GetWindowLongPtrA(m_hWnd, GWL_STYLE);
        const BOOL result = OnInitDialog();
        CenterAfterInit(before, styleBefore);
        // The focus given to a control activates the dialog, and an active window takes the
        // front from another program; the dialog sets it when the user comes back to it.
        if (!(styleBefore & WS_CHILD) && !IsForegroundProcess())
            return FALSE;
        return result;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

void CentreWindowOver(HWND window, HWND over)
{
    auto usable = [](HWND w) {
        return w && ::IsWindow(w) && ::IsWindowVisible(w) && !::IsIconic(w);
    };
    if (!usable(over)) {
        CWinApp* app = AfxGetApp();
        over = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    }
    RECT rc{};
    ::GetWindowRect(window, &rc);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    ::GetMonitorInfoA(::MonitorFromWindow(usable(over) ? over : window, MONITOR_DEFAULTTOPRIMARY),
                      &mi);
    RECT area = mi.rcWork, target = area;
    if (usable(over))
        ::GetWindowRect(over, &target);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int x = (target.left + target.right) / 2 - w / 2;
    int y = (target.top + target.bottom) / 2 - h / 2;
    x = std::max(std::min(x, int(area.right) - w), int(area.left));
    y = std::max(std::min(y, int(area.bottom) - h), int(area.top));
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A top-level dialog that opens hidden, stays where its template put it and is modal (no owner,
// or a disabled one) is centred over its owner, else over the main window: a template placed at
// 0, 0 would otherwise open in the screen's corner.
void CDialog::CenterAfterInit(const RECT& before, LONG_PTR styleBefore)
{
    if (styleBefore & WS_VISIBLE)
        return;
    if (::GetWindowLongPtrA(m_hWnd, GWL_STYLE) & (WS_VISIBLE | WS_CHILD))
        return;
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    if (rc.left != before.left || rc.top != before.top)
        return;
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner && !IsShutOut(owner))
        return;
    CentreWindowOver(m_hWnd, owner);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_failed;
}

void CDialog::EndDialog(int result)
{
    if (m_modal) {
        m_modalResult = result;
        m_modalDone = TRUE;
        m_modalOwner.End(m_hWnd);
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wakes the loop
    } else
        ShowWindow(SW_HIDE);
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    if (code != CN_COMMAND)
        return FALSE;
    if (handlerInfo)
        return id == IDOK || id == IDCANCEL;  // a query: answer without acting
    if (id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

namespace {

UINT DialogCode(const MSG* msg)
{
    return UINT(::SendMessageA(msg->hwnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)));
}

// A control that takes the characters typed into it: an edit box, a list's type-ahead.
bool TakesTyping(const MSG* msg)
{
    return (DialogCode(msg) & (DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTALLKEYS)) != 0;
}

// A control that edits text, the one kind with an undo of its own: it has a text selection.
bool EditsText(const MSG* msg)
{
    return (DialogCode(msg) & DLGC_HASSETSEL) != 0;
}

// A message the dialog's frame sees first: its shortcuts, and the wheel, which an open menu of
// the frame's bars takes. A control that takes typing keeps the keys it types: with the focus
// there only keys with Ctrl or Alt held are the frame's. Ctrl+Z stays the undo of a field that
// edits text; in a list, whose type-ahead has nothing to undo, it is the frame's.
bool IsForFrameFirst(const MSG* msg)
{
    bool undoKey = false;
    switch (msg->message) {
    case WM_MOUSEWHEEL:
        return true;
    case WM_KEYDOWN:
        undoKey = msg->wParam == 'Z';
        break;
    case WM_CHAR:
        undoKey = msg->wParam == 0x1A;  // Ctrl+Z typed
        break;
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
        break;
    default:
        return false;
    }
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, alt = ::GetKeyState(VK_MENU) < 0;
    if (ctrl && !alt && undoKey)
        return !EditsText(msg);
    if (ctrl || alt)
        return true;
    return !TakesTyping(msg);
}

}  // namespace

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd)
        return FALSE;
    // The dialog manager would take every key of a dialog inside a frame, the frame's shortcuts
    // too: the frame sees them first, as its control bars let it.
    if ((GetStyle() & WS_CHILD) && IsForFrameFirst(msg))
        if (CFrameWnd* frame = CFrameWnd::GetTopLevelFrameOf(::GetParent(m_hWnd)))
            if (frame->PreTranslateMessage(msg))
                return TRUE;
    return ::IsDialogMessageA(m_hWnd, msg);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.m_hWnd)
        return;
    HWND child = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    if (child)
        control.SubclassWindow(child);
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND child = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    if (!child)
        return;
    if (dx->m_bSaveAndValidate)
        CWnd::FromHandle(child)->GetWindowText(value);
    else
        ::SetWindowTextA(child, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    HWND child = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    if (!child)
        return;
    if (!dx->m_bSaveAndValidate) {
        CString text;
        text.Format("%d", value);
        ::SetWindowTextA(child, text);
        return;
    }
    CString text = CWnd::FromHandle(child)->GetWindowText();
    text.Trim();
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (text.IsEmpty() || *end != '\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) {
        // Through the program's message box, like every other message.
        ShowEngineMessage("Enter an integer.", MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(child);
        dx->m_failed = TRUE;
        return;
    }
    value = static_cast<int>(parsed);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND child = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    if (!child)
        return;
    if (dx->m_bSaveAndValidate)
        value = (int)::SendMessageA(child, BM_GETCHECK, 0, 0);
    else
        ::SendMessageA(child, BM_SETCHECK, value, 0);
}
