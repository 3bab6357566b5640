// The customisation drag of a control: a modal loop that moves the control over the bars that
// accept drops, shows a marker on the bar under the cursor and drops, copies or deletes it.
#pragma once

#include "WinTypes.h"
#include "platform/base/CArray.h"
#include "platform/base/CPoint.h"

class CWnd;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPControl;

// A customisation window that offers a context popup for the host's drag control; the bars
// show it on a right click in customise mode.
class IXTPCustomizeContextMenu {
public:
    virtual ~IXTPCustomizeContextMenu() = default;
    // The popup bar to show, or none; it stays the window's.
    virtual CXTPCommandBar* GetControlContextPopup() = 0;
};

class CXTPCustomizeDragSource {
public:
    explicit CXTPCustomizeDragSource(CXTPCommandBars* commandBars);
    ~CXTPCustomizeDragSource();
    CXTPCustomizeDragSource(const CXTPCustomizeDragSource&) = delete;
    CXTPCustomizeDragSource& operator=(const CXTPCustomizeDragSource&) = delete;

    void AddTarget(CXTPCommandBar* bar);
    // Removes every registration of the bar.
    void RemoveTarget(CXTPCommandBar* bar);
    int GetTargetCount() const { return (int)m_targets.GetSize(); }
    BOOL IsTarget(const CXTPCommandBar* bar) const
    {
        for (int i = 0; i < GetTargetCount(); ++i)
            if (m_targets[i] == bar)
                return TRUE;
        return FALSE;
    }
    // 0 dropped outside every bar, 1 copied, 2 moved, 5 cancelled.
    DWORD DoDragDrop(CXTPControl* control, BOOL copyOnly = FALSE);
    CWnd* GetCustomizeWindow() const { return m_customizeWnd; }
    void SetCustomizeWindow(CWnd* window) { m_customizeWnd = window; }
    CXTPCommandBars* GetCommandBars() const { return m_commandBars; }
    // The bar under the cursor that accepted the drag, or none.
    CXTPCommandBar* GetTarget() const { return m_target; }

private:
    DWORD RunLoop();
    void UpdateTarget(CPoint screen);
    void UpdateCursor() const;
    void LeaveTarget();
    CWnd* CaptureOwner() const;

    CArray<CXTPCommandBar*, CXTPCommandBar*> m_targets;
    CXTPControl* m_control = nullptr;
    BOOL m_move = FALSE;
    BOOL m_copyOnly = FALSE;
    CXTPCommandBar* m_target = nullptr;
    CWnd* m_customizeWnd = nullptr;
    HWND m_captureWnd = nullptr;
    CPoint m_startPoint;
    CXTPCommandBars* m_commandBars = nullptr;
    HCURSOR m_cursorDelete = nullptr;
    HCURSOR m_cursorMove = nullptr;
    HCURSOR m_cursorCopy = nullptr;
};
