// The host's two frame hooks: keyboard pre-translation (Alt+letter, keys while bars track) and
// the frame-message filter.
#include "toolkit/commandbars/CXTPCommandBars.h"

#include "toolkit/commandbars/CXTPMenuBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPCommandBarsRules.h"
#include "toolkit/commandbars/XTPEditFocus.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "platform/fw/CFrameWnd.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPImageManager.h"

namespace {

// The key of a WM_SYSKEYDOWN as the character its mnemonic would show; 0 for dead keys and
// keys without one.
char AltKeyCharacter(WPARAM key)
{
    const UINT mapped = ::MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_CHAR);
    if (mapped & 0x80000000u)
        return 0;
    return static_cast<char>(mapped & 0xFF);
}

}  // namespace

BOOL CXTPCommandBars::IsBarsTracking() const
{
    const CXTPMouseManager::CTrackArray& tracked = XTPMouseManager()->GetTrackArray();
    if (tracked.GetSize() == 0)
        return FALSE;
    for (INT_PTR i = 0; i < tracked.GetSize(); ++i)
        if (!tracked[i])
            return FALSE;
    return TRUE;
}

BOOL CXTPCommandBars::IsSiteForeground() const
{
    return m_site && CFrameWnd::GetTopLevelFrameOf(::GetForegroundWindow()) == m_site;
}

BOOL CXTPCommandBars::OnAltKey(MSG* msg)
{
    XTPAltKeyState state;
    state.menuBarVisible = m_menuBar && m_menuBar->IsVisible();
    state.dragLock = XTPMouseManager()->GetDragLock();
    state.barsTracking = IsBarsTracking();
    state.message = msg->message;
    state.lParam = msg->lParam;
    if (msg->message == WM_SYSKEYDOWN)
        state.character = AltKeyCharacter(msg->wParam);
    state.siteIsForeground = state.character != 0 && IsSiteForeground();
    if (!XTPAltKeyApplies(state))
        return FALSE;
    BOOL ambiguous = FALSE;
    const int found = m_menuBar->FindAccelControl(state.character, ambiguous);
    CXTPControl* control = m_menuBar->GetControl(found);
    const BOOL popup = control && XTPIsPopupControlType(control->GetType());
    switch (XTPChooseAltKeyAction(control ? found : -1, ambiguous, popup)) {
    case XTPAltKeyAction::None:
        return FALSE;
    case XTPAltKeyAction::SelectTracking:
        m_menuBar->SetTrackingMode(kTrackingOn, FALSE, TRUE);
        m_menuBar->SetSelected(found, TRUE);
        break;
    case XTPAltKeyAction::OpenPopup:
        m_menuBar->SetPopuped(found, TRUE);
        break;
    case XTPAltKeyAction::Execute:
        control->OnExecute();
        break;
    }
    return TRUE;
}

BOOL CXTPCommandBars::PreTranslateFrameMessage(MSG* msg)
{
    if (OnAltKey(msg))
        return TRUE;
    if ((msg->message == WM_CONTEXTMENU || msg->message == WM_SYSKEYUP) && IsBarsTracking())
        return TRUE;
    if (msg->message == WM_MOUSEWHEEL && XTPKeyboardManager()->GetHookedCount() > 0) {
        XTPKeyboardManager()->DispatchKeyboardHooks(msg->message, msg->wParam, msg->lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CXTPCommandBars::OnFrameWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                                    LRESULT* result)
{
    switch (message) {
    case WM_IDLEUPDATECMDUI:
        for (int i = 0; i < GetCount(); ++i)
            if (GetAt(i)->GetPosition() == kBarFloating)
                GetAt(i)->OnUpdateCmdUI(TRUE);
        break;
    case WM_SYSCOLORCHANGE:
        CXTPColorManager::Instance()->RefreshColors();
        GetImageManager()->RefreshAll();
        [[fallthrough]];
    case WM_SETTINGCHANGE:
        if (CXTPPaintManager* paint = GetPaintManager())
            paint->RefreshMetrics();
        RecalcFrameLayout();
        if (m_site && m_site->GetSafeHwnd())
            m_site->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        break;
    case WM_CLOSE:
        // The frame cannot close while the customise dialog is open.
        if (GetCustomizeWindow()) {
            if (result)
                *result = 0;
            return TRUE;
        }
        break;
    case WM_COMMAND:
        // Edit commands reach a focused toolbar edit box before the frame.
        if (CWnd* edit = XTPFocusedToolkitEdit(); edit && edit->OnCommand(wParam, lParam)) {
            if (result)
                *result = 1;
            return TRUE;
        }
        break;
    default:
        break;
    }
    // The pointer may rest on a bar as another program comes to the front: its hot item goes as
    // the pointer's leave would take it.
    if (message == WM_ACTIVATEAPP && wParam == 0)
        XTPMouseManager()->EndMouseLeaveWatch();
    if (IsBarsTracking()) {
        if (message == WM_ACTIVATEAPP && wParam == 0)
            XTPMouseManager()->SendTrackLost();
        // The frame is disabled under a modal box or a run (disabling sends WM_CANCELMODE): an
        // open menu closes, or it would stay up, with its bar lit, behind the frame that comes
        // forward again when the box goes.
        if (message == WM_CANCELMODE || (message == WM_ENABLE && wParam == 0))
            XTPMouseManager()->SendTrackLost();
        const BOOL keepTracking = (wParam != 0 && LOWORD(wParam) == 0) ||
                                  (wParam & 0xFFF0) == SC_KEYMENU || IsCustomizeMode();
        if (message == WM_SYSCOMMAND && !keepTracking)
            XTPMouseManager()->SendTrackLost();
    }
    return FALSE;
}
