#include "platform/fw/ShutOut.h"

#include "platform/fw/CMiniFrameWnd.h"
#include "platform/fw/Foreground.h"
#include "platform/fw/OwnedWindowOrder.h"

#include <vector>

namespace {

const char kHeldProp[] = "ZelimHeldForItsBox";
// Marks a window held enabled that the system restores from its icon: asked whether it may open,
// it changes its place and size next.
const char kRestoringProp[] = "ZelimRestoringFromIcon";
// Marks a window held enabled whose screen changed: the system fits it to the new one.
const char kScreenChangedProp[] = "ZelimScreenChanged";
// Marks an owner whose floating windows were put over it only in the system's order: a window
// system that keeps its own stacking (Wine's X server) can still show the owner over them.
const char kOrderUnsureProp[] = "ZelimFloatingOrderUnsure";
// Marks a floating window disabled with its owner: its owner's let-in enables it again.
const char kWithOwnerProp[] = "ZelimShutOutWithOwner";
// Marks an owner whose floating windows are due to go back over it: asked for, not yet done.
const char kKeepOverDueProp[] = "ZelimFloatingOverDue";

bool IsFloatingWindowOf(HWND window, HWND owner)
{
    return ::GetWindow(window, GW_OWNER) == owner &&
           dynamic_cast<CMiniFrameWnd*>(CWnd::FromHandlePermanent(window)) != nullptr;
}

bool IsHeldOpen(HWND window)
{
    return ::GetPropA(window, kHeldProp) != nullptr;
}

// True when the window was held.
bool EndHold(HWND window)
{
    ::RemovePropA(window, kRestoringProp);
    ::RemovePropA(window, kScreenChangedProp);
    return ::RemovePropA(window, kHeldProp) != nullptr;
}

}  // namespace

bool IsHeldForItsBox(HWND window)
{
    return window && IsHeldOpen(window);
}

bool IsShutOut(HWND window)
{
    return window && (!::IsWindowEnabled(window) || IsHeldOpen(window));
}

void LetIn(HWND window)
{
    if (!window)
        return;
    EndHold(window);
    ::EnableWindow(window, TRUE);
    // Held enabled, the window was enabled already: its enabling tells its floating windows
    // nothing.
    FollowOwner(window);
}

void FollowOwner(HWND owner)
{
    if (!owner)
        return;
    struct Follow {
        HWND owner;
        bool shutOut;
    } follow{owner, IsShutOut(owner)};
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(owner, nullptr),
        [](HWND window, LPARAM param) -> BOOL {
            const auto* f = reinterpret_cast<const Follow*>(param);
            if (!IsFloatingWindowOf(window, f->owner))
                return TRUE;
            const bool withOwner = ::GetPropA(window, kWithOwnerProp) != nullptr;
            if (f->shutOut && !withOwner && ::IsWindowEnabled(window)) {
                ::SetPropA(window, kWithOwnerProp, reinterpret_cast<HANDLE>(1));
                ::EnableWindow(window, FALSE);
            } else if (!f->shutOut && withOwner) {
                ::RemovePropA(window, kWithOwnerProp);
                ::EnableWindow(window, TRUE);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&follow));
}

namespace {

std::vector<HWND> FloatingWindowsBelow(HWND owner)
{
    std::vector<HWND> below;
    if (!owner || !::IsWindowVisible(owner))
        return below;
    for (HWND w = ::GetWindow(owner, GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (::IsWindowVisible(w) && IsFloatingWindowOf(w, owner))
            below.push_back(w);
    return below;
}

thread_local HWND t_orderMarker = nullptr;

// A task list sends a close request to every top-level window, this one too: it stays, since the
// default answer would destroy it. Gone all the same, it is made again when next needed.
LRESULT CALLBACK OrderMarkerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CLOSE)
        return 0;
    if (msg == WM_NCDESTROY && hwnd == t_orderMarker)
        t_orderMarker = nullptr;
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool HasFloatingWindowsShown(HWND owner)
{
    for (HWND w = ::GetWindow(owner, GW_HWNDFIRST); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (::IsWindowVisible(w) && IsFloatingWindowOf(w, owner))
            return true;
    return false;
}

// A window of the thread that is never shown: put on top of the order, it makes the next raise
// of a window that was first a move.
HWND OrderMarker()
{
    static const char kClass[] = "ZelimOrderMarker";
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = OrderMarkerProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = kClass;
        return ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!t_orderMarker && registered)
        t_orderMarker = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClass, "", WS_POPUP, 0, 0, 1, 1,
                                          nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    return t_orderMarker;
}

// Raises the window to the very top of the order, on the screen too: the system's order can say
// it is up already while the screen shows it under another (Wine passes a raise on to the X server
// only when the window moves to the very top), and the hidden window put on top first makes each
// raise a move whatever the order says.
void RaiseOnScreen(HWND window, HWND marker)
{
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    if (marker)
        ::SetWindowPos(marker, HWND_TOP, 0, 0, 0, 0, flags);
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, flags);
}

// The thread's shown windows above the owner, from the top down, that are not its floating
// windows (its boxes), topmost windows apart. False when a window of another thread or program
// lies above the owner too: raising the owner's windows would cover it.
bool OnlyOwnWindowsAbove(HWND owner, std::vector<HWND>& above)
{
    const DWORD thread = ::GetCurrentThreadId();
    bool onlyOwn = true;
    for (HWND w = ::GetWindow(owner, GW_HWNDFIRST); w && w != owner; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(w) || IsFloatingWindowOf(w, owner) ||
            (::GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST))
            continue;
        if (::GetWindowThreadProcessId(w, nullptr) == thread)
            above.push_back(w);
        else
            onlyOwn = false;
    }
    return onlyOwn;
}

// The nearest shown window above the window in the system's order, or null.
HWND ShownWindowAbove(HWND window)
{
    HWND w = ::GetWindow(window, GW_HWNDPREV);
    while (w && !::IsWindowVisible(w))
        w = ::GetWindow(w, GW_HWNDPREV);
    return w;
}

// Puts the owner's floating windows that lie below it back right over it, in the system's order
// only, the highest first, each under those put back before it. None goes to the top of the shown
// windows: there a window system would also raise it on the screen, over whatever another program
// shows (Wine passes a move to the X server only for a window that lands with no shown window
// above it). An owner with no shown window over it goes under them instead. The screen can then
// keep the owner over them until the user comes back to the program.
void PutFloatingWindowsBackInOrder(HWND owner)
{
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    const std::vector<HWND> below = FloatingWindowsBelow(owner);
    for (HWND w : below) {
        if (const HWND over = ShownWindowAbove(owner))
            ::SetWindowPos(w, over, 0, 0, 0, 0, flags);
        else
            ::SetWindowPos(owner, w, 0, 0, 0, 0, flags);
    }
    if (!below.empty())
        ::SetPropA(owner, kOrderUnsureProp, reinterpret_cast<HANDLE>(1));
}

// Where the screen keeps the owner's windows over it, the system's order is put right to match
// it, and nothing is raised on the screen: a raise asked there goes over every other program's
// window, and one that reaches the window manager after the user went to another program (the
// system can still count the program in front then) covers that program's window for good.
void PutOwnedOrderRight(HWND owner)
{
    PutFloatingWindowsBackInOrder(owner);
    ::RemovePropA(owner, kOrderUnsureProp);
}

// A focus change: the window system raises the window that holds the new focus over everything,
// its floating windows too.
LRESULT CALLBACK WatchFocusChanges(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == WM_SETFOCUS) {
            const HWND root = ::GetAncestor(call->hwnd, GA_ROOT);
            if (root && HasFloatingWindowsShown(root))
                AskToKeepFloatingOver(root);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

struct FocusWatch {
    HHOOK hook = nullptr;
    int floatingWindows = 0;
};
thread_local FocusWatch t_focusWatch;

}  // namespace

bool MayShowFloatingWindowsBelow(HWND owner)
{
    return !FloatingWindowsBelow(owner).empty() || (owner && ::GetPropA(owner, kOrderUnsureProp));
}

void KeepFloatingWindowsOver(HWND owner)
{
    if (owner)
        ::RemovePropA(owner, kKeepOverDueProp);
    if (!owner || !::IsWindowVisible(owner) || !HasFloatingWindowsShown(owner))
        return;
    if (ScreenKeepsOwnedWindowsOver()) {
        PutOwnedOrderRight(owner);
        return;
    }
    // Asked afresh, which also takes in the events the window system sent up to now. Wine raises a
    // window that takes the focus (or the window holding it) above every other on the screen,
    // floating windows included, and follows that in its own order only when it reads the screen's
    // report of the newly uncovered part, without a word to the program: only then is the order
    // there to be put right. The system's order holds only the windows of the programs it runs
    // (another program's X window is not in Wine's): nothing of another program above the owner
    // there says nothing of the screen, and only the front says whether the program may come up.
    const bool inFront = IsForegroundProcess();
    // What the look above took in is answered by what follows.
    ::RemovePropA(owner, kKeepOverDueProp);
    std::vector<HWND> above;
    const bool onlyOwnAbove = OnlyOwnWindowsAbove(owner, above);
    // Active, the owner belongs on top (the system brings an activated window up; Wine leaves
    // it where it was in its order).
    const bool active = ::GetActiveWindow() == owner || ::GetForegroundWindow() == owner;
    if (!inFront || (!onlyOwnAbove && !active)) {
        PutFloatingWindowsBackInOrder(owner);
        return;
    }
    // The program in front, nothing of another program over the owner: its floating windows are
    // raised to the top, the lowest first, so that they keep their order, and then the windows
    // that lay over the owner (its boxes), in their order, so that a box stays over the floating
    // windows. (Through the topmost band, Wine's rule for owned windows can leave a floating
    // window topmost, over the program's boxes and every other program.)
    ::RemovePropA(owner, kOrderUnsureProp);
    std::vector<HWND> floating;
    for (HWND w = ::GetWindow(owner, GW_HWNDFIRST); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (::IsWindowVisible(w) && IsFloatingWindowOf(w, owner))
            floating.push_back(w);
    std::vector<HWND> raised(floating.rbegin(), floating.rend());
    raised.insert(raised.end(), above.rbegin(), above.rend());
    const HWND marker = OrderMarker();
    for (size_t i = 0; i < raised.size(); ++i) {
        // Each raise is sent to the window system at once, and the front is asked afresh before
        // the next: Wine holds its requests until the thread next looks at its queue, and a raise
        // that reaches the screen after the user went to another program covers that program's
        // window for good (Wine never puts a window back under another there). The look that
        // asks sends the raise before it.
        if (i > 0 && !IsForegroundProcess()) {
            PutFloatingWindowsBackInOrder(owner);
            return;
        }
        if (::IsWindow(raised[i]) && ::IsWindowVisible(raised[i]))
            RaiseOnScreen(raised[i], marker);
    }
    CatchUpWithFocusChanges();
}

void RaiseFloatingWindowsWithTheActivated(HWND owner, HWND except)
{
    if (!owner || !::IsWindowVisible(owner) || !HasFloatingWindowsShown(owner))
        return;
    ::RemovePropA(owner, kKeepOverDueProp);
    if (ScreenKeepsOwnedWindowsOver()) {
        PutOwnedOrderRight(owner);
        return;
    }
    ::RemovePropA(owner, kOrderUnsureProp);
    std::vector<HWND> above;
    OnlyOwnWindowsAbove(owner, above);
    std::vector<HWND> raised;
    for (HWND w = ::GetWindow(owner, GW_HWNDLAST); w; w = ::GetWindow(w, GW_HWNDPREV))
        if (::IsWindowVisible(w) && IsFloatingWindowOf(w, owner))
            raised.push_back(w);
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        if (*it != except)
            raised.push_back(*it);
    const HWND marker = OrderMarker();
    for (HWND w : raised)
        RaiseOnScreen(w, marker);
}

void WatchFocusForFloatingWindow(bool made)
{
    FocusWatch& watch = t_focusWatch;
    watch.floatingWindows += made ? 1 : -1;
    if (watch.floatingWindows > 0 && !watch.hook)
        watch.hook = ::SetWindowsHookExA(WH_CALLWNDPROC, WatchFocusChanges, nullptr, ::GetCurrentThreadId());
    else if (watch.floatingWindows <= 0 && watch.hook) {
        ::UnhookWindowsHookEx(watch.hook);
        watch.hook = nullptr;
        watch.floatingWindows = 0;
    }
}

HWND ShutOutOwner(HWND window)
{
    while (window && ::GetPropA(window, kWithOwnerProp))
        window = ::GetWindow(window, GW_OWNER);
    return window;
}

void HoldOwnersOpen(HWND box)
{
    for (HWND owner = ::GetWindow(box, GW_OWNER); owner; owner = ::GetWindow(owner, GW_OWNER)) {
        if (!::IsWindowVisible(owner) || ::IsWindowEnabled(owner))
            continue;
        ::SetPropA(owner, kHeldProp, reinterpret_cast<HANDLE>(1));
        ::EnableWindow(owner, TRUE);
    }
}

void CloseHeldOwners()
{
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            if (EndHold(window))
                ::EnableWindow(window, FALSE);
            return TRUE;
        },
        0);
}

void KeepHeldWindowInPlace(HWND window, UINT msg, LPARAM lParam)
{
    if (!window || !IsHeldOpen(window))
        return;
    switch (msg) {
    case WM_QUERYOPEN:
        ::SetPropA(window, kRestoringProp, reinterpret_cast<HANDLE>(1));
        break;
    case WM_DISPLAYCHANGE:
        ::SetPropA(window, kScreenChangedProp, reinterpret_cast<HANDLE>(1));
        break;
    case WM_WINDOWPOSCHANGING: {
        // Asked to open, the window no longer counts as iconic when its restore places it; an
        // open that was refused leaves it iconic, and its next change ends the mark all the same.
        const bool restoring = ::RemovePropA(window, kRestoringProp) != nullptr;
        if (restoring || ::IsIconic(window) || ::GetPropA(window, kScreenChangedProp))
            break;
        reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOMOVE | SWP_NOSIZE;
        break;
    }
    default:
        break;
    }
}

UINT KeepFloatingOverMessage()
{
    static const UINT msg = ::RegisterWindowMessageA("ZelimKeepFloatingOver");
    return msg;
}

void AskToKeepFloatingOver(HWND owner)
{
    ::SetPropA(owner, kKeepOverDueProp, reinterpret_cast<HANDLE>(1));
    ::PostMessageA(owner, KeepFloatingOverMessage(), 0, 0);
}

void KeepFloatingWindowsOverIfDue(HWND owner)
{
    if (owner && ::GetPropA(owner, kKeepOverDueProp))
        KeepFloatingWindowsOver(owner);
}
