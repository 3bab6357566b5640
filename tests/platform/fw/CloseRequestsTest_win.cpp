// Close requests posted to every window of the process, as a task list sends them when it ends a
// task: the windows a user sees with a close box close; a combo box's drop-down list, hidden
// helper windows and a floating frame hidden for print preview stay, and the combo box works on.
#include "platform/fw/CloseRequests.h"

#include "platform/fw/CMiniFrameWnd.h"
#include "platform/fw/CWnd.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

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

}  // namespace
