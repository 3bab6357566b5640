// The frame's status bar drawn by the command bars' paint manager, with the system's status
// font, a minimum height of 20 pixels and child windows placed in panes.
#pragma once

#include "platform/base/CArray.h"
#include "platform/fw/CGdiObject.h"
#include "platform/fw/CStatusBar.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"

class CXTPCommandBars;

// A child window placed in a pane.
struct XTP_STATUSPANE_CTRL {
    CWnd* pWnd = nullptr;
    UINT nID = 0;
    BOOL bAutoDestroy = FALSE;
};

class CXTPStatusBar : public CStatusBar, public IXTPStatusBarPanes {
    DECLARE_DYNAMIC(CXTPStatusBar)

public:
    static constexpr int kMinHeight = 20;

    CXTPStatusBar();
    ~CXTPStatusBar() override;

    BOOL SetIndicators(const UINT* ids, int count) override;
    void SetCommandBars(CXTPCommandBars* commandBars) { m_commandBars = commandBars; }
    CXTPCommandBars* GetCommandBars() const { return m_commandBars; }
    BOOL IsThemed() const { return m_themed; }
    void SetThemed(BOOL themed);
    // None when not themed; else the host's paint manager, or the global one.
    CXTPPaintManager* GetPaintManager() const;
    CFont* GetStatusFont() { return &m_font; }

    // Places a window in the pane of the id (the bar deletes it at the end when asked).
    BOOL AddControl(CWnd* window, UINT paneId, BOOL autoDestroy = TRUE);
    int GetControlCount() const { return (int)m_controls.GetSize(); }
    // Moves the pane windows onto their panes.
    void PositionControls();

    // What the painter reads.
    int GetPaneCount() const override { return GetCount(); }
    BOOL GetPaneForPaint(int index, XTPStatusPaneInfo& pane) const override;
    // TRUE when the size grip is drawn: a sizable, not maximised parent and the grip style.
    BOOL HasGripper() const;

protected:
    LRESULT OnPaintStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnSizeStatus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CArray<XTP_STATUSPANE_CTRL*, XTP_STATUSPANE_CTRL*> m_controls;  // owned records
    CXTPCommandBars* m_commandBars = nullptr;
    CFont m_font;
    BOOL m_themed = TRUE;
};
