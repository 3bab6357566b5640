// The tab client's groups and its answers to the tab-group commands.
#include "toolkit/docking/CXTPTabClientWnd.h"

#include "toolkit/docking/CXTPTabManager.h"

#include <algorithm>

// Keeps an ordered list of tab groups and works out whether a tab-group command applies to the
// active MDI child. IsGroupCommandEnabled asks the window for its active child, finds the item
// carrying that handle, and judges the command by that item's group and its place in the list.
// FromFrame goes the other way, from a frame handle to the client object.
IMPLEMENT_DYNAMIC(CXTPTabClientWnd, CWnd)

HWND CXTPTabClientWnd::GetActiveChild() const
{
    return m_hWnd ? (HWND)::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0) : nullptr;
}

CXTPTabManager* CXTPTabClientWnd::GetGroup(int index) const
{
    return index >= 0 && index < GetGroupCount() ? m_groups[(size_t)index] : nullptr;
}

void CXTPTabClientWnd::InsertGroup(CXTPTabManager* group, int index)
{
    // A group is listed at most once, so FindGroupIndex has a single answer for it.
    if (!group || FindGroupIndex(group) >= 0)
        return;
    // With three groups, index 3 is still a valid insert at the end; -1 and 4 both become 3.
    if (index < 0 || index > GetGroupCount())
        index = GetGroupCount();
    m_groups.insert(m_groups.begin() + index, group);
}

void CXTPTabClientWnd::RemoveGroup(CXTPTabManager* group)
{
    // The group is dropped from the list but not deleted; one that isn't listed changes nothing.
    m_groups.erase(std::remove(m_groups.begin(), m_groups.end(), group), m_groups.end());
}

int CXTPTabClientWnd::FindGroupIndex(const CXTPTabManager* group) const
{
    for (int i = 0; i < GetGroupCount(); ++i)
        if (m_groups[(size_t)i] == group)
            return i;
    return -1;
}

CXTPTabManagerItem* CXTPTabClientWnd::FindItem(HWND window) const
{
    // Items start with a null handle, so a null window would match the first item without one;
    // IsGroupCommandEnabled rules that out beforehand.
    for (CXTPTabManager* group : m_groups)
        for (int i = 0; i < group->GetItemCount(); ++i)
            if (CXTPTabManagerItem* item = group->GetItem(i); item->GetHandle() == window)
                return item;
    return nullptr;
}

BOOL CXTPTabClientWnd::IsGroupCommandEnabled(UINT id, CXTPTabManagerItem** itemOut) const
{
    const HWND active = GetActiveChild();
    CXTPTabManagerItem* item = m_grouping && active ? FindItem(active) : nullptr;
    if (!item)
        return FALSE;
    // Filled as soon as the item is found, so a caller can get an item together with a FALSE
    // answer.
    if (itemOut)
        *itemOut = item;
    CXTPTabManager* group = item->GetTabManager();
    return XTPTabGroupCommandApplies(id, FindGroupIndex(group), GetGroupCount(),
                                     group->GetItemCount(), m_horizontalGroups != FALSE);
}

CXTPTabClientWnd* CXTPTabClientWnd::FromFrame(HWND frame)
{
    if (!frame)
        return nullptr;
    for (HWND child = ::GetWindow(frame, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // "MDICLIENT" needs 10 bytes with its terminator; a longer class name is cut to 15
        // characters and still can't compare equal.
        char name[16] = {};
        ::GetClassNameA(child, name, (int)sizeof(name));
        // The first MDI client decides the result: null if no permanent C++ object is attached to
        // it or the object is of another class.
        if (::lstrcmpiA(name, "MDICLIENT") == 0)
            return dynamic_cast<CXTPTabClientWnd*>(CWnd::FromHandlePermanent(child));
    }
    return nullptr;
}
