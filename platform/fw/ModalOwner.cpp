#include "platform/fw/ModalOwner.h"

#include "platform/fw/CWnd.h"
#include "platform/fw/Foreground.h"
#include "platform/fw/ShutOut.h"
#include "platform/base/WorkOnStack.h"

void ModalOwner::Begin(HWND owner)
{
    m_owner = owner;
    m_disabled = owner && !IsShutOut(owner) ? owner : nullptr;
    if (m_disabled)
        ::EnableWindow(m_disabled, FALSE);
}

void ModalOwner::Release()
{
    LetIn(m_disabled);
    m_disabled = nullptr;
}

void ModalOwner::End(HWND window)
{
    // The owner is enabled again before the box hides, and the looks below run sent messages:
    // a close sent then waits until the modal loop has returned.
    const ScopedShortLook work;
    Release();
    if (!::IsWindow(window))
        return;
    const HWND owner = ::GetWindow(window, GW_OWNER);
    // Decided before the window hides: its own focus leaving would read as another program's.
    const bool inFront = IsForegroundProcess();
    const bool active = ::GetActiveWindow() == window;
    StopWaiting(window);
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // Another program in front keeps it: the owner is activated when the user comes back.
    if (!active || !inFront || !owner)
        return;
    if (IsShutOut(owner)) {
        ComeBackTo(owner);  // the box still over the owner takes the keys
        return;
    }
    ::SetActiveWindow(owner);
    if (::GetActiveWindow() == owner)
        RaiseFloatingWindowsWithTheActivated(owner);
}
