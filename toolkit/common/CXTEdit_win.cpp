// The classic edit: painting through a memory device context, the context menu and its items.
#include "toolkit/common/CXTEdit.h"

#include "platform/fw/CDC.h"
#include "platform/fw/CMenu.h"
#include "platform/base/WorkOnStack.h"
#include "toolkit/common/CXTAuxData.h"
#include "toolkit/common/CXTMemDC.h"
#include "toolkit/common/CXTPResourceManager.h"

namespace {

// Asked before the system's own menu loop; while it is null, XTTrackPopupMenu goes straight to
// TrackPopupMenu.
XTPopupMenuTracker g_popupMenuTracker = nullptr;

}  // namespace

void XTSetPopupMenuTracker(XTPopupMenuTracker tracker)
{
    g_popupMenuTracker = tracker;
}

// Returns the tracker's result when the tracker claims the call, else TrackPopupMenu's, which is
// the picked command instead of a success flag if flags holds TPM_RETURNCMD. toolBarId reaches
// only the tracker.
BOOL XTTrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner, int toolBarId)
{
    if (!menu || !menu->GetSafeHmenu())
        return FALSE;
    int result = 0;
    if (g_popupMenuTracker && g_popupMenuTracker(menu, flags, x, y, owner, toolBarId, &result))
        return result;
    // The system's menu loop: a close or a command waits for the user to leave the menu.
    const ScopedWorkOnStack menuOpen(WorkKind::kMenu);
    return ::TrackPopupMenu(menu->GetSafeHmenu(), flags, x, y, 0,
                            owner ? owner->GetSafeHwnd() : nullptr, nullptr);
}

BOOL CXTEdit::CanPaste()
{
    // The system also offers CF_TEXT for Unicode text, so one format covers both.
    return ::IsClipboardFormatAvailable(CF_TEXT);
}

BOOL CXTEdit::HasSelection()
{
    // Pointers are passed because the return value of EM_GETSEL has only 16 bits for each
    // position. The end is exclusive: a bare caret gives two equal values, while bc selected in
    // abc gives 1 and 3.
    DWORD start = 0, end = 0;
    ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    return start < end;
}

BOOL CXTEdit::Initialize(CWnd* owner)
{
    if (!::IsWindow(m_hWnd) || !owner || !::IsWindow(owner->GetSafeHwnd()))
        return FALSE;
    ::SendMessageA(m_hWnd, WM_SETFONT,
                   reinterpret_cast<WPARAM>(static_cast<HFONT>(CXTAuxData::Instance().m_fontNormal)),
                   TRUE);
    m_owner = owner;
    return TRUE;
}

// 1 enables, 0 grays and -1 means the id is no edit command; OnInitMenuPopup needs the last two
// kept apart.
int CXTEdit::IsCommandEnabled(UINT id)
{
    switch (id) {
    case ID_EDIT_UNDO: return ::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0) ? 1 : 0;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_CLEAR: return HasSelection() ? 1 : 0;
    case ID_EDIT_PASTE: return CanPaste() ? 1 : 0;
    case ID_EDIT_SELECT_ALL: return ::GetWindowTextLengthA(m_hWnd) > 0 ? 1 : 0;
    default: return -1;
    }
}

BOOL CXTEdit::OnEditCommand(UINT id)
{
    switch (id) {
    case ID_EDIT_UNDO: ::SendMessageA(m_hWnd, EM_UNDO, 0, 0); return TRUE;
    case ID_EDIT_CUT: ::SendMessageA(m_hWnd, WM_CUT, 0, 0); return TRUE;
    case ID_EDIT_COPY: ::SendMessageA(m_hWnd, WM_COPY, 0, 0); return TRUE;
    case ID_EDIT_PASTE: ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); return TRUE;
    case ID_EDIT_CLEAR: ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); return TRUE;
    case ID_EDIT_SELECT_ALL:
        ::SendMessageA(m_hWnd, EM_SETSEL, 0, -1);
        ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
        return TRUE;
    default: return FALSE;
    }
}

void CXTEdit::OnContextMenu(POINT pt)
{
    // A menu asked for by keyboard arrives as (-1, -1). With the client corner at screen (300,
    // 200) it opens at (305, 205).
    if (pt.x == -1 && pt.y == -1) {
        pt = POINT{0, 0};
        ::ClientToScreen(m_hWnd, &pt);
        pt.x += 5;
        pt.y += 5;
    }
    CMenu menu;
    if (!CXTPResourceManager::Instance()->LoadMenu(&menu, XT_IDM_POPUP))
        return;
    CMenu popup;
    popup.Attach(::GetSubMenu(menu, 1));
    // The edit owns the menu, so WM_INITMENUPOPUP and WM_COMMAND come back to WindowProc, which
    // sets the item states and runs the chosen command.
    XTTrackPopupMenu(&popup, TPM_RIGHTBUTTON, pt.x, pt.y, this, XT_IDR_TBAR_HEXEDIT);
    popup.Detach();  // destroyed with its menu
}

void CXTEdit::OnInitMenuPopup(HMENU popup)
{
    const int count = ::GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        UINT id = ::GetMenuItemID(popup, i);
        bool automatic = true;
        if (id == static_cast<UINT>(-1)) {
            // An item opening a submenu: its first item, without automatic disabling.
            HMENU sub = ::GetSubMenu(popup, i);
            id = sub ? ::GetMenuItemID(sub, 0) : 0;
            automatic = false;
            if (id == 0 || id == static_cast<UINT>(-1))
                continue;
            const int state = IsCommandEnabled(id);
            if (state >= 0)
                ::EnableMenuItem(sub, 0, MF_BYPOSITION | (state ? MF_ENABLED : MF_GRAYED));
            continue;
        }
        if (id == 0)
            continue;
        // An id that IsCommandEnabled does not know is grayed below 0xF000 and keeps its state
        // from there up.
        const int state = IsCommandEnabled(id);
        if (state >= 0)
            ::EnableMenuItem(popup, i, MF_BYPOSITION | (state ? MF_ENABLED : MF_GRAYED));
        else if (automatic && id < 0xF000)
            ::EnableMenuItem(popup, i, MF_BYPOSITION | MF_GRAYED);
    }
}

LRESULT CXTEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CONTEXTMENU:
        // The casts keep the sign: 0xFFFF must become -1, not 65535, for the keyboard case to be
        // recognised and for monitors left of or above the primary one.
        OnContextMenu(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_INITMENUPOPUP: {
        // The base class goes first so that the states set by OnInitMenuPopup are the final ones.
        // A nonzero high word marks the window menu, which is left alone.
        const LRESULT result = CEdit::WindowProc(msg, wParam, lParam);
        if (!HIWORD(lParam))
            OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return result;
    }
    case WM_COMMAND:
        // A zero lParam means a menu or accelerator, not a notification from a control.
        if (lParam == 0 && OnEditCommand(LOWORD(wParam)))
            return 0;
        break;
    // Claims the erase as done; WM_PAINT fills the background off screen, which avoids flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
        if (wParam)
            break;
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(m_hWnd, &ps);
        CRect client;
        ::GetClientRect(m_hWnd, &client);
        {
            const COLORREF back =
                ::GetSysColor(::IsWindowEnabled(m_hWnd) ? COLOR_WINDOW : COLOR_BTNFACE);
            // The base class draws into this surface through wParam. The surface must go out of
            // scope before EndPaint, because its destructor copies the pixels to hdc.
            CXTMemDC mem(CDC::FromHandle(hdc), client, back);
            CEdit::WindowProc(WM_PAINT, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0);
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    default: break;
    }
    return CEdit::WindowProc(msg, wParam, lParam);
}
