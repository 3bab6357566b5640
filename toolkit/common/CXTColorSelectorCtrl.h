// The classic colour picker window: default button, standard colours, recent colours and the
// "More Colors..." button; every pick ends in one message to the listeners.
#pragma once

#include "WinTypes.h"
#include "platform/base/CList.h"
#include "platform/fw/CWnd.h"
#include "toolkit/common/CXTThemeManager.h"
#include "toolkit/common/XTColorSelectorRules.h"

#include <vector>

class CDC;

class CXTColorSelectorCtrlTheme : public CXTThemeManagerStyle {
public:
    explicit CXTColorSelectorCtrlTheme(int number) : m_number(number) {}
    int m_number;
};

class CXTColorSelectorCtrlThemeFactory : public CXTThemeManagerStyleFactory {
    DECLARE_DYNCREATE(CXTColorSelectorCtrlThemeFactory)

public:
    CXTThemeManagerStyle* CreateTheme(int number) override
    {
        return new CXTColorSelectorCtrlTheme(number);
    }
};

class CXTColorSelectorCtrl : public CWnd, public CXTThemeManagerStyleHost {
public:
    struct COLOR_CELL {
        UINT tipId = 0;
        int index = 0;
        BOOL checked = FALSE;
        RECT rect{};
        DWORD style = 0;
        char caption[256] = {};
        COLORREF colour = 0;
    };

    CXTColorSelectorCtrl();
    ~CXTColorSelectorCtrl() override;

    virtual BOOL Create(const RECT& rect, CWnd* owner, DWORD style, COLORREF current,
                        COLORREF defaultColour);
    virtual void EndSelection(int index);
    virtual void NotifySelection(int index, LPARAM callerValue);
    // Runs the colour dialog for "More Colors..."; TRUE with the chosen colour on OK.
    virtual BOOL RunColorDialog(COLORREF current, COLORREF& chosen);

    void AddListener(HWND window) { m_listeners.push_back(window); }
    COLOR_CELL* FindCell(int index) const;
    void SetHotCell(COLOR_CELL* cell);
    BOOL IsKnownColor(COLORREF colour) const;
    BOOL IsColorDialogOpen() const;
    BOOL PreTranslateMessage(MSG* msg) override;

    int GetHotIndex() const { return m_hot; }
    int GetPressedIndex() const { return m_pressed; }
    int GetLastIndex() const { return m_last; }
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    HWND GetToolTip() const { return m_toolTip; }
    // The flat look for any theme number but 0.
    BOOL IsFlat();

    // The process-wide recent colours (a row of the toolkit's globals).
    static std::vector<COLORREF>& RecentColors();

    int m_rows = 0;
    int m_columns = kXTColorColumns;
    int m_last = 0;
    int m_hot = -1;
    int m_pressed = -1;
    CWnd* m_owner = nullptr;
    SIZE m_cellSize{kXTColorCell, kXTColorCell};
    CRect m_windowRect;
    CRect m_margins;  // left, top, right, bottom
    DWORD m_style = 0;
    POINT m_lastMouse{-1, -1};
    COLORREF m_current = kXTColorUnset;
    COLORREF m_default = kXTColorUnset;
    HWND m_toolTip = nullptr;
    std::vector<HWND> m_listeners;
    std::vector<COLOR_CELL*> m_cells;
    CWnd* m_dialog = nullptr;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void BuildCells();
    void Paint(CDC& dc);
    void DrawCell(CDC& dc, const COLOR_CELL& cell);
    void OnKeyDown(UINT key);
    // The caller value the pick messages carry (the popup's caller data).
    virtual LPARAM CallerValue() const { return 0; }
};
