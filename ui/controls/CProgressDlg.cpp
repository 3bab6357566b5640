// Progress dialog: the caller's loop drives it, and it pumps messages so Cancel can be pressed.
#include "ui/controls/CProgressDlg.h"

#include "platform/fw/MessagePump.h"
#include "platform/fw/OwnedWindowOrder.h"
#include "platform/fw/ShutOut.h"
#include "platform/base/WorkOnStack.h"

#include "resources/resource.h"

#include <algorithm>
#include <commctrl.h>

namespace {

// The progress boxes in sight, and since when the user sees one on the screen without a break. A
// box is seen once it has drawn itself and the user could take it in: before that the screen
// shows, or the user still answers, the window behind it, and what the user does is meant for it. A box that opens over another on the screen,
// or in place of one that has just gone, is seen as it comes: the user sees a box there all along.
struct BoxesInSight {
    int count = 0;
    bool drawn = false;
    DWORD drawnAt = 0;
    DWORD lastGone = 0;
    bool anyGone = false;
};

BoxesInSight& InSight()
{
    static BoxesInSight boxes;  // the interface thread's alone
    return boxes;
}

}  // namespace

CProgressDlg::CProgressDlg(const char* caption, CWnd* parent) : CBlackDlg(IDD_PROGRESS, parent), m_caption(caption) {}

CProgressDlg::~CProgressDlg()
{
    if (m_hWnd)
        DestroyWindow();
    GoOutOfSight();  // a window its owner took along
}

BOOL CProgressDlg::Create(CWnd* parent)
{
    HWND owner = GetSafeOwner(parent);
    if (owner && !IsShutOut(owner)) {
        ::EnableWindow(owner, FALSE);
        m_owner = owner;
        m_ownerDisabled = 1;
    }
    // Owned by the window it disables, so that it stays in front of it: a box without an owner
    // could fall behind the main window that it shuts out.
    if (!CBlackDlg::Create(IDD_PROGRESS, owner ? CWnd::FromHandle(owner) : parent)) {
        m_pParentWnd = parent;
        EnableWhatCreateDisabled();
        return FALSE;
    }
    m_pParentWnd = parent;
    // Where each activation moves the keys, a box that took them would hand them back to its
    // owner as it ends, and a move of the user's to another program in that moment would go
    // unseen: the box comes up over its owner and leaves the keys there, and the keys typed at
    // the owner it shuts out are its own (Foreground.h).
    ShowUnasked(m_hWnd, ActivationMovesTheKeys() ? SW_SHOWNA : SW_SHOW);
    ComeIntoSight();
    return TRUE;
}

void CProgressDlg::ComeIntoSight()
{
    if (m_inSight || !m_hWnd || !::IsWindowVisible(m_hWnd))
        return;  // a box that waits hidden for the program to come back comes into sight later
    BoxesInSight& boxes = InSight();
    const DWORD now = ::GetTickCount();
    const bool replaces = boxes.anyGone && now - boxes.lastGone <= kReplacesWithinMs;
    if (boxes.count == 0 && !replaces)
        boxes.drawn = false;
    ++boxes.count;
    m_inSight = true;
}

void CProgressDlg::SeeDrawn()
{
    BoxesInSight& boxes = InSight();
    if (!m_inSight || boxes.drawn)
        return;
    boxes.drawn = true;
    boxes.drawnAt = ::GetTickCount();
}

bool CProgressDlg::WasOnScreenAt(DWORD time, DWORD unseenMs)
{
    const BoxesInSight& boxes = InSight();
    if (!boxes.drawn || LONG(time - boxes.drawnAt) < LONG(unseenMs))
        return false;
    return boxes.count > 0 || LONG(time - boxes.lastGone) <= 0;
}

bool CProgressDlg::IsAnyInSight()
{
    return InSight().count > 0;
}

LRESULT CProgressDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Counted before the drawing validates the box: whoever sees the box drawn sees it counted.
    if (msg == WM_PAINT)
        SeeDrawn();
    return CBlackDlg::WindowProc(msg, wParam, lParam);
}

void CProgressDlg::GoOutOfSight()
{
    if (!m_inSight)
        return;
    m_inSight = false;
    BoxesInSight& boxes = InSight();
    if (--boxes.count == 0) {
        boxes.lastGone = ::GetTickCount();
        boxes.anyGone = true;
    }
}

BOOL CProgressDlg::DestroyWindow()
{
    // A run that computed without looking at messages may not know yet that another program came
    // in front: closing its box as if the program were in front would activate the owner.
    CatchUpWithFocusChanges();
    const HWND owner = m_hWnd ? ::GetWindow(m_hWnd, GW_OWNER) : nullptr;
    EnableWhatCreateDisabled();
    GoOutOfSight();
    const BOOL destroyed = CBlackDlg::DestroyWindow();
    // The owner let in (and activated) may have come up over its floating windows: they go back
    // over it now, while the user still sees the program as it was, not once the work that
    // follows the box next looks at the queue, when the user may have gone to another program.
    // The look sends what the box's end asked of the window system.
    KeepFloatingWindowsOverIfDue(owner);
    CatchUpWithFocusChanges();
    return destroyed;
}

void CProgressDlg::EnableWhatCreateDisabled()
{
    if (m_ownerDisabled)
        LetIn(m_owner);
    m_ownerDisabled = 0;
}

void CProgressDlg::DoDataExchange(CDataExchange* dx)
{
    CBlackDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROGRESS_BAR, m_bar);
}

BOOL CProgressDlg::OnInitDialog()
{
    CBlackDlg::OnInitDialog();
    m_bar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(m_lower, m_upper));
    m_bar.SendMessage(PBM_SETSTEP, m_step);
    m_bar.SendMessage(PBM_SETPOS, m_lower);
    SetWindowText(m_caption);
    return TRUE;
}

void CProgressDlg::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    if (m_bar.m_hWnd)
        m_bar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
}

int CProgressDlg::SetPos(int position)
{
    PumpMessages();
    int previous = m_bar.m_hWnd ? (int)m_bar.SendMessage(PBM_SETPOS, position) : 0;
    UpdatePercent(position);
    return previous;
}

void CProgressDlg::SetStatus(const char* text)
{
    if (m_hWnd)
        ::SetDlgItemTextA(m_hWnd, IDC_PROGRESS_STATUS, text);
}

void CProgressDlg::SetFileName(const char* text)
{
    if (m_hWnd)
        ::SetDlgItemTextA(m_hWnd, IDC_PROGRESS_LABEL, text);
}

BOOL CProgressDlg::CheckCancelButton()
{
    PumpMessages();
    BOOL cancel = m_cancel;
    m_cancel = 0;
    return cancel;
}

CString CProgressDlg::PercentText(int position, int lower, int upper)
{
    int percent = 0;
    if (upper != lower)
        percent = std::max(position - lower, 0) * 100 / (upper - lower);
    int shown = percent == 100 ? 100 : percent % 100;
    CString text;
    text.Format("%d%c", shown, '%');
    return text;
}

void CProgressDlg::UpdatePercent(int position)
{
    if (!m_hWnd)
        return;
    CString text = PercentText(position, m_lower, m_upper);
    char current[32] = {};
    ::GetDlgItemTextA(m_hWnd, IDC_PROGRESS_PERCENT, current, sizeof current);
    if (text != current)
        ::SetDlgItemTextA(m_hWnd, IDC_PROGRESS_PERCENT, text);
}

void CProgressDlg::PumpMessages()
{
    const ScopedWorkOnStack run;
    ComeIntoSight();  // a box that waited hidden shows once the user comes back
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program's own loop must still see it after this run.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (HoldCloseMadeBeforeTheBox(msg))
            continue;
        if (m_hWnd && ::IsDialogMessageA(m_hWnd, &msg))
            continue;
        FwDispatchStep(&msg);
    }
}

bool CProgressDlg::HoldCloseMadeBeforeTheBox(const MSG& msg)
{
    constexpr LPARAM kAltDown = LPARAM(1) << 29;
    if (msg.message != WM_SYSKEYDOWN || msg.wParam != VK_F4 || !(msg.lParam & kAltDown) || !m_hWnd)
        return false;
    ComeIntoSight();
    // Keys pressed at a box on the screen are the box's, even one that has just taken another's
    // place, wherever the keys went: Alt+F4 there is its Cancel.
    if (WasOnScreenAt(msg.time)) {
        OnCancel();
        return true;
    }
    // Keys pressed before a box was drawn were meant for the window behind it: nobody closes a box
    // before it could be seen. The main window, over every box it owns.
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    const HWND main = owner ? ::GetAncestor(owner, GA_ROOTOWNER) : nullptr;
    if (!main)
        return false;
    HoldUntilWorkEnds({main, WM_CLOSE, 0, 0});
    return true;
}

std::unique_ptr<IProgressSink> CProgressDlgFactory::Open(const char* caption, HWND parent)
{
    auto dlg = std::make_unique<CProgressDlg>(caption, CWnd::FromHandle(parent));
    if (!dlg->Create(CWnd::FromHandle(parent)))
        return nullptr;
    return dlg;
}
