// The MDI client of a frame that shows its children as tabs in groups; it answers which of the
// tab-group commands apply to the active child.
#pragma once

#include "platform/fw/CWnd.h"
#include "toolkit/docking/TabGroupQueries.h"

#include <vector>

class CXTPTabManager;
class CXTPTabManagerItem;

class CXTPTabClientWnd : public CWnd, public IXTPTabGroupCommands {
    DECLARE_DYNAMIC(CXTPTabClientWnd)

public:
    CXTPTabClientWnd() = default;

    // The frame's active MDI child, or null.
    HWND GetActiveChild() const;

    // The tab groups in display order; the strips belong to whoever shows them.
    int GetGroupCount() const { return (int)m_groups.size(); }
    CXTPTabManager* GetGroup(int index) const;
    // index < 0 or past the end appends.
    void InsertGroup(CXTPTabManager* group, int index = -1);
    void RemoveGroup(CXTPTabManager* group);
    int FindGroupIndex(const CXTPTabManager* group) const;
    // The tab showing window: groups in order, each group's items in order; null when none.
    CXTPTabManagerItem* FindItem(HWND window) const;

    BOOL IsHorizontalGroups() const { return m_horizontalGroups; }
    void SetHorizontalGroups(BOOL horizontal) { m_horizontalGroups = horizontal; }
    BOOL IsGroupingEnabled() const { return m_grouping; }
    void EnableGrouping(BOOL enable) { m_grouping = enable; }

    // Whether the command applies to the active child; its tab through item when one shows it.
    BOOL IsGroupCommandEnabled(UINT id, CXTPTabManagerItem** item) const;
    BOOL IsGroupCommandEnabled(UINT id) const override { return IsGroupCommandEnabled(id, nullptr); }

    // The tab client over the MDI client of a frame window, or null.
    static CXTPTabClientWnd* FromFrame(HWND frame);

protected:
    std::vector<CXTPTabManager*> m_groups;  // not owned
    BOOL m_horizontalGroups = FALSE;
    BOOL m_grouping = TRUE;
};
