// The command bar: creation, copies, hierarchy and services, metrics, building from a menu.
#include "toolkit/commandbars/CXTPCommandBar.h"

#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPCommandBarsOptions.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPCommandBarsRules.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CMenu.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/FrameState.h"
#include "toolkit/common/CXTPImageManager.h"

// Holds what bars have in common: lifetime, copying, the search for services, sizes and filling
// from a menu. A service is looked for from near to far, in the bar itself, its host, its
// top-level bar and then the process. The parent chain links popups to the bar they came from, and
// the base bar here has no parent. Layout and redraw requests collect in m_pending until the next
// update pass. Many methods also work before a window exists, so they test the handle first.
IMPLEMENT_RUNTIMECLASS(CXTPCommandBar, CWnd, VERSIONABLE_SCHEMA | 8, &CXTPCommandBar::CreateObject)
CObject* CXTPCommandBar::CreateObject()
{
    return new CXTPCommandBar;
}

CXTPCommandBar::CXTPCommandBar()
{
    m_controls = new CXTPControls;
    m_controls->SetParent(this);
}

// The managers hold plain links to the bar, so it leaves them before its memory goes.
CXTPCommandBar::~CXTPCommandBar()
{
    if (m_tracking != kTrackingOff) {
        XTPMouseManager()->RemoveTrack(this);
        XTPKeyboardManager()->UnhookKeyboard(this);
        m_tracking = kTrackingOff;
    }
    XTPHookManager()->RemoveAll(this);
    if (XTPMouseManager()->GetHotBar() == this)
        XTPMouseManager()->SetHotBar(nullptr);
    m_controls->RemoveAll();
    // The collection is counted and may outlive the bar, so its link back is cleared before the
    // bar's reference is dropped.
    m_controls->SetParent(nullptr);
    m_controls->InternalRelease();
    if (m_paintManager)
        m_paintManager->InternalRelease();
    if (m_imageManager)
        m_imageManager->InternalRelease();
    ReleaseAccessible();
}

void CXTPCommandBar::OnFinalRelease()
{
    // The window goes while the object is still whole, so its last messages still reach the
    // derived class.
    if (GetSafeHwnd())
        DestroyWindow();
    delete this;
}

CXTPCommandBar* CXTPCommandBar::Clone(BOOL recursive)
{
    // The runtime class creates the object, so a derived bar yields a copy of its own type.
    auto* bar = static_cast<CXTPCommandBar*>(GetRuntimeClass()->CreateObject());
    if (bar)
        bar->Copy(this, recursive);
    return bar;
}

// Replaces the settings and controls with those of the source. Window, selection and tracking
// state are not taken over. Nor are the paint and image managers: each bar releases its own, so a
// bare pointer copy would be released twice.
void CXTPCommandBar::Copy(CXTPCommandBar* source, BOOL recursive)
{
    if (!source || source == this)
        return;
    m_barType = source->m_barType;
    m_barPosition = source->m_barPosition;
    m_barId = source->m_barId;
    m_flags = source->m_flags;
    m_barStyle = source->m_barStyle;
    m_title = source->m_title;
    m_customizable = source->m_customizable;
    m_mruWidth = source->m_mruWidth;
    m_iconSize = source->m_iconSize;
    m_buttonSize = source->m_buttonSize;
    m_commandBars = source->m_commandBars;
    m_controls->RemoveAll();
    CXTPControls* from = source->m_controls;
    for (int i = 0; i < from->GetCount(); ++i) {
        CXTPControl* control = from->GetAt(i);
        if (control->IsTemporary())
            continue;
        if (CXTPControl* copy = control->Clone(recursive))
            m_controls->Append(copy);
    }
    m_controls->RefreshIndexes();
}

void CXTPCommandBar::DelayRedraw()
{
    m_pending |= kPendingRedraw;
}

// Locks nest: after two locks the first unlock only counts down and the second repaints. A surplus
// unlock is held at 0, so it cannot unbalance a later lock.
void CXTPCommandBar::UnlockRedraw()
{
    if (--m_redrawLock > 0)
        return;
    m_redrawLock = 0;
    if (GetSafeHwnd()) {
        m_pending &= ~kPendingRedraw;
        Invalidate(FALSE);
    }
}

// The layout waits for the next update pass, but the indexes go at once, since they may name other
// controls once the controls change.
void CXTPCommandBar::DelayLayout()
{
    m_pending |= kPendingLayout;
    m_selected = -1;
    m_popuped = -1;
}

BOOL CXTPCommandBar::LoadToolBar(UINT, BOOL)
{
    // Toolbars load their buttons; other bars have no toolbar resource.
    return FALSE;
}

BOOL CXTPCommandBar::Popup(CXTPControlPopup*, BOOL)
{
    return FALSE;
}

void CXTPCommandBar::SetVisible(BOOL) {}

BOOL CXTPCommandBar::IsVisible() const
{
    return FALSE;
}

BOOL CXTPCommandBar::SetPosition(XTPBarPosition)
{
    return FALSE;
}

void CXTPCommandBar::OnRecalcLayout() {}

CXTPCommandBar* CXTPCommandBar::GetParentCommandBar() const
{
    return nullptr;
}

CSize CXTPCommandBar::CalcDynamicLayout(int, DWORD)
{
    return CSize(0, 0);
}

// Tests the whole window rectangle in screen coordinates. The right and bottom edges count as
// outside.
int CXTPCommandBar::IsPointInBar(CPoint screenPoint) const
{
    if (!GetSafeHwnd())
        return 0;
    CRect rect;
    GetWindowRect(&rect);
    return rect.PtInRect(screenPoint) ? 1 : 0;
}

// Follows the parents to the end of the chain. A bar without a parent is its own top-level bar, so
// the result is never null.
CXTPCommandBar* CXTPCommandBar::GetTopLevelBar() const
{
    const CXTPCommandBar* bar = this;
    // A chain longer than any menu nesting means a cycle; stop there.
    for (int depth = 0; depth < 64; ++depth) {
        CXTPCommandBar* parent = bar->GetParentCommandBar();
        if (!parent)
            break;
        bar = parent;
    }
    return const_cast<CXTPCommandBar*>(bar);
}

// The nearest bar in the chain with a host decides, so a popup without a link of its own finds the
// host through its parents.
CXTPCommandBars* CXTPCommandBar::GetCommandBars() const
{
    const CXTPCommandBar* bar = this;
    for (int depth = 0; bar && depth < 64; ++depth) {
        if (bar->m_commandBars)
            return bar->m_commandBars;
        bar = bar->GetParentCommandBar();
    }
    return nullptr;
}

CWnd* CXTPCommandBar::GetSite() const
{
    if (CXTPCommandBars* host = GetCommandBars(); host && host->GetSite())
        return host->GetSite();
    // Popups belong where their top-level bar belongs.
    const CXTPCommandBar* top = GetTopLevelBar();
    if (top->m_owner)
        return top->m_owner;
    for (const CXTPCommandBar* bar : {top, this}) {
        if (!bar->GetSafeHwnd())
            continue;
        // A child window has no owner, so its parent is asked for next.
        HWND owner = ::GetWindow(bar->m_hWnd, GW_OWNER);
        if (!owner)
            owner = ::GetParent(bar->m_hWnd);
        if (owner)
            return CWnd::FromHandle(owner);
    }
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

CWnd* CXTPCommandBar::GetCommandWindow() const
{
    if (CWnd* window = GetTopLevelBar()->m_commandWindow)
        return window;
    return GetSite();
}

// A host ends the search: with one present, neither the top-level bar's manager nor the
// process-wide one is consulted.
CXTPPaintManager* CXTPCommandBar::GetPaintManager() const
{
    if (m_paintManager)
        return m_paintManager;
    if (CXTPCommandBars* host = GetCommandBars())
        return host->GetPaintManager();
    if (CXTPPaintManager* top = GetTopLevelBar()->m_paintManager)
        return top;
    return XTPPaintManager();
}

CXTPImageManager* CXTPCommandBar::GetImageManager() const
{
    if (m_imageManager)
        return m_imageManager;
    if (CXTPCommandBars* host = GetCommandBars())
        return host->GetImageManager();
    if (CXTPImageManager* top = GetTopLevelBar()->m_imageManager)
        return top;
    return XTPImageManager();
}

// Takes over the caller's reference without adding one; the bar drops it on the next call or in
// the destructor. Null sends GetImageManager back to the shared managers.
void CXTPCommandBar::SetImageManager(CXTPImageManager* manager)
{
    if (m_imageManager)
        m_imageManager->InternalRelease();
    m_imageManager = manager;
}

BOOL CXTPCommandBar::IsCustomizeMode() const
{
    // Customisation is a mode of the host; host-less bars never customise.
    CXTPCommandBars* host = GetCommandBars();
    return host && host->IsCustomizeMode();
}

CXTPControl* CXTPCommandBar::GetControl(int index) const
{
    return m_controls->GetAt(index);
}

int CXTPCommandBar::GetControlCount() const
{
    return m_controls->GetCount();
}

CXTPControl* CXTPCommandBar::GetSelectedControl() const
{
    return GetControl(m_selected);
}

// Finds the first visible default control and gives its index or its command id, or -1 when there
// is none.
int CXTPCommandBar::GetDefaultItem(BOOL byPosition) const
{
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* control = GetControl(i);
        if (control->IsVisible() && control->GetDefaultItem())
            return byPosition ? i : control->GetID();
    }
    return -1;
}

void CXTPCommandBar::InvalidateParents()
{
    for (CXTPCommandBar* bar = this; bar; bar = bar->GetParentCommandBar())
        if (bar->GetSafeHwnd())
            bar->Invalidate(FALSE);
}

BOOL CXTPCommandBar::IsRTL() const
{
    return GetSafeHwnd() && (GetExStyle() & WS_EX_LAYOUTRTL);
}

BOOL CXTPCommandBar::IsVerticalPosition() const
{
    return m_barPosition == kBarLeft || m_barPosition == kBarRight;
}

CSize CXTPCommandBar::GetIconSize() const
{
    const CXTPCommandBars* host = GetCommandBars();
    return XTPCalcIconSize(m_iconSize, host ? host->GetCommandBarsOptions() : nullptr,
                          m_barType == kBarTypePopup);
}

CSize CXTPCommandBar::GetButtonSize() const
{
    return XTPCalcButtonSize(m_buttonSize, GetIconSize());
}

int CXTPCommandBar::GetShowTextBelowIcons() const
{
    const CXTPCommandBars* host = GetCommandBars();
    return XTPCalcTextBelowIcons(m_textBelowIcons,
                                host ? host->GetCommandBarsOptions() : nullptr);
}

void CXTPCommandBar::SetTitle(const CString& title)
{
    m_title = title;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// Adds one control for each usable menu item and carries over its checked and disabled state.
// Returns FALSE, with the controls untouched, when the handle is not a menu.
BOOL CXTPCommandBar::LoadMenu(CMenu* menu, BOOL removeExisting)
{
    if (!menu || !CMenu::IsMenu(menu->GetSafeHmenu()))
        return FALSE;
    if (removeExisting)
        m_controls->RemoveAll();
    BOOL group = FALSE;
    const int count = menu->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!menu->GetMenuItemInfo((UINT)i, &info, TRUE))
            continue;
        // A separator makes no control but marks the next one as the start of a group: Open,
        // separator, Exit gives two controls, with Exit starting a group. Separators in a row
        // count once and a trailing one is lost.
        if ((info.fType & MFT_SEPARATOR) || (info.wID == 0 && !info.hSubMenu)) {
            group = TRUE;
            continue;
        }
        CXTPControl* control = m_controls->AddMenuItem(menu, i);
        if (!control)
            continue;
        if (group)
            control->SetBeginGroup(TRUE);
        // Reset only after a control was added, so a failed item leaves the group mark for the
        // next one.
        group = FALSE;
        if (info.fState & MFS_CHECKED)
            control->SetChecked(TRUE);
        if (info.fState & (MFS_GRAYED | MFS_DISABLED))
            control->SetEnabled(FALSE);
    }
    // The frame is laid out at idle time, not during the load.
    if (CWnd* site = GetSite(); site && site->GetSafeHwnd())
        AfxSetIdleFlags(::GetAncestor(site->GetSafeHwnd(), GA_ROOT), kIdleLayout | kIdleNotify);
    return TRUE;
}

void CXTPCommandBar::SetStatusText(CXTPControl* control)
{
    CWnd* site = GetSite();
    if (!site || !site->GetSafeHwnd())
        return;
    constexpr UINT kSetMessageString = 0x362;
    constexpr UINT kPopMessageString = 0x375;
    constexpr WPARAM kIdleMessage = 0xE001;
    const CString text = control ? control->GetDescription() : CString();
    // The message carries a pointer into the local string, which holds because SendMessage returns
    // only after the site has handled it.
    if (!text.IsEmpty())
        site->SendMessage(kSetMessageString, 0, (LPARAM)(const char*)text);
    else
        site->SendMessage(kPopMessageString, kIdleMessage, 0);
    // Sent in both cases; a null control tells the site that none is selected.
    site->SendMessage(UWM_CONTROL_SELECTED, (WPARAM)control, 0);
}

// Registering a name again fails without changing the existing class, so the result is ignored and
// repeated calls do no harm. The class has no background brush, so its windows must paint their
// own background.
const char* XTPRegisterBarClass(const char* name, UINT style)
{
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    ::RegisterClassA(&wc);
    return name;
}
