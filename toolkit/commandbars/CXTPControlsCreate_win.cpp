// Making controls by type and from menu items, with the site's say through
// UWM_CONTROL_CREATING and UWM_TOOLBAR_CREATING.
#include "toolkit/commandbars/CXTPControls.h"

#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/controls/CXTPControlButton.h"
#include "toolkit/commandbars/controls/CXTPControlComboBox.h"
#include "toolkit/commandbars/controls/CXTPControlCustom.h"
#include "toolkit/commandbars/controls/CXTPControlEdit.h"
#include "toolkit/commandbars/controls/CXTPControlLabel.h"
#include "toolkit/commandbars/controls/CXTPControlOleItems.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"
#include "toolkit/commandbars/controls/CXTPControlRecentFileList.h"
#include "toolkit/commandbars/controls/CXTPControlToolbars.h"
#include "toolkit/commandbars/controls/CXTPControlWindowList.h"
#include "toolkit/commandbars/controls/CXTPControlWorkspaceActions.h"
#include "platform/fw/CMenu.h"
#include "toolkit/common/CXTPResourceManager.h"

namespace {

constexpr const char* kOleVerbsCaption = "<<OLE VERBS GO HERE>>";

// The recent-file ids swap roles by source. From a menu, kIdFirstRecentFile becomes the list and
// kIdRecentFileList a plain button; for a direct Add it is the other way round.
CXTPControl* MakeButtonById(UINT id, BOOL fromMenu, const CString& caption)
{
    switch (id) {
    case kIdWindowList:
        return new CXTPControlWindowList;
    case kIdWorkspaceActions:
        return new CXTPControlWorkspaceActions;
    case kIdToolbarList:
        return new CXTPControlToolbars;
    case kIdRecentFileList:
        // The cast gives both branches of the conditional a common pointer type.
        return fromMenu ? (CXTPControl*)new CXTPControlButton : new CXTPControlRecentFileList;
    case kIdFirstRecentFile:
        return fromMenu ? (CXTPControl*)new CXTPControlRecentFileList : new CXTPControlButton;
    case kIdFirstOleVerb:
        // The id alone is not enough: only an item that also carries the exact placeholder text
        // becomes the OLE item list.
        if (fromMenu && caption == kOleVerbsCaption)
            return new CXTPControlOleItems;
        return new CXTPControlButton;
    default:
        return new CXTPControlButton;
    }
}

// The site's popup bar for a popup control, or a new one; the caller owns one reference.
CXTPCommandBar* RequestPopupBar(HWND site, CString& title, UINT id, CXTPCommandBars* host)
{
    if (site) {
        XTP_COMMANDBAR_CREATE request{};
        request.bPopup = 1;
        request.lpcstrCaption = title;
        request.nID = id;
        // A non-zero answer can change the title even when it supplies no bar. A supplied bar must
        // come with a reference, since the callers release it just as they release a new one; an
        // object of another kind is ignored.
        if (::SendMessageA(site, UWM_TOOLBAR_CREATING, 0, (LPARAM)&request)) {
            if (request.lpcstrCaption)
                title = request.lpcstrCaption;
            if (request.pCommandBar && request.pCommandBar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
                return request.pCommandBar;
        }
    }
    return CXTPPopupBar::CreatePopupBar(host);
}

// Loads the first submenu of menu resource id into bar; the caption of its first item.
CString LoadResourceSubmenu(CXTPCommandBar* bar, UINT id)
{
    CMenu menu;
    if (!CXTPResourceManager::Instance()->LoadMenu(&menu, id))
        return CString();
    // Position 0 is read from the resource's top level, so this is the heading of the submenu, not
    // its first command.
    const CString caption = menu.GetMenuString(0, MF_BYPOSITION);
    CMenu sub;
    if (sub.Attach(menu.GetSubMenu(0))) {
        bar->LoadMenu(&sub, TRUE);
        // The submenu handle belongs to menu, which destroys it. Without the detach, the
        // destructor of sub would destroy it too.
        sub.Detach();
    }
    return caption;
}

}  // namespace

HWND CXTPControls::GetCreatingSite() const
{
    // Collections kept outside a bar would ask the host's frame; they have no host here.
    if (m_commandBars || !m_parent)
        return nullptr;
    // The owner window takes precedence over the site. A null result makes the callers skip the
    // message and use their defaults.
    CWnd* site = m_parent->GetOwnerWindow() ? m_parent->GetOwnerWindow() : m_parent->GetSite();
    return site ? site->GetSafeHwnd() : nullptr;
}

// Creates the control for a type, then sets type, parameter and temporary flag in one place and
// inserts it. An unknown type returns null before anything is inserted.
CXTPControl* CXTPControls::Add(XTPControlType type, int id, const CString& parameter, int before,
                               BOOL temporary)
{
    CXTPControl* control = nullptr;
    switch (type) {
    case kControlButton:
        control = MakeButtonById((UINT)id, FALSE, CString());
        control->SetID(id);
        break;
    case kControlLabel:
        control = new CXTPControlLabel;
        control->SetID(id);
        break;
    case kControlEdit:
        control = new CXTPControlEdit;
        control->SetID(id);
        break;
    case kControlComboBox:
        control = new CXTPControlComboBox;
        control->SetID(id);
        break;
    case kControlCustom:
        // Keeps the button's type.
        return AddControl(new CXTPControlCustom, id, parameter, before, temporary);
    case kControlPopup:
    case kControlButtonPopup:
    case kControlSplitButtonPopup: {
        auto* popup = new CXTPControlPopup;
        CString caption;
        CXTPCommandBar* bar = nullptr;
        // A positive id names a menu resource. Its heading is read first so that the site sees it
        // in the request and can replace it; this is why the caption returned by
        // LoadResourceSubmenu is not used.
        if (id > 0) {
            CMenu probe;
            if (CXTPResourceManager::Instance()->LoadMenu(&probe, (UINT)id))
                caption = probe.GetMenuString(0, MF_BYPOSITION);
            bar = RequestPopupBar(GetCreatingSite(), caption, (UINT)id, GetCommandBars());
            LoadResourceSubmenu(bar, (UINT)id);
            popup->SetCaption(caption);
        } else {
            bar = CXTPPopupBar::CreatePopupBar(GetCommandBars());
        }
        popup->SetCommandBar(bar);
        // Gives up the reference that came with the bar, now that the control has it.
        if (bar)
            bar->InternalRelease();
        // For a plain popup the id only names the menu resource, so the control gets no command
        // id.
        if (type != kControlPopup)
            popup->SetID(id);
        control = popup;
        break;
    }
    default:
        return nullptr;
    }
    // The three popup types share one class and several buttons are chosen by id, so the requested
    // type is written over whatever the constructor set.
    control->m_type = type;
    control->m_parameter = parameter;
    control->m_temporary = temporary;
    InsertAt(control, before);
    return control;
}

CXTPControl* CXTPControls::CreateByMenuType(int type, UINT id, const CString& caption,
                                            CMenu* menu, int index, HWND site)
{
    if (type == kControlButton)
        return MakeButtonById(id, TRUE, caption);
    // The range test relies on the popup types being consecutive, from kControlPopup to
    // kControlSplitButtonPopup.
    if (type < kControlPopup || type > kControlSplitButtonPopup)
        return nullptr;
    auto* popup = new CXTPControlPopup;
    // The bar's title loses the mnemonic marks; the control's own caption is set later by
    // AddMenuItem and keeps them.
    CString title = CXTPPaintManager::StripMnemonics(caption);
    CXTPCommandBar* bar = RequestPopupBar(site, title, id, GetCommandBars());
    if (bar) {
        bar->SetTitle(title);
        CMenu sub;
        // The item's own submenu comes first. If the site turned a plain item with id 120 into a
        // popup, there is none, and the first submenu of menu resource 120 is loaded instead.
        if (sub.Attach(menu->GetSubMenu(index))) {
            bar->LoadMenu(&sub, FALSE);
            sub.Detach();
        } else if (id != 0) {
            LoadResourceSubmenu(bar, id);
        }
    }
    popup->SetCommandBar(bar);
    if (bar)
        bar->InternalRelease();
    return popup;
}

// Reads the item, lets the site change or supply the control, creates one if it did not, and
// appends it. A null result leaves the collection unchanged.
CXTPControl* CXTPControls::AddMenuItem(CMenu* menu, int index)
{
    if (!menu)
        return nullptr;
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_SUBMENU;
    if (!menu->GetMenuItemInfo((UINT)index, &info, TRUE))
        return nullptr;
    // An item with a submenu carries the submenu's handle in its id field: it has no command.
    UINT id = info.hSubMenu ? 0 : info.wID;
    if (id == kIdSkippedMenuItem)
        return nullptr;
    // Both sides are positions, and disabled defaults count as well. A menu without a default
    // answers -1, which matches no index.
    const BOOL isDefault = menu->GetDefaultItem(GMDI_USEDISABLED, TRUE) == (UINT)index;
    CString caption = menu->GetMenuString((UINT)index, MF_BYPOSITION);
    const HWND site = GetCreatingSite();

    int type = info.hSubMenu ? kControlPopup : kControlButton;
    int style = 0;
    CXTPControl* control = nullptr;
    if (site) {
        XTP_CONTROL_CREATE request{};
        request.nID = (int)id;
        request.nIndex = index;
        request.pMenu = menu;
        request.pCommandBar = m_parent;
        request.strCaption = caption;
        request.controlType = type;
        // The edited fields count only with a non-zero answer; after zero, changes the site made
        // to the request are ignored.
        if (::SendMessageA(site, UWM_CONTROL_CREATING, 0, (LPARAM)&request)) {
            control = request.pControl;
            type = request.controlType;
            caption = request.strCaption;
            id = (UINT)request.nID;
            style = request.buttonStyle;
        }
    }
    // A control supplied by the site keeps its own type and style; it still receives the id,
    // caption and default mark below.
    if (!control) {
        control = CreateByMenuType(type, id, caption, menu, index, site);
        // Reached when the site answered with a type that is neither a button nor a popup.
        if (!control)
            return nullptr;
        control->m_type = (XTPControlType)type;
        control->m_style = (XTPButtonStyle)style;
        if (m_parent)
            m_parent->DelayLayout();
    }
    control->SetID((int)id);
    control->SetCaption(caption);
    control->SetDefaultItem(isDefault);
    Append(control);
    // Append leaves the indexes stale, so they are refreshed before the control is handed out.
    RefreshIndexes();
    return control;
}
