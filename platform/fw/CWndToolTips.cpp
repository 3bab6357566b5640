// The framework's tool tips: one tip window per thread follows the mouse over windows that
// enabled tips and shows the tool their OnToolHitTest answers.
#include "platform/fw/CWnd.h"

#include "platform/fw/MessagePump.h"

#include <commctrl.h>

#include <cstdlib>

namespace {

struct ToolTipState {
    HWND tip = nullptr;
    WNDPROC tipProc = nullptr;
    HWND owner = nullptr;
    INT_PTR hit = -1;
    TOOLINFOA tool{};
};

thread_local ToolTipState t_tips;

// Posted to the tip by itself once it hid, so that its watch ends outside its own handling.
constexpr UINT kEndTipWatch = WM_APP + 0x2D0;

// A tip that shows watches the pointer on a timer until it leaves the tool; the common controls
// of Wine go on watching after the tip hid (its time ran out, a click) while the pointer stays on
// the tool, and for ever once the tool was deleted under it. A move relayed from no window is the
// pointer leaving every tool: the tip hides and its watch ends. The next move on a tool starts
// the tip's wait again, as after a hide.
void EndTipWatch(HWND tip)
{
    MSG away{};
    away.message = WM_MOUSEMOVE;
    away.pt = {-32000, -32000};
    ::SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
}

LRESULT CALLBACK TipProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kEndTipWatch) {
        if (!::IsWindowVisible(tip))
            EndTipWatch(tip);
        return 0;
    }
    const bool wasShown = ::IsWindowVisible(tip) != FALSE;
    const LRESULT result = ::CallWindowProcA(t_tips.tipProc, tip, message, wParam, lParam);
    if (wasShown && !::IsWindowVisible(tip))
        ::PostMessageA(tip, kEndTipWatch, 0, 0);
    return result;
}

// The window at or above hwnd that shows tips, or null.
CWnd* FindTipOwner(HWND hwnd)
{
    for (HWND h = hwnd; h; h = (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr)
        if (CWnd* wnd = CWnd::FromHandlePermanent(h); wnd && wnd->IsToolTipsEnabled())
            return wnd;
    return nullptr;
}

void RemoveCurrentTool()
{
    if (t_tips.tip && t_tips.hit != -1 && ::IsWindow(t_tips.tool.hwnd)) {
        EndTipWatch(t_tips.tip);
        ::SendMessageA(t_tips.tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&t_tips.tool));
    }
    t_tips.hit = -1;
    t_tips.owner = nullptr;
}

HWND TipWindow()
{
    if (t_tips.tip && ::IsWindow(t_tips.tip))
        return t_tips.tip;
    t_tips.tip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    if (t_tips.tip)
        t_tips.tipProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
            t_tips.tip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TipProc)));
    return t_tips.tip;
}

// One owner's tools can answer the same hit (a child window's id and a tab's index): the tool
// itself tells them apart.
bool SameTool(const TOOLINFOA& a, const TOOLINFOA& b)
{
    return a.hwnd == b.hwnd && a.uId == b.uId &&
           (a.uFlags & TTF_IDISHWND) == (b.uFlags & TTF_IDISHWND);
}

bool IsMouseMessage(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
           message == WM_MBUTTONDOWN || message == WM_LBUTTONUP || message == WM_RBUTTONUP ||
           message == WM_MBUTTONUP;
}

}  // namespace

BOOL CWnd::EnableToolTips(BOOL enable)
{
    const BOOL old = m_toolTips;
    m_toolTips = enable;
    if (!enable && t_tips.owner == m_hWnd)
        RemoveCurrentTool();
    return old;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* info) const
{
    HWND child = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == m_hWnd)
        return -1;
    if (info) {
        info->hwnd = m_hWnd;
        info->uFlags |= TTF_IDISHWND;
        info->uId = reinterpret_cast<UINT_PTR>(child);
        info->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return ::GetDlgCtrlID(child);
}

void FwFilterToolTipMessage(MSG* msg)
{
    if (!IsMouseMessage(msg->message))
        return;
    CWnd* owner = FindTipOwner(msg->hwnd);
    if (!owner) {
        if (t_tips.owner && msg->message == WM_MOUSEMOVE)
            RemoveCurrentTool();
        return;
    }
    HWND tip = TipWindow();
    if (!tip)
        return;
    if (msg->message != WM_MOUSEMOVE) {
        // A click hides the tip until the mouse finds the next tool.
        ::SendMessageA(tip, TTM_POP, 0, 0);
        return;
    }
    POINT point = msg->pt;
    ::ScreenToClient(owner->m_hWnd, &point);
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    const INT_PTR hit = owner->OnToolHitTest(CPoint(point), &tool);
    if (hit != t_tips.hit || owner->m_hWnd != t_tips.owner ||
        (hit != -1 && !SameTool(tool, t_tips.tool))) {
        RemoveCurrentTool();
        if (hit != -1) {
            tool.hinst = nullptr;
            ::SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
            ::SendMessageA(tip, TTM_ACTIVATE, TRUE, 0);
            t_tips.tool = tool;
            t_tips.tool.lpszText = nullptr;
            t_tips.hit = hit;
            t_tips.owner = owner->m_hWnd;
        }
    }
    if (tool.lpszText && tool.lpszText != LPSTR_TEXTCALLBACKA)
        std::free(tool.lpszText);
    if (hit != -1)
        ::SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}
