// The menu bar in an MDI frame: a maximised child's icon and window buttons, and the menus the
// framework switches per document type.
#include "toolkit/commandbars/CXTPMenuBar.h"

#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPMdiQuery.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CGdiObject.h"
#include "platform/fw/CMenu.h"
#include "toolkit/common/CXTPResourceManager.h"

// Keeps a menu bar in step with the active MDI child. RefreshMDIChild moves the bar's hook to that
// child, and UpdateMDIButtons adds or removes temporary controls: the child's system-menu icon at
// the start and its window buttons at the end. The buttons post system commands to whichever child
// is active when they are clicked, and the icon's popup is rebuilt from the child's system menu.
// SwitchMDIMenu separately exchanges the bar's controls when the framework switches menus, saving
// the outgoing set where customisation is available.
#define XTP_IMPLEMENT_MDI_CONTROL(name, base, cls)                                              \
    CRuntimeClass name::class##cls = {#name, sizeof(name), VERSIONABLE_SCHEMA | 8,              \
                                      &name::CreateObject, RUNTIME_CLASS(base), nullptr};       \
    CRuntimeClass* name::GetRuntimeClass() const { return &class##cls; }                       \
    CObject* name::CreateObject() { return new name; }

// The classes are nested, so the qualified name gives the scope, while the bare name in the third
// argument is pasted into an identifier such as classCXTPControlMDIButton.
XTP_IMPLEMENT_MDI_CONTROL(CXTPMenuBar::CXTPControlMDIButton, CXTPControlButton,
                          CXTPControlMDIButton)
XTP_IMPLEMENT_MDI_CONTROL(CXTPMenuBar::CXTPControlMDISysMenuPopup, CXTPControlPopup,
                          CXTPControlMDISysMenuPopup)
XTP_IMPLEMENT_MDI_CONTROL(CXTPMenuBar::CXTPControlMDISysMenuPopup::CXTPSysMenuPopupBar,
                          CXTPPopupBar, CXTPSysMenuPopupBar)

namespace {

constexpr int kMdiButtonFlags = 0x1B;
constexpr int kSysMenuPopupFlags = 0x18;
constexpr int kMdiButtonSize = 16;
constexpr UINT kFirstSysCommand = 0xF000;
constexpr UINT kLastSysCommand = 0xF1EF;
constexpr UINT kSysCommandPrompts = 0xEF00;

// One window button of a maximised child. A child without WS_MINIMIZEBOX is given no minimise
// button, while a style of 0 leaves close to its suppress flag alone.
struct MdiButton {
    UINT id;
    const char* glyph;  // in the symbol font
    DWORD style;        // the child's box style it needs, 0 none
    DWORD suppressFlag;
};
// Appended in this order, so the bar ends minimise, restore, close.
constexpr MdiButton kMdiButtons[3] = {
    {CXTPMenuBar::kIdMinimize, "0", WS_MINIMIZEBOX, CXTPMenuBar::kNoMinimizeButton},
    {CXTPMenuBar::kIdRestore, "2", WS_MAXIMIZEBOX, CXTPMenuBar::kNoRestoreButton},
    {CXTPMenuBar::kIdClose, "r", 0, CXTPMenuBar::kNoCloseButton},
};

// Asks the window first, then its class, and falls back to a stock icon. The caller does not own
// the handle and must not destroy it, which is why SetMDISysMenu makes a copy.
HICON ChildIcon(HWND child)
{
    auto icon = reinterpret_cast<HICON>(::SendMessageA(child, WM_GETICON, ICON_SMALL, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(::SendMessageA(child, WM_GETICON, ICON_BIG, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(::GetClassLongPtrA(child, GCLP_HICONSM));
    if (!icon)
        icon = ::LoadIconA(nullptr, IDI_WINLOGO);
    return icon;
}

}  // namespace

CXTPMenuBar::CXTPControlMDIButton::CXTPControlMDIButton()
{
    m_flags |= kMdiButtonFlags;
}

CSize CXTPMenuBar::CXTPControlMDIButton::GetSize(CDC*)
{
    return CSize(kMdiButtonSize, kMdiButtonSize);
}

void CXTPMenuBar::CXTPControlMDIButton::Draw(CDC* dc)
{
    if (CXTPPaintManager* paint = GetPaintManager())
        paint->DrawControlEntry(dc, this);
    XTPDrawMarlettGlyph(dc, m_controlRect, m_parameter);
}

void CXTPMenuBar::CXTPControlMDIButton::OnExecute()
{
    auto* bar = dynamic_cast<CXTPMenuBar*>(m_parent);
    const HWND child = bar ? XTPGetActiveMdiChild(bar->GetMDIClient()) : nullptr;
    if (!child)
        return;
    // Id 9403 closes, 9404 restores and any other id minimises. The command is posted, so this
    // call does not wait for the child to act on it.
    const UINT command = m_id == static_cast<int>(kIdClose)     ? SC_CLOSE
                         : m_id == static_cast<int>(kIdRestore) ? SC_RESTORE
                                                                 : SC_MINIMIZE;
    ::PostMessageA(child, WM_SYSCOMMAND, command, 0);
}

CXTPControl* CXTPMenuBar::CXTPControlMDIButton::Clone(BOOL recursive)
{
    return CXTPControl::Clone(recursive);
}

CXTPMenuBar::CXTPControlMDISysMenuPopup::CXTPSysMenuPopupBar::CXTPSysMenuPopupBar()
{
    if (!IsDialogBar())
        m_customizable = FALSE;
}

CXTPMenuBar::CXTPControlMDISysMenuPopup::CXTPControlMDISysMenuPopup()
{
    m_type = kControlPopup;
    m_flags |= kSysMenuPopupFlags;
    m_caption = "-";
    auto* popup = new CXTPSysMenuPopupBar;
    SetCommandBar(popup);
    // Gives up the reference held since new; from here on the popup lives through the control.
    popup->InternalRelease();
}

CXTPMenuBar::CXTPControlMDISysMenuPopup::~CXTPControlMDISysMenuPopup()
{
    if (m_icon)
        ::DestroyIcon(m_icon);
}

void CXTPMenuBar::CXTPControlMDISysMenuPopup::SetMDISysMenu(HWND child, HMENU menu)
{
    if (m_icon)
        ::DestroyIcon(m_icon);
    // A 16 by 16 copy that the control owns: it is destroyed by the next call or by the
    // destructor.
    m_icon = static_cast<HICON>(
        ::CopyImage(ChildIcon(child), IMAGE_ICON, kMdiButtonSize, kMdiButtonSize, 0));
    // Remembered so that UpdateMDIButtons can skip the rebuild while the child's menu handle stays
    // the same.
    m_sysMenu = menu;
    CXTPCommandBar* popup = GetCommandBar();
    if (!popup)
        return;
    CXTPControls* controls = popup->GetControls();
    controls->RemoveAll();
    CMenu wrapper;
    wrapper.Attach(menu);
    const UINT defaultItem = ::GetMenuDefaultItem(menu, FALSE, 0);
    BOOL group = FALSE;
    for (int i = 0; i < wrapper.GetMenuItemCount(); ++i) {
        // Zeroed for each item, so an item whose query fails reads as id 0 and is treated like a
        // separator.
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE;
        ::GetMenuItemInfoA(menu, i, TRUE, &info);
        // A separator adds no control but makes the next one added begin a group: Minimize,
        // separator, Close gives two controls, with Close beginning a group. A separator at the
        // end has no effect.
        if (info.wID == 0) {
            group = TRUE;
            continue;
        }
        CXTPControl* control = nullptr;
        if (info.wID >= kFirstSysCommand && info.wID <= kLastSysCommand) {
            control = controls->Add(kControlButton, static_cast<int>(info.wID));
            if (control) {
                char text[256] = {};
                ::GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
                control->SetCaption(text);
                control->SetFlags(control->GetFlags() | kFlagNoUpdate);
                // System commands lie 16 apart with one prompt each: SC_CLOSE, 0xF060, gives
                // 0xEF00 + 0x60 / 16 = 0xEF06.
                CString prompt;
                if (CXTPResourceManager::Instance()->LoadString(
                        &prompt, kSysCommandPrompts + (info.wID - kFirstSysCommand) / 16))
                    control->SetDescription(prompt);
                control->SetDefaultItem(info.wID == defaultItem);
                control->SetEnabled(!(info.fState & MFS_GRAYED));
            }
        } else {
            control = controls->AddMenuItem(&wrapper, i);
        }
        if (control) {
            control->SetBeginGroup(group);
            group = FALSE;
        }
    }
    // Detached because CMenu's destructor would otherwise destroy the child's own system menu.
    wrapper.Detach();
}

CSize CXTPMenuBar::CXTPControlMDISysMenuPopup::GetSize(CDC*)
{
    return CSize(kMdiButtonSize + 4, kMdiButtonSize + 4);
}

void CXTPMenuBar::CXTPControlMDISysMenuPopup::Draw(CDC* dc)
{
    if (m_icon)
        ::DrawStateA(*dc, nullptr, nullptr, reinterpret_cast<LPARAM>(m_icon), 0,
                     m_controlRect.left, m_controlRect.top, kMdiButtonSize, kMdiButtonSize,
                     DST_ICON | DSS_NORMAL);
}

void CXTPMenuBar::CXTPControlMDISysMenuPopup::AdjustExcludeRect(CRect& rect)
{
    rect.InflateRect(1, 1);
}

CXTPControl* CXTPMenuBar::CXTPControlMDISysMenuPopup::Clone(BOOL recursive)
{
    return CXTPControl::Clone(recursive);
}

void CXTPMenuBar::RefreshMDIChild()
{
    const HWND child = XTPGetActiveMdiChild(GetMDIClient());
    // The bar hooks at most one child, so the old hook goes before the new one is set. A visible
    // bar updates its buttons even when the child is the same, because that child may have been
    // maximised or restored meanwhile.
    if (child != m_hookedChild) {
        if (m_hookedChild)
            XTPHookManager()->RemoveHook(m_hookedChild, this);
        m_hookedChild = child;
        if (child)
            XTPHookManager()->SetHook(child, this);
    }
    if (IsVisible())
        UpdateMDIButtons();
}

void CXTPMenuBar::UpdateMDIButtons()
{
    BOOL maximized = FALSE;
    const HWND child = XTPGetActiveMdiChild(GetMDIClient(), &maximized);
    const DWORD style = child ? static_cast<DWORD>(::GetWindowLongPtrA(child, GWL_STYLE)) : 0;
    XTPRedrawLock lock(this);
    BOOL changed = FALSE;

    auto* sysMenu = dynamic_cast<CXTPControlMDISysMenuPopup*>(
        m_controls->FindControl(0, static_cast<int>(kIdSysMenu), FALSE, FALSE));
    const HMENU childMenu = maximized && (m_flags & kShowSysMenuIcon)
                                ? ::GetSystemMenu(child, FALSE)
                                : nullptr;
    if (childMenu && ::IsMenu(childMenu)) {
        if (!sysMenu) {
            auto* control = new CXTPControlMDISysMenuPopup;
            control->SetMDISysMenu(child, childMenu);
            InsertTemporaryControl(control, static_cast<int>(kIdSysMenu), "-", 0);
            changed = TRUE;
        } else if (sysMenu->GetSysMenu() != childMenu) {
            sysMenu->SetMDISysMenu(child, childMenu);
            // The icon control has a fixed size, so another child's menu needs a redraw but no new
            // layout.
            DelayRedraw();
        }
    } else if (sysMenu) {
        m_controls->Remove(sysMenu);
        changed = TRUE;
    }

    for (const MdiButton& button : kMdiButtons) {
        CXTPControl* existing = m_controls->FindControl(0, static_cast<int>(button.id), FALSE, FALSE);
        const BOOL wanted = maximized && !(m_flags & button.suppressFlag) &&
                            (button.style == 0 || (style & button.style));
        if (existing && !maximized) {
            m_controls->Remove(existing);
            changed = TRUE;
        } else if (!existing && wanted) {
            auto* control = new CXTPControlMDIButton;
            InsertTemporaryControl(control, static_cast<int>(button.id), button.glyph, -1);
            changed = TRUE;
        }
    }
    if (changed)
        DelayLayout();
}

void CXTPMenuBar::SwitchMDIMenu(HMENU menu)
{
    CXTPCommandBars* host = GetCommandBars();
    // The frame's own menu stands for the bar's menu resource; for another menu the host's active
    // document template supplies the id.
    UINT id = menu == m_frameMenu ? m_resourceId : (host ? host->GetActiveDocTemplate() : 0);
    if (id == 0 || m_currentMenuId == 0 || id == m_currentMenuId || !menu ||
        ::GetMenuItemCount(menu) <= 0)
        return;
    CMenu wrapper;
    wrapper.Attach(menu);
    if (host && host->IsCustomizeAvail()) {
        CXTPControls* saved = nullptr;
        m_mdiMenus.SetAt(m_currentMenuId, m_controls);
        // The map gets a reference of its own, so the release below ends only the bar's. Going
        // from menu 128 to 129 puts the set of 128 in the map and takes out that of 129 if it was
        // saved.
        m_controls->InternalAddRef();
        CXTPControls* fresh = nullptr;
        if (m_mdiMenus.Lookup(id, saved)) {
            // Removed without a release, because the map's reference passes to the bar.
            m_mdiMenus.RemoveKey(id);
            fresh = saved;
        } else {
            fresh = new CXTPControls;
        }
        m_controls->InternalRelease();
        m_controls = fresh;
        m_controls->SetParent(this);
        m_controls->SetCommandBars(host);
        // A saved set is shown as it was left; only a new one is filled from the menu. Originals
        // are created for a new set, or for a saved one that has none.
        if (!saved || !m_controls->GetOriginalControls()) {
            if (!saved)
                LoadMenu(&wrapper, TRUE);
            m_controls->CreateOriginalControls();
        }
    } else {
        // Without customisation no set is saved, and the controls are loaded from the menu on each
        // switch.
        LoadMenu(&wrapper, TRUE);
    }
    wrapper.Detach();
    DelayLayout();
    OnRecalcLayout();
    m_currentMenuId = id;
}
