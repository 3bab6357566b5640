// The thread's record of the message being handled; window procedures that subclass a window
// outside the framework's own procedure (hooks) set and restore it too.
#pragma once

#include "WinTypes.h"

struct CurrentMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time = 0;
    POINT pt = {};
};

CurrentMessage& AfxCurrentMessage();

// Sets the record for one message and puts the previous one back when it leaves scope.
class ScopedCurrentMessage {
public:
    ScopedCurrentMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
        : m_saved(AfxCurrentMessage())
    {
        CurrentMessage& now = AfxCurrentMessage();
        now.hwnd = hwnd;
        now.msg = msg;
        now.wParam = wParam;
        now.lParam = lParam;
    }
    ~ScopedCurrentMessage() { AfxCurrentMessage() = m_saved; }
    ScopedCurrentMessage(const ScopedCurrentMessage&) = delete;
    ScopedCurrentMessage& operator=(const ScopedCurrentMessage&) = delete;

private:
    CurrentMessage m_saved;
};
