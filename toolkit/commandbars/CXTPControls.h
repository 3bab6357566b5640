// The ordered controls of one command bar: creation by type or from menu items, searches,
// keyboard order, copies and comparison, and the row layout.
#pragma once

#include "WinTypes.h"
#include "platform/base/CArray.h"
#include "platform/base/CCmdTarget.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "toolkit/commandbars/XTPCommandBarDefs.h"

class CDC;
class CMenu;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPPropExchange;
struct XTPCommandBarsExchangeContext;
class CXTPControl;

// Sent with UWM_CONTROL_CREATING before a control is made from a menu item or a toolbar
// button; a non-zero answer means the site filled it.
struct XTP_CONTROL_CREATE {
    int nID;
    CXTPControl* pControl;
    int bToolBar;
    int nIndex;
    CMenu* pMenu;
    CXTPCommandBar* pCommandBar;
    CString strCaption;
    int controlType;
    int buttonStyle;
};

// Sent with UWM_TOOLBAR_CREATING before a popup control gets its popup bar.
struct XTP_COMMANDBAR_CREATE {
    CXTPCommandBar* pCommandBar;
    int bPopup;
    int bExpandBar;
    int bToolBar;
    int bTearOffBar;
    const char* lpcstrCaption;
    UINT nID;
};

class CXTPControls : public CCmdTarget {
    DECLARE_DYNCREATE(CXTPControls)

public:
    CXTPControls();
    ~CXTPControls() override;

    void SetParent(CXTPCommandBar* parent);
    CXTPCommandBar* GetParent() const { return m_parent; }
    void SetCommandBars(CXTPCommandBars* commandBars) { m_commandBars = commandBars; }
    CXTPCommandBars* GetCommandBars() const;

    int GetCount() const { return (int)m_items.GetSize(); }
    CXTPControl* GetAt(int index) const;
    CXTPControl* GetFirst() const { return GetAt(0); }
    CXTPControl* GetNextControl(CXTPControl* control) const;

    // Type 1-8 at a position (below 0 or past the end appends); null for other types.
    CXTPControl* Add(XTPControlType type, int id, const CString& parameter = CString(),
                     int before = -1, BOOL temporary = FALSE);
    CXTPControl* AddControl(CXTPControl* control, int id = 0, const CString& parameter = CString(),
                            int before = -1, BOOL temporary = FALSE);
    CXTPControl* AddCopy(CXTPControl* control, int before = -1, BOOL recursive = FALSE);
    // Appends without refreshing the indexes.
    void Append(CXTPControl* control);
    // The control of one menu item, or null (id 65280, a type the site answered wrongly).
    CXTPControl* AddMenuItem(CMenu* menu, int index);

    void Remove(CXTPControl* control);
    void RemoveAt(int index);
    void RemoveAll();

    // Type 0 any, id -1 any.
    CXTPControl* FindControl(int type, int id, BOOL visibleOnly, BOOL recursive) const;
    CXTPControl* FindControl(int id) const { return FindControl(0, id, FALSE, FALSE); }
    // Keyboard order from start by step (+1 or -1); -1 when nothing is reachable.
    int GetNext(int start, int step, BOOL skipNoKeyboard = TRUE, BOOL skipTemporary = FALSE,
                BOOL skipRarelyUsed = TRUE) const;
    CXTPControl* HitTest(CPoint point) const;
    int GetVisibleCount(BOOL strict = TRUE) const;

    // The row layout: the size the bar needs.
    CSize CalcDynamicSize(CDC* dc, int length, DWORD mode, const CRect& borders,
                          int minLength = 0);

    BOOL IsEqual(CXTPControls* other) const;
    // Persistence: the non-temporary controls in "Control" sections by class; an unknown class
    // raises the archive exception (bad class).
    void DoPropExchange(CXTPPropExchange* px);
    void GenerateCommandBarList(DWORD& counter, XTPCommandBarsExchangeContext* context);
    void RestoreCommandBarList(XTPCommandBarsExchangeContext* context);
    CXTPControls* Duplicate(BOOL recursive = FALSE) const;
    void CreateOriginalControls();
    void ClearOriginalControls();
    CXTPControls* GetOriginalControls() const { return m_originalControls; }

    // Keeps each control's index, collection and parent current; the bar lays out again.
    void RefreshIndexes();

protected:
    // The window that UWM_CONTROL_CREATING and UWM_TOOLBAR_CREATING go to, or null.
    HWND GetCreatingSite() const;
    CXTPControl* CreateByMenuType(int type, UINT id, const CString& caption, CMenu* menu,
                                  int index, HWND site);
    int ClampPosition(int before) const;
    void InsertAt(CXTPControl* control, int before);

    CXTPCommandBar* m_parent = nullptr;  // not counted
    CArray<CXTPControl*, CXTPControl*> m_items;  // one reference each
    CXTPCommandBars* m_commandBars = nullptr;  // not counted
    CXTPControls* m_originalControls = nullptr;  // owned
};
