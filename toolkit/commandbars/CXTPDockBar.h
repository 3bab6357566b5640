// One of the four strips along the frame's client edges that hold docked toolbars in rows.
// The rows live in one array in which a null ends a row; the array starts with a null.
#pragma once

#include "WinTypes.h"
#include "platform/base/CArray.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/fw/CWnd.h"

class CXTPCommandBars;
class CXTPToolBar;

// The framework's alignment and border bits that tell a dock bar's side.
constexpr DWORD XTP_CBRS_BORDER_TOP = 0x0200;
constexpr DWORD XTP_CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD XTP_CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD XTP_CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD XTP_CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD XTP_CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD XTP_CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD XTP_CBRS_GRIPPER = 0x00400000;

// One toolbar of a row during layout.
struct XTP_DOCK_INFO {
    CXTPToolBar* pBar = nullptr;
    CRect rcBar;
    CRect rcPreferred;
    int nIndex = 0;
    int nMinWidth = 0;
    int nTotal = 0;
};

class CXTPDockBar : public CWnd {
    DECLARE_DYNAMIC(CXTPDockBar)

public:
    class CXTPDockInfoArray : public CArray<XTP_DOCK_INFO*, XTP_DOCK_INFO*> {
    public:
        ~CXTPDockInfoArray();
        void RemoveAllInfos();
    };

    explicit CXTPDockBar(CXTPCommandBars* commandBars = nullptr);
    ~CXTPDockBar() override;

    BOOL Create(CWnd* parent, DWORD style, UINT id);
    // 0 top, 1 bottom, 2 left, 3 right.
    int GetPosition() const;
    BOOL IsHorizontal() const { return GetPosition() <= 1; }
    DWORD GetDockStyle() const { return m_dockStyle; }
    CXTPCommandBars* GetCommandBars() const { return m_commandBars; }

    // Puts the bar in at the screen rectangle's centre, or in a new last row without one.
    void DockCommandBar(CXTPToolBar* bar, LPCRECT screenRect = nullptr);
    // Takes the bar out; an emptied row goes with it.
    BOOL RemoveCommandBar(CXTPToolBar* bar, int skip = -1);
    int FindBar(CXTPToolBar* bar, int skip = -1) const;
    // The visible toolbars of the row that holds the index, in their order along the row.
    void GetVisibleRow(int index, CArray<CXTPToolBar*, CXTPToolBar*>& row) const;
    // Lays out every row; the size the dock bar takes.
    CSize CalcDockLayout(int length, DWORD mode, HDWP* deferred = nullptr);

    // The bar array (a null ends a row).
    int GetBarCount() const { return (int)m_bars.GetSize(); }
    CXTPToolBar* GetBarAt(int index) const { return m_bars[index]; }

protected:
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    LRESULT OnRButtonDown(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    int InsertAt(CPoint clientPoint, CXTPToolBar* bar);
    void MakeStretchedRows();
    // The mode a bar of this dock bar is laid out with.
    DWORD BarLayoutMode(CXTPToolBar* bar) const;
    // One row, with overflow rows below it; the summed thickness.
    int LayoutRow(CArray<CXTPToolBar*, CXTPToolBar*>& row, CPoint origin, int length, HDWP* deferred);
    void RequestFrameLayout();

    DWORD m_dockStyle = 0;
    CArray<CXTPToolBar*, CXTPToolBar*> m_bars;
    CXTPCommandBars* m_commandBars = nullptr;  // not owned
};
