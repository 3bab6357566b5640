// The main frame's bars: the command bars with the send-to entries in their menu, and the
// status bar.
#include "frame/CMainFrame.h"

#include "app/SendToList.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPMenuBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "platform/fw/CMenu.h"

#include <iterator>

namespace {

SendToList* FrameSendToList()
{
    if (SendToList* list = GetDocWindows().sendTo)
        return list;
    if (auto* app = dynamic_cast<CZELIMApp*>(AfxGetApp()))
        return &app->SendTo;
    return nullptr;
}

}  // namespace

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (HoldCloseMadeBeforeShutOut(*msg))
        return TRUE;
    // A key the template's accelerators leave goes to the bars: Alt+letter opens the menu bar's
    // menu, and the wheel scrolls an open combo list.
    return CXTPFrameWnd::PreTranslateMessage(msg);
}

LRESULT CMainFrame::OnInitCommandsPopup(WPARAM, LPARAM lParam)
{
    const auto* request = reinterpret_cast<const XTP_CONTROL_CREATE*>(lParam);
    if (!request || request->bToolBar || !request->pMenu ||
        !dynamic_cast<CXTPMenuBar*>(request->pCommandBar) || request->strCaption != "&Edit")
        return 0;
    HMENU sub = ::GetSubMenu(request->pMenu->GetSafeHmenu(), request->nIndex);
    SendToList* list = FrameSendToList();
    if (!sub || !list || list->Filled)
        return 0;
    // Before the bar turns the sub-menu into controls, so the entries become controls too.
    list->LoadOrSave(1);
    list->FillMenu(sub);
    return 0;
}

HMENU CMainFrame::ReloadMenuBar(UINT menuId)
{
    CXTPMenuBar* bar = m_pCommandBars ? m_pCommandBars->GetMenuBar() : nullptr;
    if (!bar || !bar->LoadMenuBar(menuId))
        return nullptr;
    return bar->GetFrameMenu();
}

BOOL CMainFrame::CreateStatusBar()
{
    static const UINT kIndicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_INDICATOR_CAPS,
                                       ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!StatusBar.Create(this, kStatusBarStyle, kStatusBarId) ||
        !StatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return FALSE;
    StatusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 500);
    StatusBar.SetPaneInfo(1, ID_SEPARATOR, SBPS_NORMAL, 200);
    return TRUE;
}

BOOL CMainFrame::CreateCommandBars()
{
    if (!InitCommandBars())
        return FALSE;
    if (!m_pCommandBars->SetMenu("Menu Bar", kMainMenuResource))
        return FALSE;
    CXTPToolBar* toolBar = m_pCommandBars->Add("Standard", kBarTop);
    return toolBar && toolBar->LoadToolBar(kMainToolBarResource);
}
