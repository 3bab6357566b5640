#include "platform/fw/Foreground.h"

#include "platform/base/WorkOnStack.h"

#include <shellapi.h>

#include <vector>

namespace {

// The system's foreground alone cannot tell another program in front: with the focus in a window
// that the system does not manage, the desktop is in front, as it is before the program has shown
// anything. So the program notes when its own shown window loses the front to something else.
bool g_anotherProgramInFront = false;
HWND g_lastDeactivated = nullptr;
// The program lost the front to no window at all a moment ago: the system may still be handing
// it on. The timer ends the moment.
bool g_frontPassing = false;
UINT_PTR g_frontPassingTimer = 0;
constexpr UINT kFrontPassesWithinMs = 300;

// While the program answers an act of the user that leaves another program in front (a drop):
// the window that was in front when the act came.
int g_answering = 0;
HWND g_answeringFront = nullptr;

const char kWaitingProp[] = "ZelimShowWhenBack";
// Marks the boxes shown through ShowUnasked: coming back to the program lands on them rather than
// on another window that it owns and leaves enabled (a floating pane).
const char kBoxProp[] = "ZelimUnaskedBox";
// Marks the boxes shown without the keys (a run's, where each activation moves them): the keys
// typed at the windows they shut out are theirs.
const char kKeysAtOwnerProp[] = "ZelimKeysAtOwner";
// The control a window wanted the focus in while it was still hidden (a dialog's first focus).
const char kFirstFocusProp[] = "ZelimFirstFocus";

// Whether the window waits, hidden, for the program to come back to the front.
bool IsWaitingForFront(HWND hwnd)
{
    return hwnd && ::GetPropA(hwnd, kWaitingProp) != nullptr;
}

bool IsWindowOfThisProcess(HWND hwnd)
{
    DWORD process = 0;
    return hwnd && ::GetWindowThreadProcessId(hwnd, &process) && process == ::GetCurrentProcessId();
}

// Posted to a window of the program when it is activated while a modal window shuts it out: the
// activation goes on to the modal window once the system is done activating.
UINT ActivateModalMessage()
{
    static const UINT msg = ::RegisterWindowMessageA("ZelimActivateModal");
    return msg;
}

// The enabled window, shown or waiting to be, that runs modally over the window: the deepest in
// the chain of owners above it, a box before any other window it owns and leaves enabled (a
// floating pane). Null when nothing shuts the window out.
HWND ModalWindowOver(HWND window)
{
    struct Search {
        HWND over;
        HWND best[2];  // a box, any window
        int depth[2];
    } search{window, {nullptr, nullptr}, {0, 0}};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (hwnd == s->over || IsShutOut(hwnd) ||
                !(::IsWindowVisible(hwnd) || IsWaitingForFront(hwnd)))
                return TRUE;
            const int kind = ::GetPropA(hwnd, kBoxProp) ? 0 : 1;
            int depth = 0;
            for (HWND owner = ::GetWindow(hwnd, GW_OWNER); owner; owner = ::GetWindow(owner, GW_OWNER)) {
                ++depth;
                if (owner == s->over) {
                    if (depth > s->depth[kind]) {
                        s->best[kind] = hwnd;
                        s->depth[kind] = depth;
                    }
                    break;
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.best[0] ? search.best[0] : search.best[1];
}

// The thread's first window that waits for the program to come to the front: the topmost.
HWND FirstWaitingWindow()
{
    HWND first = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            if (!IsWaitingForFront(hwnd))
                return TRUE;
            *reinterpret_cast<HWND*>(param) = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&first));
    return first;
}

bool AnyWindowWaits()
{
    return FirstWaitingWindow() != nullptr;
}

void ShowWaitingWindows()
{
    CloseHeldOwners();
    std::vector<HWND> waiting;  // the topmost first
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            if (::RemovePropA(hwnd, kWaitingProp))
                reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&waiting));
    // Shown from the bottom up, each over the last: a box that came during a run stays over the
    // run's progress, and is the one that coming back lands on.
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
        ::ShowWindow(*it, SW_SHOWNA);
        // Painted at once: a run that computes may not look at its queue again for a while.
        ::RedrawWindow(*it, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

// The focus that the window asked for as it was made, while still hidden: given once, when it is
// active. False when it asked for none, or that control can no longer take it.
bool GiveTheFirstFocus(HWND window)
{
    const HWND first = static_cast<HWND>(::RemovePropA(window, kFirstFocusProp));
    if (!first || !::IsChild(window, first) || !::IsWindowVisible(first) || !::IsWindowEnabled(first))
        return false;
    if (::GetFocus() != first)
        ::SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    if (::GetFocus() != first)
        ::SetFocus(first);
    return true;
}

// A box that was activated while hidden, or whose first focus was held back while another program
// was in front, has no focused control: its keys would go to the box itself and do nothing.
void FocusDefaultControl(HWND box)
{
    if (GiveTheFirstFocus(box))
        return;
    const HWND focus = ::GetFocus();
    if (focus && focus != box && ::IsChild(box, focus))
        return;
    HWND control = nullptr;
    const LRESULT def = ::SendMessageA(box, DM_GETDEFID, 0, 0);
    if (HIWORD(def) == DC_HASDEFID)
        control = ::GetDlgItem(box, LOWORD(def));
    if (!control || !::IsWindowVisible(control) || !::IsWindowEnabled(control))
        control = ::GetNextDlgTabItem(box, nullptr, FALSE);
    if (control)
        ::SendMessageA(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void BringUp(HWND modal)
{
    // A box that waits may be active already, activated while hidden: it is shown all the same.
    const bool shown = ::IsWindowVisible(modal);
    ShowWaitingWindows();
    if (!shown || ::GetActiveWindow() != modal)
        TakeTheFront(modal);
    if (::GetActiveWindow() == modal)
        FocusDefaultControl(modal);
}

void BringUpModalWindowOver(HWND window)
{
    if (HWND modal = ModalWindowOver(ShutOutOwner(window)))
        BringUp(modal);
}

// The user is at the program (a key or a click reached one of its windows): nothing waits any
// longer for the program to come back.
void UserIsHere()
{
    if (!g_anotherProgramInFront)
        return;
    g_anotherProgramInFront = false;
    ShowWaitingWindows();
}

bool IsButtonDown(UINT mouseMsg)
{
    return mouseMsg == WM_LBUTTONDOWN || mouseMsg == WM_RBUTTONDOWN || mouseMsg == WM_MBUTTONDOWN;
}

bool IsKeyOrButtonDown(UINT msg)
{
    switch (msg) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN: case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK:
    case WM_NCXBUTTONDOWN: case WM_NCXBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// Whether the message being handled came from the input queue, the keyboard's or the mouse's
// (also input a program injects as the user's); a message posted or sent by a program did not.
bool CameFromInput()
{
    if (::InSendMessage())
        return false;
    using Source = BOOL(WINAPI*)(INPUT_MESSAGE_SOURCE*);
    static const auto source = reinterpret_cast<Source>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("user32.dll"), "GetCurrentInputMessageSource")));
    INPUT_MESSAGE_SOURCE from{};
    // Systems without the function cannot tell: the message counts as input.
    return !source || !source(&from) || from.originId != IMO_UNAVAILABLE;
}

// Whether another program shows a window the user works in: leaving out the windows that stay on
// top of every window and the tool windows (tips, menus, floating bars).
bool AnotherProgramShowsAWindow()
{
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (::IsWindowVisible(w) && !IsWindowOfThisProcess(w) &&
            !(::GetWindowLongA(w, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW)))
            return true;
    }
    return false;
}

// Right after the program lost the front to no window at all, the system may still be handing it
// on: Wine gives it to the desktop a moment after the keys went to a window it does not manage,
// and a box shown in between would take them back. Until the front has gone somewhere or the
// moment is over, the program does not count as in front. Nothing waits for the moment: the boxes
// that came in it wait, and its end looks again.
bool FrontStillPassing()
{
    if (g_frontPassing && (!g_anotherProgramInFront || ::GetForegroundWindow()))
        g_frontPassing = false;
    return g_frontPassing;
}

// The front as the thread last took it in.
bool IsProgramInFront()
{
    if (FrontStillPassing())
        return false;
    const HWND front = ::GetForegroundWindow();
    // No window at all in front: the system is between two windows, the workstation is locked,
    // or the window in front has closed. Once another program took the front, the program is in
    // front again only when the user comes back, or when no other program shows a window.
    if (!front)
        return !g_anotherProgramInFront || !AnotherProgramShowsAWindow();
    if (front != ::GetDesktopWindow()) {
        if (IsWindowOfThisProcess(front))
            return true;
        return g_answering > 0 && front == g_answeringFront && !g_anotherProgramInFront;
    }
    return !g_anotherProgramInFront;
}

// The moment is over: where no window took the front, the boxes that waited in it come up as
// they would have come then.
void CALLBACK LookAgainOnceTheFrontPassed(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    if (timer != g_frontPassingTimer)
        return;
    g_frontPassingTimer = 0;
    g_frontPassing = false;
    const HWND top = FirstWaitingWindow();
    if (top && IsProgramInFront())
        BringUp(top);
}

// The program lost the front: with no window in front, the system may still be handing it on.
void NoteTheFrontLost()
{
    g_anotherProgramInFront = true;
    if (g_frontPassingTimer)
        ::KillTimer(nullptr, g_frontPassingTimer);
    g_frontPassingTimer = 0;
    g_frontPassing = !::GetForegroundWindow();
    if (g_frontPassing)
        g_frontPassingTimer = ::SetTimer(nullptr, 0, kFrontPassesWithinMs, LookAgainOnceTheFrontPassed);
    g_frontPassing = g_frontPassingTimer != 0;
}

// A key typed at a window that a box shown without the keys shuts out, while the box is on the
// screen: the key is the box's, as if typed there, so that Escape is its Cancel and Alt+F4 its
// close. True when the message now goes to the box.
bool PassTheKeyToTheBox(HWND root, MSG& msg)
{
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)
        return false;
    const HWND box = ModalWindowOver(ShutOutOwner(root));
    if (!box || !::GetPropA(box, kKeysAtOwnerProp) || !::IsWindowVisible(box) || ::GetActiveWindow() == box)
        return false;
    // The window shut out has no focus, so the system sent its keys as system keys; typed in the
    // box they would be plain ones, Alt apart.
    constexpr LPARAM kAltDown = LPARAM(1) << 29;
    if (!(msg.lParam & kAltDown)) {
        switch (msg.message) {
        case WM_SYSKEYDOWN: msg.message = WM_KEYDOWN; break;
        case WM_SYSKEYUP: msg.message = WM_KEYUP; break;
        case WM_SYSCHAR: msg.message = WM_CHAR; break;
        default: break;
        }
    }
    msg.hwnd = box;
    return true;
}

// Input kept from a shut-out window: any key message, a button going down, a turn of the wheel.
bool IsButtonDownOrKey(UINT msg)
{
    return IsKeyOrButtonDown(msg) || msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL ||
           (msg >= WM_KEYFIRST && msg <= WM_KEYLAST);
}

LRESULT CALLBACK FilterShutOutInput(int code, WPARAM removal, LPARAM lParam)
{
    // A click on a window held enabled is taken from the queue as the window's; so is one that
    // came in while it was held and is taken after the activation disabled it again.
    if (code == HC_ACTION && removal == PM_REMOVE) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        const bool drop = msg->message == WM_DROPFILES;
        if (msg->hwnd && (drop || IsButtonDownOrKey(msg->message))) {
            const HWND root = ::GetAncestor(msg->hwnd, GA_ROOT);
            if (root && IsShutOut(root)) {
                // Files dropped under a box or a run would be added under the work in hand.
                if (drop)
                    ::DragFinish(reinterpret_cast<HDROP>(msg->wParam));
                // The user's own key or click, or a drop, brings the box up; a posted one and a
                // turn of the wheel are only kept from the window.
                const bool comesBack = drop || IsUsersKeyOrClick(msg->message);
                if (!drop && CameFromInput() && PassTheKeyToTheBox(root, *msg)) {
                    UserIsHere();
                } else {
                    msg->message = WM_NULL;
                    if (comesBack)
                        ComeBackTo(root);
                }
            }
        }
    }
    return ::CallNextHookEx(nullptr, code, removal, lParam);
}

// A window still hidden takes its first focus (a dialog as it initialises): the focus is noted
// for its showing rather than given now. Giving it would make the hidden window the one in front
// while the shown one keeps the window system's keys, and Wine ignores the keys leaving a window
// that is not in front: a move of the user's to another program in that moment would go unseen.
bool KeepsTheFrontForItsShowing(int code, WPARAM wParam, LPARAM lParam)
{
    const HWND window = reinterpret_cast<HWND>(wParam);
    const HWND root = ::GetAncestor(window, GA_ROOT);
    const HWND active = ::GetActiveWindow();
    if (!root || root == active || ::IsWindowVisible(root) || !active || !::IsWindowVisible(active))
        return false;
    if (code == HCBT_SETFOCUS) {
        ::SetPropA(root, kFirstFocusProp, window);
        return false;  // the activation that it asks next is the one refused
    }
    return !reinterpret_cast<const CBTACTIVATESTRUCT*>(lParam)->fMouse;
}

// Refuses an activation or a focus change that the program makes itself while another program is
// in front. The system's own (the front handed to the program, a click) pass: while the front is
// handed over, no window is in front yet, and that is decided at once, as the system waits for the
// answer. Giving the activation or the focus up always passes.
LRESULT CALLBACK KeepFocusBehindTheFront(int code, WPARAM wParam, LPARAM lParam)
{
    bool refused = false;
    if ((code == HCBT_ACTIVATE || code == HCBT_SETFOCUS) && wParam) {
        refused = KeepsTheFrontForItsShowing(code, wParam, lParam);
        if (!refused && ::GetForegroundWindow()) {
            const bool click = code == HCBT_ACTIVATE && reinterpret_cast<const CBTACTIVATESTRUCT*>(lParam)->fMouse;
            refused = !click && !IsProgramInFront();
        }
    }
    return refused ? 1 : ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Takes in the events the window system sent up to now, leaving the message time as it is.
void TakeInWindowSystemEvents()
{
    // Asking where the pointer is waits for the window system's answer, and so for the events
    // it sent before it: the focus that went to another program's window a moment ago is among
    // them, though not yet read.
    POINT pointer;
    ::GetCursorPos(&pointer);
    // A look for a message that is never posted: finding none, the system takes in its pending
    // window-system events, the focus moving to another program's window among them.
    MSG msg;
    const UINT nothing = WM_APP + 0x3FFF;
    const ScopedShortLook work;
    ::PeekMessageA(&msg, nullptr, nothing, nothing, PM_NOREMOVE | PM_NOYIELD);
}

// The active window is about to hide: while the program is in front, its owner takes the
// activation first, as the system gives it just after. Wine without a window manager drops the
// keys of a window it hides to the screen's root, and asks for them again for the owner with the
// time of the message in hand, which is older than the drop: the X server refuses, no window of
// the program holds the keys, and Wine never hears that the user went to another program.
void HandTheActivationToTheOwner(HWND hiding)
{
    if (hiding != ::GetActiveWindow() || !::IsWindowVisible(hiding))
        return;
    const HWND owner = ::GetWindow(hiding, GW_OWNER);
    if (!owner || !::IsWindowVisible(owner) || !::IsWindowEnabled(owner))
        return;
    // Still shown and in front, the window loses the front for good if the keys went elsewhere.
    CatchUpWithFocusChanges();
    if (::GetActiveWindow() == hiding && IsProgramInFront()) {
        ::SetActiveWindow(owner);
        if (::GetActiveWindow() == owner)
            RaiseFloatingWindowsWithTheActivated(owner, hiding);
    }
}

LRESULT CALLBACK HandOverBeforeHiding(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == WM_WINDOWPOSCHANGING &&
            (reinterpret_cast<const WINDOWPOS*>(call->lParam)->flags & SWP_HIDEWINDOW) &&
            !(::GetWindowLongA(call->hwnd, GWL_STYLE) & WS_CHILD))
            HandTheActivationToTheOwner(call->hwnd);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The activation of a shown window that asked for a focus while hidden gives it that focus, after
// the system's own choice: the system shows its own dialogs itself.
LRESULT CALLBACK GiveTheFirstFocusOnActivation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (call->message == WM_ACTIVATE && LOWORD(call->wParam) != WA_INACTIVE &&
            ::IsWindowVisible(call->hwnd) && ::GetActiveWindow() == call->hwnd)
            GiveTheFirstFocus(call->hwnd);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool TakeTheFront(HWND window)
{
    return ::SetForegroundWindow(window) != FALSE;
}

bool IsUsersKeyOrClick(UINT msg)
{
    return IsKeyOrButtonDown(msg) && CameFromInput();
}

void CatchUpWithFocusChanges()
{
    // Wine asks the X server for the keys with the time of the message in hand; a time older than
    // the server's last focus change (a window of the program that hid while it held the keys
    // dropped them to the root) is refused without a word. A message taken now, before the look,
    // gives the asks that follow the time of this look: one that a move of the user's after it
    // would overrule is still refused.
    static const UINT fresh = ::RegisterWindowMessageA("ZelimFreshMessageTime");
    // The look runs the messages other threads and programs sent (a close, the end of the
    // session) under whoever looks: a box hiding, a run ending.
    const ScopedShortLook work;
    MSG msg;
    if (::PostThreadMessageA(::GetCurrentThreadId(), fresh, 0, 0))
        ::PeekMessageA(&msg, reinterpret_cast<HWND>(-1), fresh, fresh, PM_REMOVE | PM_NOYIELD);
    TakeInWindowSystemEvents();
}

bool IsForegroundProcess()
{
    CatchUpWithFocusChanges();
    return IsProgramInFront();
}

void ShowUnasked(HWND hwnd, int cmd)
{
    ::SetPropA(hwnd, kBoxProp, reinterpret_cast<HANDLE>(1));
    if (cmd == SW_SHOWNA)
        ::SetPropA(hwnd, kKeysAtOwnerProp, reinterpret_cast<HANDLE>(1));
    // A raise of floating windows that its owners still wait for (one came back to the front a
    // moment ago) is done before the box shows, not at the box's first look at its queue: by
    // then the user may have seen the box and gone to another program.
    for (HWND owner = ::GetWindow(hwnd, GW_OWNER); owner; owner = ::GetWindow(owner, GW_OWNER))
        KeepFloatingWindowsOverIfDue(owner);
    if (IsForegroundProcess()) {
        ::RemovePropA(hwnd, kWaitingProp);
        ::ShowWindow(hwnd, cmd);
        // Wine without a window manager gives the keys again to a window with the focus when it
        // reads that the window is mapped: read at once, not at the run's next look at its
        // queue, when the user may have gone to another program meanwhile. Its ask keeps the
        // time of the look above, so a move of the user's since then overrules it.
        TakeInWindowSystemEvents();
        return;
    }
    // Even shown without activation, a new window would cover the program in front.
    if (!::IsWindowVisible(hwnd)) {
        ::SetPropA(hwnd, kWaitingProp, reinterpret_cast<HANDLE>(1));
        HoldOwnersOpen(hwnd);
    }
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = ::GetAncestor(hwnd, GA_ROOTOWNER);
    flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
    ::FlashWindowEx(&flash);
}

// The windows held enabled for a box that ended, or went, while it waited are shut out again by
// the boxes and runs still over them, or were let in by its end.
void StopWaiting(HWND hwnd)
{
    if (::RemovePropA(hwnd, kWaitingProp) && !AnyWindowWaits())
        CloseHeldOwners();
}

void ComeBackTo(HWND window)
{
    UserIsHere();
    BringUpModalWindowOver(window);
}

AnsweringTheUser::AnsweringTheUser(HWND window)
{
    if (g_answering++ == 0) {
        CatchUpWithFocusChanges();
        g_anotherProgramInFront = false;
        g_answeringFront = ::GetForegroundWindow();
    }
    ShowWaitingWindows();
    // The answer comes in front with its program, where the system lets it.
    if (HWND root = window ? ::GetAncestor(window, GA_ROOT) : nullptr)
        if (!IsShutOut(root) && TakeTheFront(root))
            g_answeringFront = ::GetForegroundWindow();
}

AnsweringTheUser::~AnsweringTheUser()
{
    if (--g_answering == 0)
        g_answeringFront = nullptr;
}

// A key or a click reaching the program also counts as coming back.
void WatchFront(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (IsUsersKeyOrClick(msg))
        UserIsHere();
    switch (msg) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            g_lastDeactivated = hwnd;
            break;
        }
        AskToKeepFloatingOver(hwnd);
        if (IsShutOut(hwnd)) {
            // Held enabled while its box waited: a window manager activated it for the user.
            if (::IsWindowEnabled(hwnd))
                ShowWaitingWindows();
            ::PostMessageA(hwnd, ActivateModalMessage(), 0, 0);
        }
        break;
    case WM_ACTIVATEAPP:
        if (wParam) {
            g_anotherProgramInFront = false;
            ShowWaitingWindows();
        } else if (g_lastDeactivated && ::IsWindowVisible(g_lastDeactivated)) {
            // A window that hides or closes gives the front up itself; one still shown lost it.
            NoteTheFrontLost();
        }
        break;
    case WM_SETCURSOR:
        // A click on a window that a modal window shuts out brings that modal window up.
        if (static_cast<short>(LOWORD(lParam)) == HTERROR && IsButtonDown(HIWORD(lParam))) {
            HWND root = ::GetAncestor(hwnd, GA_ROOT);
            if (root && IsShutOut(root))
                ComeBackTo(root);
            else
                UserIsHere();
        }
        break;
    case WM_ENABLE:
        FollowOwner(hwnd);
        // A box ends (or lets its window in while it waits): once it is gone, the window's
        // floating windows go back over it on the screen too.
        if (wParam && !(::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
            AskToKeepFloatingOver(hwnd);
        break;
    case WM_WINDOWPOSCHANGED:
        if (!(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER) &&
            !(::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
            AskToKeepFloatingOver(hwnd);
        break;
    case WM_PAINT:
        // A window system can bring a window up without a word (Wine follows the X server's
        // order as it paints): the paint is the first the window hears of it.
        if (!(::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) && MayShowFloatingWindowsBelow(hwnd))
            AskToKeepFloatingOver(hwnd);
        break;
    case WM_NCDESTROY:
        StopWaiting(hwnd);
        ::RemovePropA(hwnd, kBoxProp);
        ::RemovePropA(hwnd, kKeysAtOwnerProp);
        ::RemovePropA(hwnd, kFirstFocusProp);
        if (g_lastDeactivated == hwnd)
            g_lastDeactivated = nullptr;
        break;
    default:
        if (msg == ActivateModalMessage() && ::GetActiveWindow() == hwnd && IsShutOut(hwnd))
            BringUpModalWindowOver(hwnd);
        else if (msg == KeepFloatingOverMessage())
            KeepFloatingWindowsOverIfDue(hwnd);
        break;
    }
}

bool RefuseWhileShutOut(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SYSCOMMAND) {
        const UINT command = UINT(wParam & 0xFFF0);
        const bool placing = command == SC_MOVE || command == SC_SIZE || command == SC_MAXIMIZE ||
                             (command == SC_RESTORE && !::IsIconic(window));
        if (!placing || !IsShutOut(window))
            return false;
        ComeBackTo(window);
        return true;
    }
    KeepHeldWindowInPlace(window, msg, lParam);
    return false;
}

ScopedFocusKeptBehindTheFront::ScopedFocusKeptBehindTheFront()
    : m_hook(::SetWindowsHookExA(WH_CBT, KeepFocusBehindTheFront, nullptr, ::GetCurrentThreadId())),
      m_hidingHook(::SetWindowsHookExA(WH_CALLWNDPROC, HandOverBeforeHiding, nullptr, ::GetCurrentThreadId())),
      m_activatedHook(::SetWindowsHookExA(WH_CALLWNDPROCRET, GiveTheFirstFocusOnActivation, nullptr,
                                          ::GetCurrentThreadId()))
{
}

ScopedFocusKeptBehindTheFront::~ScopedFocusKeptBehindTheFront()
{
    if (m_activatedHook)
        ::UnhookWindowsHookEx(m_activatedHook);
    if (m_hidingHook)
        ::UnhookWindowsHookEx(m_hidingHook);
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
}

ScopedShutOutInputFilter::ScopedShutOutInputFilter()
    : m_hook(::SetWindowsHookExA(WH_GETMESSAGE, FilterShutOutInput, nullptr,
                                 ::GetCurrentThreadId()))
{
}

ScopedShutOutInputFilter::~ScopedShutOutInputFilter()
{
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
}
