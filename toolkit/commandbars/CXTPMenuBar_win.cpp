// The menu bar: loading from a menu resource, the frame's menu keys and the reset.
#include "toolkit/commandbars/CXTPMenuBar.h"

#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPMdiQuery.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "platform/base/EngineServices.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CMenu.h"
#include "toolkit/common/CXTPImageManager.h"
#include "toolkit/common/CXTPResourceManager.h"

// Fills the menu bar from a menu resource, takes the frame's own menu off its window and then acts
// on the messages of the frame, the MDI client and the hooked child. LoadMenuBar must have run
// with a site window first: it sets the hooks that feed OnHookMessage and finds out whether there
// is an MDI client. From there keys start tracking, a menu switch swaps the controls, and child
// changes come back through OnTimer as a posted refresh. The bar owns the detached frame menu and
// holds a reference on each control set kept per MDI menu.
IMPLEMENT_RUNTIMECLASS(CXTPMenuBar, CXTPToolBar, VERSIONABLE_SCHEMA | 8,
                       &CXTPMenuBar::CreateObject)
CObject* CXTPMenuBar::CreateObject()
{
    return new CXTPMenuBar;
}

BEGIN_MESSAGE_MAP(CXTPMenuBar, CXTPToolBar)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr UINT kMenuBarMapHashSize = 17;
constexpr UINT kResetQuestion = 9349;
constexpr UINT kResetQuestionType = MB_OKCANCEL | MB_ICONWARNING;
// The system commands whose icons bitmap 9407 holds, in its order.
constexpr UINT kSysCommandIconIds[4] = {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};

}  // namespace

CXTPMenuBar::CXTPMenuBar()
{
    m_barType = kBarTypeMenuBar;
    // The table size has to be set while the map is still empty.
    m_mdiMenus.InitHashTable(kMenuBarMapHashSize);
}

CXTPMenuBar::~CXTPMenuBar()
{
    // The hooks go first, so that no hooked message reaches a bar whose menus are already
    // released.
    XTPHookManager()->RemoveAll(this);
    for (POSITION pos = m_mdiMenus.GetStartPosition(); pos;) {
        UINT id = 0;
        CXTPControls* controls = nullptr;
        m_mdiMenus.GetNextAssoc(pos, id, controls);
        // Gives back the map's reference. The entries keep stale pointers until RemoveAll below,
        // so nothing may look a set up in between.
        controls->InternalRelease();
    }
    m_mdiMenus.RemoveAll();
    // IsMenu guards against a handle that was destroyed elsewhere in the meantime.
    if (m_frameMenu && ::IsMenu(m_frameMenu))
        ::DestroyMenu(m_frameMenu);
    m_frameMenu = nullptr;
}

// Looks the client up on each call instead of keeping its handle. The result is null until
// LoadMenuBar has found a client under the site.
HWND CXTPMenuBar::GetMDIClient() const
{
    CWnd* site = GetSite();
    return m_mdiFrame && site ? XTPFindMdiClient(site->GetSafeHwnd()) : nullptr;
}

BOOL CXTPMenuBar::RebuildFromMenu(UINT menuId)
{
    CMenu menu;
    // A missing resource gives a null handle, Attach fails and the present controls stay. Once
    // attached, the menu belongs to the local CMenu, which destroys it on return.
    if (!menu.Attach(::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(menuId))))
        return FALSE;
    return LoadMenu(&menu, TRUE);
}

// An id of 0 loads nothing and only hooks the windows and takes the frame's menu. When loading
// fails it returns before either step, so the frame keeps its own menu.
BOOL CXTPMenuBar::LoadMenuBar(UINT menuId)
{
    if (menuId != 0) {
        if (!RebuildFromMenu(menuId))
            return FALSE;
        m_resourceId = menuId;
        // ResetToolBar reloads this id.
        m_currentMenuId = menuId;
    }
    CWnd* site = GetSite();
    const HWND siteWindow = site ? site->GetSafeHwnd() : nullptr;
    if (siteWindow) {
        XTPHookManager()->SetHook(siteWindow, this);
        const HWND client = XTPFindMdiClient(siteWindow);
        if (client)
            XTPHookManager()->SetHook(client, this);
        m_mdiFrame = client != nullptr;
    }
    if (CXTPCommandBars* host = GetCommandBars())
        host->GetImageManager()->SetIconsFromBitmapResource(kSysCommandIcons, kSysCommandIconIds,
                                                            4, CSize(16, 16));
    if (siteWindow) {
        auto* frame = dynamic_cast<CFrameWnd*>(site);
        const HMENU current = frame ? frame->GetMenu() : ::GetMenu(siteWindow);
        // On a repeated call the frame usually has no menu left, so current is null and the handle
        // kept earlier stays. A different menu replaces it, and the old one is destroyed here.
        if (current && current != m_frameMenu) {
            if (m_frameMenu && ::IsMenu(m_frameMenu))
                ::DestroyMenu(m_frameMenu);
            // Taking a menu off a window does not destroy it, so from here the bar must. The
            // handle has to be read before the SetMenu calls below clear it.
            m_frameMenu = current;
        }
        if (frame)
            frame->SetMenu(nullptr);
        else
            ::SetMenu(siteWindow, nullptr);
    }
    return TRUE;
}

// FALSE means the key was not taken, and OnHookMessage then lets the system command go on.
BOOL CXTPMenuBar::OnKeyMenu()
{
    if (!IsVisible() || XTPMouseManager()->GetDragLock() >= 1 || IsKeyDown(VK_SHIFT) ||
        IsCustomizeMode())
        return FALSE;
    SetTrackingMode(kTrackingOn, TRUE, TRUE);
    return TRUE;
}

// Returns 1 with result filled in when the bar has answered the message itself, and 0 for messages
// of its own windows that it only watches.
int CXTPMenuBar::OnHookMessage(HWND window, UINT message, WPARAM& wParam, LPARAM& lParam,
                               LRESULT& result)
{
    CWnd* site = GetSite();
    const HWND siteWindow = site ? site->GetSafeHwnd() : nullptr;
    const HWND client = m_mdiFrame ? XTPFindMdiClient(siteWindow) : nullptr;
    // The refresh is posted, so RefreshMDIChild runs later from the queue and not in the middle of
    // the child's size change.
    if (window && window == m_hookedChild &&
        (message == WM_SIZE || message == WM_WINDOWPOSCHANGED)) {
        if (GetSafeHwnd())
            PostMessage(WM_TIMER, kTimerRefreshMdi);
        return 0;
    }
    switch (message) {
    case WM_MDICREATE:
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
        if (window == client && GetSafeHwnd())
            PostMessage(WM_TIMER, kTimerRefreshMdi);
        return 0;
    case WM_SYSCOMMAND:
        // Alt pressed and released alone, or F10.
        if (window == siteWindow && (wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 &&
            OnKeyMenu()) {
            result = 0;
            return 1;
        }
        return 0;
    case WM_MDISETMENU:
        if (window != client)
            break;
        // A null wParam means no new frame menu, and the bar goes back to m_frameMenu. With
        // kIgnoreMenuSwitch the controls stay, but the window's menu is still removed.
        if (IsVisible()) {
            if (!(m_flags & kIgnoreMenuSwitch))
                SwitchMDIMenu(wParam ? reinterpret_cast<HMENU>(wParam) : m_frameMenu);
            ::SetMenu(siteWindow, nullptr);
            RefreshMDIChild();
            result = 0;
            return 1;
        }
        // With the bar hidden, a frame without a menu is kept that way by answering the message. A
        // frame that has one gets the normal switch.
        if (!::GetMenu(siteWindow)) {
            result = 0;
            return 1;
        }
        return 0;
    default:
        break;
    }
    // Also reached by WM_MDISETMENU from a window other than the client.
    if (window == siteWindow || window == client || (window && window == m_hookedChild))
        return 0;
    return CXTPToolBar::OnHookMessage(window, message, wParam, lParam, result);
}

void CXTPMenuBar::OnTimer(UINT_PTR id)
{
    // This id comes from PostMessage in OnHookMessage, not from a running timer, so there is
    // nothing to kill.
    if (id == kTimerRefreshMdi) {
        RefreshMDIChild();
        return;
    }
    CXTPCommandBar::OnTimer(id);
}

void CXTPMenuBar::ResetToolBar()
{
    CXTPControls* original = m_controls->GetOriginalControls();
    // With sets for MDI menus, or no original controls, the resource is read again after a
    // question. With 2 sets and a current id the user is asked; with 0 sets and original controls
    // the base class resets; with neither original nor id only the refresh below runs.
    if ((m_mdiMenus.GetCount() > 0 || !original) && m_currentMenuId != 0) {
        CString question;
        CXTPResourceManager::Instance()->LoadString(&question, kResetQuestion);
        // Plain replacement, not formatting, so a percent sign in the title does no harm.
        question.Replace("%s", m_title);
        if (ShowEngineMessage(question, kResetQuestionType) == IDOK)
            RebuildFromMenu(m_currentMenuId);
    } else if (original) {
        CXTPToolBar::ResetToolBar();
    }
    RefreshMDIChild();
    OnUpdateCmdUI(TRUE);
    OnRecalcLayout();
}

void CXTPMenuBar::Copy(CXTPCommandBar* source, BOOL recursive)
{
    CXTPToolBar::Copy(source, recursive);
    auto* menuBar = dynamic_cast<CXTPMenuBar*>(source);
    // A source of another class gives only its toolbar part. Copying a bar to itself must stop
    // here, or the loop below would release the very sets to be copied.
    if (!menuBar || menuBar == this)
        return;
    m_resourceId = menuBar->m_resourceId;
    for (POSITION pos = m_mdiMenus.GetStartPosition(); pos;) {
        UINT id = 0;
        CXTPControls* controls = nullptr;
        m_mdiMenus.GetNextAssoc(pos, id, controls);
        controls->InternalRelease();
    }
    m_mdiMenus.RemoveAll();
    for (POSITION pos = menuBar->m_mdiMenus.GetStartPosition(); pos;) {
        UINT id = 0;
        CXTPControls* controls = nullptr;
        menuBar->m_mdiMenus.GetNextAssoc(pos, id, controls);
        // Each bar gets a duplicate of its own, since both destructors release what their map
        // holds.
        m_mdiMenus.SetAt(id, controls->Duplicate(TRUE));
    }
}

CXTPCommandBar* CXTPMenuBar::Clone(BOOL recursive)
{
    auto* bar = new CXTPMenuBar;
    bar->Copy(this, recursive);
    return bar;
}

CXTPControl* CXTPMenuBar::InsertTemporaryControl(CXTPControl* control, int id,
                                                 const CString& parameter, int before)
{
    return m_controls->AddControl(control, id, parameter, before, TRUE);
}
