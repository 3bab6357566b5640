// The toolkit's edit field: flicker-free painting, the toolkit's font and a context menu of the
// standard edit commands enabled from the field's state.
#pragma once

#include "WinTypes.h"
#include "platform/fw/CEdit.h"

class CMenu;

// The framework's edit command IDs.
constexpr UINT ID_EDIT_CLEAR = 57632;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_SELECT_ALL = 57642;
constexpr UINT ID_EDIT_UNDO = 57643;

// Resources of the context menu: the menu (its second submenu) and the icons' toolbar.
constexpr UINT XT_IDM_POPUP = 9014;
constexpr UINT XT_IDR_TBAR_HEXEDIT = 9017;

// Shows a popup menu at a screen point and returns the result. Without the command bars' paint
// manager this is the system's menu.
BOOL XTTrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner, int toolBarId);

// Shows a menu as a popup bar with the icons of a toolbar resource, storing the result; FALSE,
// with nothing shown, when there is no paint manager to draw it. The command bars install theirs
// as the process starts.
using XTPopupMenuTracker = BOOL (*)(CMenu* menu, UINT flags, int x, int y, CWnd* owner,
                                    int toolBarId, int* result);
void XTSetPopupMenuTracker(XTPopupMenuTracker tracker);

class CXTEdit : public CEdit {
public:
    CXTEdit() = default;
    virtual BOOL CanPaste();
    virtual BOOL HasSelection();
    virtual BOOL Initialize(CWnd* owner);

    // The edit command's state: -1 when the ID is not one of the edit's commands.
    int IsCommandEnabled(UINT id);

    CWnd* m_owner = nullptr;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnContextMenu(POINT pt);
    void OnInitMenuPopup(HMENU popup);
    BOOL OnEditCommand(UINT id);
};
