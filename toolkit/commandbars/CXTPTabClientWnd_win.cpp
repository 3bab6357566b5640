// The tab client's answers to the tab-group commands.
#include "toolkit/commandbars/CXTPTabClientWnd.h"

// Answers tab-group commands by asking the MDI client for its active child at the time of the call
// and passing it to the group model, which decides.
HWND CXTPTabClientWnd::GetActiveChild() const
{
    return m_hWnd ? (HWND)::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0) : nullptr;
}

BOOL CXTPTabClientWnd::IsGroupCommandEnabled(UINT id) const
{
    return m_groups.IsGroupCommandEnabled(id, (XTPTabGroupModel::Window)GetActiveChild());
}

CXTPTabClientWnd* CXTPTabClientWnd::FromFrame(HWND frame)
{
    if (!frame)
        return nullptr;
    for (HWND child = ::GetWindow(frame, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        ::GetClassNameA(child, name, (int)sizeof(name));
        // The first MDI client ends the search; the cast gives null if another class wraps it.
        if (::lstrcmpiA(name, "MDICLIENT") == 0)
            return dynamic_cast<CXTPTabClientWnd*>(CWnd::FromHandlePermanent(child));
    }
    return nullptr;
}
