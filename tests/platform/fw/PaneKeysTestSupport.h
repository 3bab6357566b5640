// A frame with shortcut keys and a pane dialog inside it, as the step panes sit in the main
// frame: both log what reaches them, in order. Keys are posted to a control of the pane and
// pumped through the framework's walk up the parents, with Ctrl held as GetKeyState tells it.
#pragma once

#include "platform/fw/CDialog.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/MessagePump.h"
#include "tests/ui/controls/TestDialogs.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <iterator>
#include <string>
#include <vector>

namespace panekeys {

constexpr WORD kUndo = 57643, kSave = 57603, kZoomFit = 32810, kZoomOut = 32809;

class LoggingFrame : public CFrameWnd {
public:
    explicit LoggingFrame(std::vector<std::string>& log) : m_log(log) {}

protected:
    // A command is logged as it runs, after what the frame does before its handlers.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT result = CFrameWnd::WindowProc(msg, wParam, lParam);
        if (msg == WM_COMMAND)
            m_log.push_back("command " + std::to_string(LOWORD(wParam)));
        return result;
    }

private:
    std::vector<std::string>& m_log;
};

class LoggingPane : public CDialog {
public:
    explicit LoggingPane(std::vector<std::string>& log) : m_log(log) {}

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_HSCROLL)
            m_log.push_back("notify " + std::to_string(LOWORD(wParam)));
        return CDialog::WindowProc(msg, wParam, lParam);
    }

private:
    std::vector<std::string>& m_log;
};

inline void SetKeyState(int key, bool down)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[key] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

struct PaneKeysFixture {
    std::vector<std::string> log;
    LoggingFrame* frame = new LoggingFrame(log);  // deletes itself with its window
    LoggingPane pane{log};

    PaneKeysFixture()
    {
        ACCEL keys[] = {
            {FVIRTKEY | FCONTROL, 'Z', kUndo},
            {FVIRTKEY | FCONTROL, 'S', kSave},
            {FVIRTKEY, VK_NUMPAD0, kZoomFit},
            {0, '-', kZoomOut},
        };
        EXPECT_TRUE(frame->CreateEx(0, nullptr, "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    RECT{0, 0, 420, 660}, nullptr, 0));
        frame->m_hAccelTable = ::CreateAcceleratorTableA(keys, int(std::size(keys)));
        EXPECT_TRUE(pane.Create(IDD_TEST_PANE, frame));
        ::MoveWindow(pane.m_hWnd, 0, 0, 400, 620, FALSE);
        ::SetForegroundWindow(frame->m_hWnd);
    }
    ~PaneKeysFixture()
    {
        SetKeyState(VK_CONTROL, false);
        pane.DestroyWindow();
        const HACCEL table = frame->m_hAccelTable;
        frame->DestroyWindow();
        ::DestroyAcceleratorTable(table);
    }

    // A child control of the pane by its class and style.
    HWND AddControl(const char* className, DWORD style, int id)
    {
        return ::CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10,
                                 10, 150, 120, pane.m_hWnd, HMENU(INT_PTR(id)), nullptr, nullptr);
    }
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            FwDispatchStep(&msg);
    }
    // A key-down and its release at the focused window, Ctrl held or not; the log then.
    void Press(HWND target, UINT vk, bool ctrl = false)
    {
        Pump();
        SetKeyState(VK_CONTROL, ctrl);
        ::PostMessageA(target, WM_KEYDOWN, vk, 1);
        ::PostMessageA(target, WM_KEYUP, vk, 0xC0000001);
        Pump();
        SetKeyState(VK_CONTROL, false);
    }
    std::vector<std::string> Take()
    {
        Pump();
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }
};

}  // namespace panekeys
