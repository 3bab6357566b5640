// A list window over a placeholder in a recording parent, for the lists' window tests.
#pragma once

#include "tests/ui/WindowTestSupport.h"

template <typename List>
struct ListFixture {
    ListFixture(const CRect& place, int width = 500, int height = 400) : parent(width, height)
    {
        placeholder.CreateEx(0, "STATIC", "", WS_CHILD, place, &parent, 1);
    }
    void Create() { list.CreateInPlace(&parent, &placeholder); }
    void Press(int x, int y) { ::SendMessageA(list.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Move(int x, int y) { ::SendMessageA(list.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Release(int x, int y)
    {
        ::SendMessageA(list.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        PumpPending();
    }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    // A key as the message loop hands it to the list; true when consumed.
    bool Key(UINT vk)
    {
        MSG msg{list.m_hWnd, WM_KEYDOWN, vk, 0, 0, {0, 0}};
        return list.PreTranslateMessage(&msg);
    }
    NotificationRecorder parent;
    CWnd placeholder;
    List list;
};
