// A floated pane for the tests of windows that a box shuts out, and where it shows on the screen.
#pragma once

#include "platform/fw/CMiniFrameWnd.h"

// A floated pane: a mini frame owned by the window, filled with a colour of its own and holding
// an "Add Images" button. It counts the input that reaches it or its button: presses, keys,
// dropped files and the button's command.
class FloatingPane : public CMiniFrameWnd {
public:
    static constexpr COLORREF kColour = RGB(190, 40, 150);
    FloatingPane(CWnd* owner, const CRect& screen);
    HWND Button() const { return m_button.m_hWnd; }
    // A point of the client area on the screen.
    POINT OnScreen(POINT client) const;
    int input = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    class CountingButton : public CWnd {
    public:
        int* input = nullptr;

    protected:
        LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    };
    CountingButton m_button;
};

// Whether the top-level window lies above the other in the order of top-level windows.
bool IsAbove(HWND window, HWND other);

// The colour on the screen at a point, of whichever window shows there.
COLORREF ScreenPixel(POINT screen);
