// The toolbar: creation and copies, loading from a toolbar resource, placing and showing,
// and its docked, floating and embedded layouts.
#include "toolkit/commandbars/CXTPToolBar.h"

#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/CXTPDockContext.h"
#include "toolkit/commandbars/ToolBarRules.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPToolBarHost.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPImageManager.h"
#include "toolkit/common/XTPDCGuards.h"

#include <algorithm>
#include <vector>

// Gives a command bar its toolbar behaviour: filling the control list, creating and showing the
// window, and computing docked and floating sizes. LoadToolBar passes the ids of a resource to
// SetButtons, which lets the site window supply or alter each control. Whether EnableDocking has
// made m_dockContext affects later steps: where a new window first appears, whether a docked bar
// has an expand button, and how Tab acts. Both layout methods measure through m_controls with the
// special buttons hidden, then deal with those buttons apart from the rows.
IMPLEMENT_RUNTIMECLASS(CXTPToolBar, CXTPCommandBar, VERSIONABLE_SCHEMA | 8, &CXTPToolBar::CreateObject)
CObject* CXTPToolBar::CreateObject()
{
    return new CXTPToolBar;
}

namespace {

constexpr int kFloatingBorder = 3;
// Added to the caption height for the top margin. Being one more than kFloatingBorder, it leaves
// one pixel between the caption buttons and the controls.
constexpr int kFloatingCaptionExtra = 4;

const char* ToolBarClassName()
{
    // The function static registers the window class on the first call only; later calls reuse the
    // name.
    static const char* name = XTPRegisterBarClass("XTPToolBarWindow", CS_DBLCLKS);
    return name;
}

}  // namespace

CXTPToolBar::CXTPToolBar()
{
    m_barStyle = XTP_CBRS_GRIPPER;
    m_closeable = TRUE;
}

CXTPToolBar::~CXTPToolBar()
{
    delete m_dockContext;
    m_dockContext = nullptr;
}

BOOL CXTPToolBar::Create(CWnd* parent, const CRect& rect, UINT id)
{
    return CreateEx(0, ToolBarClassName(), m_title, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect,
                    parent, id);
}

CXTPCommandBar* CXTPToolBar::Clone(BOOL recursive)
{
    auto* bar = new CXTPToolBar;
    bar->Copy(this, recursive);
    return bar;
}

void CXTPToolBar::Copy(CXTPCommandBar* source, BOOL recursive)
{
    CXTPCommandBar::Copy(source, recursive);
    // A source that is some other kind of command bar has none of these settings, so the bar then
    // keeps its own.
    if (auto* from = dynamic_cast<CXTPToolBar*>(source)) {
        m_builtIn = from->m_builtIn;
        m_tearOff = from->m_tearOff;
        m_closeable = from->m_closeable;
    }
}

void CXTPToolBar::EnableDocking(DWORD flags)
{
    // Repeated calls keep the existing context, which the destructor deletes, and change the flags
    // only.
    if (!m_dockContext)
        m_dockContext = new CXTPDockContext(this);
    m_flags = flags;
}

BOOL CXTPToolBar::LoadToolBar(UINT id, BOOL loadIcons)
{
    m_barId = id;
    // The list is emptied before the resource is read, so a failed read leaves the bar without
    // controls but with the new id.
    m_controls->RemoveAll();
    const void* data = nullptr;
    DWORD size = 0;
    XTPToolBarResourceData resource;
    if (!XTPReadResourceData(id, MAKEINTRESOURCEA(XTP_RT_TOOLBAR), &data, &size) ||
        !XTPReadToolBarItems(data, size, resource))
        return FALSE;
    std::vector<UINT> ids = resource.ids;
    SetButtons(ids.data(), (int)ids.size());
    if (loadIcons) {
        CXTPImageManager* images = GetImageManager();
        if (!images || !images->SetIconsFromBitmapResource(
                           id, ids.data(), (int)ids.size(),
                           SIZE{resource.imageWidth, resource.imageHeight}))
            return FALSE;
        const CSize icon = XTPToolBarIconSizeFor(resource.imageWidth, resource.imageHeight);
        if (icon.cx || icon.cy)
            m_iconSize = icon;
    }
    m_controls->CreateOriginalControls();
    return TRUE;
}

BOOL CXTPToolBar::SetButtons(const UINT* ids, int count)
{
    m_controls->RemoveAll();
    CWnd* site = GetSite();
    for (const XTPToolBarButton& button : XTPToolBarButtons(ids, count)) {
        XTP_CONTROL_CREATE create{};
        create.nID = (int)button.id;
        create.bToolBar = 1;
        create.nIndex = button.resourceIndex;
        create.pCommandBar = this;
        create.strCaption = m_title;
        create.controlType = kControlButton;
        create.buttonStyle = kButtonAutomatic;
        CXTPControl* control = nullptr;
        // The site's own control is taken only with both a nonzero result and a control in the
        // request. Otherwise the bar builds one from type, id and style as they stand after the
        // message, so the site can change them even when it returns 0.
        if (site && site->GetSafeHwnd() &&
            site->SendMessage(UWM_CONTROL_CREATING, 0, (LPARAM)&create) != 0 && create.pControl) {
            control = m_controls->AddControl(create.pControl, create.nID);
        } else {
            control = m_controls->Add((XTPControlType)create.controlType, create.nID);
            if (control) {
                control->SetStyle((XTPButtonStyle)create.buttonStyle);
                DelayLayout();
                if (create.controlType == kControlPopup)
                    control->SetIconId(create.nID);
            }
        }
        if (control && button.beginGroup)
            control->SetBeginGroup(TRUE);
    }
    return TRUE;
}

BOOL CXTPToolBar::SetPosition(XTPBarPosition position)
{
    CXTPCommandBars* host = GetCommandBars();
    if (!host)
        return FALSE;
    if (position >= kBarTop && position <= kBarRight)
        return XTPHostDockAt(host, this, (int)position);
    if (position == kBarFloating)
        return XTPHostFloat(host, this);
    return FALSE;
}

// Switches the window between popup and child style, creating it on first use. A new window starts
// as a popup of zero size in either case; the style change at the end makes it a child when
// floating is FALSE.
BOOL CXTPToolBar::SetDockingState(CWnd* site, BOOL floating)
{
    if (!GetSafeHwnd()) {
        DWORD exStyle = 0;
        if (site && site->GetSafeHwnd() && (site->GetExStyle() & WS_EX_LAYOUTRTL))
            exStyle |= WS_EX_LAYOUTRTL;
        CPoint origin(100, 100);
        if (m_dockContext)
            origin = m_dockContext->GetFloatingPosition();
        const DWORD style =
            WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | XTP_FLOATING_STYLE_BIT;
        if (!CreateEx(exStyle, ToolBarClassName(), m_title, style,
                      CRect(origin, CSize(0, 0)), site, 0))
            return FALSE;
        ShowWindow(SW_SHOWNA);
    }
    if (floating) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, 0);
        ModifyStyle(WS_CHILD, WS_POPUP | XTP_FLOATING_STYLE_BIT);
        // SetParent with null makes the window top-level first. On such a window the
        // GWLP_HWNDPARENT slot holds the owner, so writing the site there keeps the bar above the
        // site without making it a child.
        if (site && site->GetSafeHwnd()) {
            ::SetParent(m_hWnd, nullptr);
            ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)site->GetSafeHwnd());
        }
    } else {
        ModifyStyle(WS_POPUP, WS_CHILD);
    }
    return TRUE;
}

void CXTPToolBar::SetVisible(BOOL visible)
{
    m_visible = visible;
    if (!visible)
        SetTrackingMode(kTrackingOff);
    if (GetSafeHwnd())
        ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    CXTPCommandBars* host = GetCommandBars();
    if (m_dockBar && GetSafeHwnd())
        XTPFrameRecalcLayout(XTPHostSite(host), FALSE);
    // A torn-off bar leaves its host once hidden. This is the last step, so no member is used
    // after the host has let go of the bar.
    if (!visible && m_tearOff && host)
        XTPHostRemoveToolBar(host, this);
}

BOOL CXTPToolBar::IsVisible() const
{
    // Reports the wanted state rather than the window's, so it can be TRUE before a window exists;
    // entering preview turns it FALSE.
    return m_visible;
}

void CXTPToolBar::OnRecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    if (m_barPosition == kBarFloating) {
        const CSize size = CalcDynamicLayout(-1, XTP_LM_HORZ | XTP_LM_MRUWIDTH | XTP_LM_COMMIT);
        CRect rect;
        GetWindowRect(&rect);
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate(FALSE);
        return;
    }
    if (CXTPCommandBars* host = GetCommandBars())
        XTPHostRecalcFrameLayout(host, FALSE);
    else
        Invalidate(FALSE);
}

void CXTPToolBar::OnSetPreviewMode(BOOL preview)
{
    // Entering preview twice would save the already cleared m_visible, and the bar would stay
    // hidden afterwards; the early return prevents that.
    if (preview == m_inPreview)
        return;
    m_inPreview = preview;
    if (preview) {
        m_visibleBeforePreview = m_visible;
        if (m_visible) {
            // Set directly instead of through SetVisible, which would recalculate the frame layout
            // and remove a torn-off bar from its host.
            m_visible = FALSE;
            if (GetSafeHwnd())
                ShowWindow(SW_HIDE);
        }
        return;
    }
    if (!m_visibleBeforePreview)
        return;
    m_visible = TRUE;
    if (GetSafeHwnd())
        ShowWindow(SW_SHOWNA);
    if (m_barType == kBarTypeMenuBar)
        if (CWnd* site = GetSite())
            site->SendMessage(0x036B /* the frame's update-frame-menu message */, 0, 0);
}

CXTPControl* CXTPToolBar::FindSpecialControl(UINT id) const
{
    for (int i = 0; i < m_controls->GetCount(); ++i) {
        CXTPControl* control = m_controls->GetAt(i);
        // The temporary test keeps an ordinary control with the same id from being taken for the
        // bar's own button.
        if (control->GetID() == (int)id && control->IsTemporary())
            return control;
    }
    return nullptr;
}

// Creates the button on first request, so later layouts can reuse it. An id other than
// XTP_ID_TOOLBAR_EXPAND gets the hide button.
CXTPControl* CXTPToolBar::GetSpecialControl(UINT id)
{
    if (CXTPControl* found = FindSpecialControl(id))
        return found;
    CXTPControl* control = nullptr;
    if (id == XTP_ID_TOOLBAR_EXPAND)
        control = new CXTPControlExpandButton;
    else
        control = new CXTPControlButtonHide;
    return m_controls->AddControl(control, (int)id, CString(), -1, TRUE);
}

void CXTPToolBar::HideSpecialControl(UINT id)
{
    if (CXTPControl* control = FindSpecialControl(id))
        control->SetHideFlags(control->GetHideFlags() | kHideGeneric);
}

CRect CXTPToolBar::GetDockedBorders(CDC* dc)
{
    CXTPPaintManager* paint = GetPaintManager();
    if (!paint)
        return CRect(2, 2, 2, 2);
    CRect borders = paint->GetCommandBarBorders(this);
    if (m_barStyle & XTP_CBRS_GRIPPER) {
        const CSize gripper = paint->DrawCommandBarGripper(dc, this, FALSE);
        borders.left += gripper.cx;
        borders.top += gripper.cy;
    }
    return borders;
}

// A menu bar, or a bar without dock context, is laid out once with no expand button. Otherwise the
// button has room reserved from the start when the host always shows it, or gets room only after a
// full-length layout has found controls hidden for want of space.
CSize CXTPToolBar::CalcDockingLayout(int length, DWORD mode, int width)
{
    CClientDC dc(m_hWnd);
    CXTPPaintManager* paint = GetPaintManager();
    CXTPFontDC font(&dc, paint ? paint->GetCommandBarFont(this, FALSE) : nullptr);
    CRect borders = GetDockedBorders(&dc);
    HideSpecialControl(XTP_ID_TOOLBAR_HIDE);
    CXTPControl* expand = nullptr;
    if (m_barType != kBarTypeMenuBar && m_dockContext) {
        expand = GetSpecialControl(XTP_ID_TOOLBAR_EXPAND);
        // Hidden while measuring so that the button takes no place among the rows; it is shown
        // again once the final size is known.
        expand->SetHideFlags(expand->GetHideFlags() | kHideGeneric);
        if (!XTPHostShowExpandButtonAlways(GetCommandBars())) {
            if (!(mode & XTP_LM_COMMIT)) {
                CSize size = m_controls->CalcDynamicSize(&dc, length, mode, borders, width);
                const CSize least = m_controls->CalcDynamicSize(&dc, 1, mode, borders, width);
                // With more than one control, the reported length is at least that of the tightest
                // layout plus the button's room. If least.cx is 40, a smaller size.cx is raised to
                // 40 + XTP_EXPAND_BUTTON_ROOM.
                if (m_controls->GetVisibleCount() > 1) {
                    if (mode & XTP_LM_HORZDOCK)
                        size.cx = std::max<int>(size.cx, least.cx + XTP_EXPAND_BUTTON_ROOM);
                    else
                        size.cy = std::max<int>(size.cy, least.cy + XTP_EXPAND_BUTTON_ROOM);
                }
                return size;
            }
            // This pass uses the full length. If it leaves a control with kHideWrap, the layout is
            // repeated below with a larger border that keeps room for the button.
            const CSize size = m_controls->CalcDynamicSize(&dc, length, mode, borders, width);
            BOOL anyHidden = FALSE;
            for (int i = 0; i < m_controls->GetCount(); ++i)
                if (m_controls->GetAt(i)->GetHideFlags() & kHideWrap)
                    anyHidden = TRUE;
            if (!anyHidden)
                return size;
        }
        if (mode & XTP_LM_HORZDOCK)
            borders.right += XTP_EXPAND_BUTTON_ROOM;
        else
            borders.bottom += XTP_EXPAND_BUTTON_ROOM;
    }
    const CSize size = m_controls->CalcDynamicSize(&dc, length, mode, borders, width);
    if (expand) {
        expand->SetHideFlags(expand->GetHideFlags() & ~kHideGeneric);
        CSize barSize = size;
        if (paint)
            paint->DrawSpecialControl(&dc, m_barPosition == kBarFloating ? 3 : 0, expand, this,
                                      FALSE, &barSize);
    }
    return size;
}

// Commits whatever the mode says, since the caption buttons are placed from the resulting width.
// With a caption of 16 and a width of 200, right starts at 197, the hide button takes 181 to 197
// and the expand button 165 to 181.
CSize CXTPToolBar::CalcDynamicLayout(int length, DWORD mode)
{
    CClientDC dc(m_hWnd);
    CXTPPaintManager* paint = GetPaintManager();
    CXTPFontDC font(&dc, paint ? paint->GetCommandBarFont(this, FALSE) : nullptr);
    const int caption = paint ? (int)paint->DrawCommandBarGripper(&dc, this, FALSE).cy : 0;
    const CRect borders(kFloatingBorder, caption + kFloatingCaptionExtra, kFloatingBorder,
                        kFloatingBorder);
    CXTPControl* hide = nullptr;
    CXTPControl* expand = nullptr;
    if (m_barType != kBarTypeMenuBar) {
        if (m_closeable) {
            hide = GetSpecialControl(XTP_ID_TOOLBAR_HIDE);
            hide->SetHideFlags(hide->GetHideFlags() | kHideGeneric);
        }
        expand = GetSpecialControl(XTP_ID_TOOLBAR_EXPAND);
        expand->SetHideFlags(expand->GetHideFlags() | kHideGeneric);
    }
    const CSize size = m_controls->CalcDynamicSize(&dc, length, mode | XTP_LM_COMMIT, borders);
    int right = size.cx - kFloatingBorder;
    if (hide) {
        hide->SetHideFlags(hide->GetHideFlags() & ~kHideGeneric);
        hide->SetRect(CRect(right - caption, kFloatingBorder, right, kFloatingBorder + caption));
        right -= caption;
    }
    if (expand) {
        expand->SetWrap(TRUE);
        // When this fails, the button keeps the kHideGeneric flag set before measuring.
        if (right - caption > 0 && XTPHostShowExpandButtonAlways(GetCommandBars())) {
            expand->SetHideFlags(expand->GetHideFlags() & ~kHideGeneric);
            expand->SetRect(
                CRect(right - caption, kFloatingBorder, right, kFloatingBorder + caption));
        }
    }
    return size;
}

int CXTPToolBar::OnHookKeyDown(UINT key)
{
    // Without a dock context the bar acts as one tab stop of its parent: Tab, or Shift+Tab for
    // backwards, moves the focus to the neighbouring dialog item, and the base class does not see
    // the key.
    if (!m_dockContext && key == VK_TAB && GetSafeHwnd()) {
        if (HWND parent = ::GetParent(m_hWnd)) {
            const BOOL back = IsKeyDown(VK_SHIFT);
            if (HWND next = ::GetNextDlgTabItem(parent, m_hWnd, back))
                ::SetFocus(next);
        }
        SetTrackingMode(kTrackingOff);
        return 1;
    }
    return CXTPCommandBar::OnHookKeyDown(key);
}
