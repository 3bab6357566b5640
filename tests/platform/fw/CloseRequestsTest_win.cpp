// Close requests posted to every window of the process, as a task list sends them when it ends a
// task: the windows a user sees with a close box close; a combo box's drop-down list, hidden
// helper windows and a floating frame hidden for print preview stay, and the combo box works on;
// the hidden window that keeps floating windows over their owner stays even when the request is
// sent rather than posted.
#include "platform/fw/CloseRequests.h"

#include "platform/fw/CMiniFrameWnd.h"
#include "platform/fw/CWnd.h"
#include "platform/fw/ShutOut.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

void PumpPosted()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

HWND PlainWindow(DWORD style)
{
    return ::CreateWindowExA(0, "STATIC", "plain", style, 10, 10, 200, 100, nullptr, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
}

TEST(CloseRequests, PostedToEveryWindowOnlyWhatTheUserCanCloseCloses)
{
    ScopedCloseRequestFilter filter;

    HWND host = PlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND combo = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                                   5, 5, 120, 200, host, nullptr, ::GetModuleHandleA(nullptr),
                                   nullptr);
    ASSERT_NE(combo, nullptr);
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Normal"));
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Multiply"));
    ::SendMessageA(combo, CB_SETCURSEL, 1, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(combo, &info));
    ASSERT_NE(info.hwndList, nullptr);

    auto floating = std::make_unique<CMiniFrameWnd>();
    ASSERT_TRUE(floating->CreateEx(WS_EX_TOOLWINDOW, nullptr, "floating", WS_POPUP | WS_CAPTION,
                                   RECT{300, 10, 400, 110}, nullptr));
    HWND hiddenPlain = PlainWindow(WS_OVERLAPPEDWINDOW);
    HWND shownPlain = PlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);

    const struct {
        const char* name;
        HWND window;
        bool closes;
    } rows[] = {
        {"the combo box's drop-down list", info.hwndList, false},
        {"a hidden helper window", hiddenPlain, false},
        {"a floating frame hidden for print preview", floating->m_hWnd, false},
        {"a shown window with a close box", shownPlain, true},
    };
    for (const auto& row : rows)
        ASSERT_TRUE(::PostMessageA(row.window, WM_CLOSE, 0, 0)) << row.name;
    PumpPosted();
    for (const auto& row : rows)
        EXPECT_EQ(::IsWindow(row.window) == FALSE, row.closes) << row.name;

    // The combo box still shows its choice and opens its list.
    EXPECT_EQ(::SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    ::SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    ::SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);

    floating->DestroyWindow();
    ::DestroyWindow(hiddenPlain);
    ::DestroyWindow(host);
}

// The hidden window of the thread right under the window; null when none lies there.
HWND HiddenWindowUnder(HWND window)
{
    const HWND under = ::GetWindow(window, GW_HWNDNEXT);
    if (!under || ::IsWindowVisible(under) || ::GetWindowThreadProcessId(under, nullptr) != ::GetCurrentThreadId())
        return nullptr;
    return under;
}

// Every top-level window of the thread.
std::vector<HWND> WindowsOfThread()
{
    std::vector<HWND> windows;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The floating windows' order window (the hidden window put on top right before each raise of a
// floating window, so that the raise reaches a window system that keeps its own order) outlives
// a close request sent and posted to every top-level window, as a task list sends it, and is made
// again when it went all the same. On a thread of its own, whose windows are the test's alone.
TEST(CloseRequests, TheFloatingWindowsOrderWindowOutlivesThem)
{
    std::thread([] {
        ScopedCloseRequestFilter filter;
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, RECT{10, 10, 410, 310}, nullptr, 0));
        CMiniFrameWnd floating;
        ASSERT_TRUE(floating.CreateEx(WS_EX_TOOLWINDOW, nullptr, "floating", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                      RECT{300, 40, 500, 200}, &owner));
        ::SetActiveWindow(owner.m_hWnd);
        const struct {
            const char* name;
            std::function<void(HWND order)> end;
            bool stays;
        } rows[] = {
            {"a close request sent and posted to every top-level window",
             [&](HWND) {
                 for (HWND hwnd : WindowsOfThread()) {
                     if (hwnd == owner.m_hWnd || hwnd == floating.m_hWnd)
                         continue;  // the test's own, which the program answers as it answers them
                     ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
                     ::SendMessageA(hwnd, WM_CLOSE, 0, 0);
                 }
                 PumpPosted();
             },
             true},
            {"destroyed outright", [](HWND order) { ::DestroyWindow(order); }, false},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            KeepFloatingWindowsOver(owner.m_hWnd);
            const HWND order = HiddenWindowUnder(floating.m_hWnd);
            ASSERT_NE(order, nullptr) << "no order window was put on top before the floating window";
            row.end(order);
            EXPECT_EQ(::IsWindow(order) != FALSE, row.stays);
            KeepFloatingWindowsOver(owner.m_hWnd);
            const HWND again = HiddenWindowUnder(floating.m_hWnd);
            EXPECT_NE(again, nullptr) << "the floating window was raised without the order window";
            if (row.stays) {
                EXPECT_EQ(again, order);
            }
        }
        floating.DestroyWindow();
        owner.DestroyWindow();
    }).join();
}

}  // namespace
