#include "platform/fw/ShutdownReason.h"

#include "platform/fw/CDialog.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/ShutOut.h"
#include "platform/base/WorkOnStack.h"

#include <cstring>
#include <map>

namespace {

const wchar_t kRunReason[] = L"A run is in progress.";
const wchar_t kAnswerReason[] = L"Waiting for your answer.";

using CreateReason = BOOL(WINAPI*)(HWND, LPCWSTR);
using DestroyReason = BOOL(WINAPI*)(HWND);
using QueryReason = BOOL(WINAPI*)(HWND, LPWSTR, DWORD*);

// Older systems have none of these; the program then only keeps the reason it would give.
template <typename F>
F SystemFunction(const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), name)));
}

// The reason each main window gives, as the program set it; a window leaves it as it goes, so that
// a later window given the same handle starts without one.
std::map<HWND, std::wstring>& Given()
{
    static std::map<HWND, std::wstring> given;
    return given;
}

// Posted to the main window when a box over it comes or goes: the reason is looked at again
// once the box's window is made or gone.
UINT RecheckMessage()
{
    static const UINT msg = ::RegisterWindowMessageA("ZelimShutdownReason");
    return msg;
}

HWND MainWindow()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

bool IsOwnedBy(HWND window, HWND main)
{
    for (HWND owner = ::GetWindow(window, GW_OWNER); owner; owner = ::GetWindow(owner, GW_OWNER))
        if (owner == main)
            return true;
    return false;
}

bool IsDialogWindow(HWND window)
{
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof name);
    return std::strcmp(name, "#32770") == 0;
}

// What shuts the main window out: a box that waits for an answer (a modal dialog, a message, a
// file dialog), else a run, whose progress box is the only dialog over it that is not modal. Work
// that lets messages through without shutting it out is a run as well; a menu open or a drag
// waits for the user; a short look at the queue with nothing under it is neither.
const wchar_t* ReasonFor(HWND main)
{
    if (!IsShutOut(main))
        return IsRunOnStack()                     ? kRunReason
               : IsWorkBeyondShortLooksOnStack() ? kAnswerReason
                                                 : nullptr;
    struct Search {
        HWND main;
        bool asks;
    } search{main, false};
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(main, nullptr),
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (window == s->main || IsShutOut(window) || !IsDialogWindow(window) || !IsOwnedBy(window, s->main))
                return TRUE;
            auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
            if (dialog && !dialog->IsModal())
                return TRUE;  // a run's progress
            s->asks = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.asks ? kAnswerReason : kRunReason;
}

}  // namespace

namespace {

void SetReason(HWND main, const wchar_t* reason)
{
    auto given = Given().find(main);
    if (reason && given != Given().end() && given->second == reason)
        return;
    if (given != Given().end()) {
        if (auto destroy = SystemFunction<DestroyReason>("ShutdownBlockReasonDestroy"))
            destroy(main);
        Given().erase(given);
    }
    if (!reason)
        return;
    if (auto create = SystemFunction<CreateReason>("ShutdownBlockReasonCreate"))
        create(main, reason);
    Given()[main] = reason;
}

}  // namespace

void UpdateShutdownReason(HWND main)
{
    if (!main || !::IsWindow(main))
        return;
    SetReason(main, ReasonFor(main));
    // Nothing tells the window when such work ends: it looks again once the work is over.
    if (!IsShutOut(main) && IsWorkBeyondShortLooksOnStack())
        HoldUntilWorkEnds({main, RecheckMessage(), 0, 0});
}

void FollowShutdownReason(HWND hwnd, UINT msg)
{
    // Whatever the window is by then: a frame stops being the main window as it is destroyed.
    if (msg == WM_NCDESTROY && Given().count(hwnd)) {
        SetReason(hwnd, nullptr);
        return;
    }
    const HWND main = MainWindow();
    if (!main)
        return;
    if (hwnd == main) {
        if (msg == WM_ENABLE) {
            UpdateShutdownReason(main);
            ::PostMessageA(main, RecheckMessage(), 0, 0);
        } else if (msg == RecheckMessage()) {
            UpdateShutdownReason(main);
        }
        return;
    }
    // A box over the main window comes, shows, hides or ends: what shuts it out may have changed.
    if ((msg == WM_SHOWWINDOW || msg == WM_NCDESTROY) && IsDialogWindow(hwnd) && IsOwnedBy(hwnd, main))
        ::PostMessageA(main, RecheckMessage(), 0, 0);
}

std::wstring ShutdownReasonOf(HWND main)
{
    if (auto query = SystemFunction<QueryReason>("ShutdownBlockReasonQuery")) {
        DWORD length = 0;
        if (!query(main, nullptr, &length) || length == 0)
            return {};
        std::wstring reason(length, L'\0');
        if (!query(main, reason.data(), &length))
            return {};
        reason.resize(wcsnlen(reason.c_str(), reason.size()));
        return reason;
    }
    auto given = Given().find(main);
    return given != Given().end() ? given->second : std::wstring();
}
