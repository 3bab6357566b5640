// The owner side of a modal window, shared by dialogs and property sheets: what its start
// disabled, and where the activation goes at its end.
#pragma once

#include "WinTypes.h"

class ModalOwner {
public:
    // Disables the owner unless a run or another modal window already shuts it out: that one is
    // left so, and its end will not let it in either.
    void Begin(HWND owner);
    // Enables what Begin disabled; the modal window was not made or has ended.
    void Release();
    // As the system's dialog manager ends a dialog: the owner is enabled before the window
    // hides, so that it takes the activation back; hidden first, the window would leave no
    // window active and the program's keys nowhere to go. While another program is in front
    // no window of the program is activated.
    void End(HWND window);

    HWND Owner() const { return m_owner; }

private:
    HWND m_owner = nullptr;
    HWND m_disabled = nullptr;
};
