// The frame's status bar: a row of panes (id, style, width, text) over the system's status
// window, placed along the frame's bottom edge.
#pragma once

#include "platform/base/CArray.h"
#include "platform/base/CString.h"
#include "platform/fw/CControlBar.h"

// Pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_OWNERDRAW = 0x1000;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

// Indicator ids: 0 is a separator pane; the lock keys show their string when the key is on.
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;
// The status bar's child id and its bar styles.
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr DWORD CBRS_STATUS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_STATUS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_STATUS_BOTTOM = CBRS_STATUS_ALIGN_BOTTOM | CBRS_STATUS_BORDER_TOP;

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar() = default;
    ~CStatusBar() override;

    // A child status window of the parent; the size grip follows the parent's thick frame.
    virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_STATUS_BOTTOM,
                        UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id; the text of a non-zero id is its string resource. FALSE when a pane
    // cannot be made.
    virtual BOOL SetIndicators(const UINT* ids, int count);

    int GetCount() const { return (int)m_panes.GetSize(); }
    // The pane index of an id, or -1.
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    CString GetPaneText(int index) const;
    BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    // Enables the panes through the command routing of the target (the lock-key panes
    // show their text only while their key is on).
    virtual void OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler);

    // Delayed showing and hiding that the idle update applies.
    void DelayShow(BOOL show);
    int GetMinHeight() const { return m_minHeight; }
    BOOL IsDelayedShow() const { return m_delayShow; }
    BOOL IsDelayedHide() const { return m_delayHide; }

protected:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        CString text;
    };
    // Hands the panes' edges and texts to the status window.
    void UpdateAllPanes(BOOL updateRects, BOOL updateText);
    void ApplyDelayedShow();
    LRESULT OnSizeParentBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUIBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnSizeBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMinHeightBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaintBar(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CArray<Pane, const Pane&> m_panes;
    BOOL m_delayShow = FALSE;
    BOOL m_delayHide = FALSE;
    int m_minHeight = 0;  // SB_SETMINHEIGHT
};
