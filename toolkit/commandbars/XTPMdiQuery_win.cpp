/*
 * Answers questions about an MDI frame by asking the windows themselves. The client is found by
 * its window class, the active child by a message to that client, and a child's menu id lives in a
 * window property, so nothing is cached here.
 */
#include "toolkit/commandbars/XTPMdiQuery.h"

HWND XTPFindMdiClient(HWND site)
{
    if (!site || !::IsWindow(site))
        return nullptr;
    return ::FindWindowExA(site, nullptr, "MDICLIENT", nullptr);
}

HWND XTPGetActiveMdiChild(HWND mdiClient, BOOL* maximized)
{
    BOOL zoomed = FALSE;
    HWND child = mdiClient ? reinterpret_cast<HWND>(::SendMessageA(
                                 mdiClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&zoomed)))
                           : nullptr;
    if (maximized)
        *maximized = child ? zoomed : FALSE;
    return child;
}

namespace {

constexpr const char* kMdiMenuIdProperty = "XTPMdiMenuId";

}  // namespace

void XTPSetMdiChildMenuId(HWND child, UINT menuId)
{
    // An id of 0 removes the property, so it reads back as 0, just like a child that was never
    // given one.
    if (menuId)
        ::SetPropA(child, kMdiMenuIdProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(menuId)));
    else
        ::RemovePropA(child, kMdiMenuIdProperty);
}

UINT XTPGetMdiChildMenuId(HWND child)
{
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(::GetPropA(child, kMdiMenuIdProperty)));
}
