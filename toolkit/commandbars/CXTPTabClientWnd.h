// The MDI client of a frame that shows its children as tabs in groups; it answers which of the
// tab-group commands apply to the active child.
#pragma once

#include "toolkit/commandbars/TabGroupQueries.h"
#include "platform/fw/CWnd.h"

class CXTPTabClientWnd : public CWnd {
public:
    CXTPTabClientWnd() = default;

    // The frame's active MDI child, or null.
    HWND GetActiveChild() const;
    int GetGroupCount() const { return m_groups.GetGroupCount(); }
    XTPTabGroupModel& GetGroups() { return m_groups; }
    BOOL IsGroupCommandEnabled(UINT id) const;

    // The tab client over the MDI client of a frame window, or null.
    static CXTPTabClientWnd* FromFrame(HWND frame);

protected:
    XTPTabGroupModel m_groups;
};
