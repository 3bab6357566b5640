// The popup bar: showing, direction and position, tracking, closing and the modal loop.
#include "toolkit/commandbars/CXTPPopupBar.h"

#include "platform/base/WorkOnStack.h"

#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPCommandBarsOptions.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPShortcutManager.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "toolkit/commandbars/controls/CXTPControlPopup.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CGdiObject.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/MessagePump.h"
#include "platform/base/WorkOnStack.h"
#include "toolkit/common/CXTPDrawHelpers.h"

#include <cstdlib>

// Shows a popup, finds its place on the screen, keeps it tracking and takes it down again. Popup
// creates the window on demand, lets the command window prepare the items, then works out
// direction, size and position in that order before tracking starts. Ending the tracking in
// SetTrackingMode destroys the window but not necessarily the object, which counted references
// hold during the calls that may close it. While the popup is open, DelayLayout repeats the
// direction, size and position steps whenever its content changes.
IMPLEMENT_RUNTIMECLASS(CXTPPopupBar, CXTPCommandBar, VERSIONABLE_SCHEMA | 8,
                       &CXTPPopupBar::CreateObject)
CObject* CXTPPopupBar::CreateObject()
{
    return new CXTPPopupBar;
}

namespace {

constexpr UINT kMsgKickIdle = 0x036A;

// The thread's pre-translation: the application's, or the windows' own without one.
BOOL PreTranslateForThread(MSG* msg)
{
    if (CWinApp* app = AfxGetApp())
        return app->PreTranslateMessage(msg);
    return FwPreTranslateMessage(msg);
}

// A message without a window has to go back to the thread's queue, since posting it to a null
// window would lose its way. Either way it is placed behind messages already waiting.
void RepostMessage(const MSG& msg)
{
    if (msg.hwnd)
        ::PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    else
        ::PostThreadMessageA(::GetCurrentThreadId(), msg.message, msg.wParam, msg.lParam);
}

constexpr DWORD kPopupStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

const char* PopupBarClassName()
{
    // Registered on first use and only once, as the static keeps the name for all later popups.
    static const char* name = XTPRegisterBarClass("XTPPopupBarWindow", CS_DBLCLKS);
    return name;
}

// Holds the caller's pointer and no copy, so the rectangle must stay alive until the override is
// replaced.
const CRect* g_workAreaOverride = nullptr;

}  // namespace

CXTPPopupBar::CXTPPopupBar()
{
    m_barType = kBarTypePopup;
    m_barPosition = kBarPopup;
    m_mruWidth = 0;
}

CXTPPopupBar::~CXTPPopupBar() = default;

// The class can be exchanged through m_pPopupBarClass. If none is set, or it creates something
// that is not a popup bar, that object is deleted and a plain popup is used, so the result is
// never null.
CXTPPopupBar* CXTPPopupBar::CreatePopupBar(CXTPCommandBars* commandBars)
{
    CRuntimeClass* cls = CXTPCommandBars::m_pPopupBarClass;
    CObject* object = cls ? cls->CreateObject() : nullptr;
    auto* bar = dynamic_cast<CXTPPopupBar*>(object);
    if (!bar) {
        delete object;
        bar = new CXTPPopupBar;
    }
    bar->SetCommandBars(commandBars);
    return bar;
}

// Returns the previous override, so that a caller can put it back; null restores the monitor's own
// work area.
const CRect* CXTPPopupBar::SetWorkAreaOverride(const CRect* workArea)
{
    const CRect* old = g_workAreaOverride;
    g_workAreaOverride = workArea;
    return old;
}

// Windows destroys child windows together with their parent, so hosted ones are hidden and moved
// out first and can be used again at the next opening.
BOOL CXTPPopupBar::DestroyWindow()
{
    if (!GetSafeHwnd())
        return FALSE;
    // Hosted child windows go back to the site before the popup goes.
    CWnd* site = GetSite();
    HWND child = ::GetWindow(m_hWnd, GW_CHILD);
    while (child) {
        // Fetched before SetParent, which takes the child out of this chain of siblings.
        HWND next = ::GetWindow(child, GW_HWNDNEXT);
        ::ShowWindow(child, SW_HIDE);
        ::SetParent(child, site ? site->GetSafeHwnd() : nullptr);
        child = next;
    }
    return CXTPCommandBar::DestroyWindow();
}

// Under a redraw lock, or before the window exists, the request is only noted in m_pending.
void CXTPPopupBar::DelayRedraw()
{
    if (m_redrawLock > 0 || !GetSafeHwnd())
        m_pending |= kPendingRedraw;
    else
        Invalidate(FALSE);
}

// The window starts hidden and without a size; AdjustPosition gives it both place and visibility.
// A right-to-left site passes its mirrored layout on to the popup.
BOOL CXTPPopupBar::CreatePopupWindow()
{
    CWnd* site = GetSite();
    DWORD exStyle = WS_EX_TOOLWINDOW;
    if (site && site->GetSafeHwnd() && (site->GetExStyle() & WS_EX_LAYOUTRTL))
        exStyle |= WS_EX_LAYOUTRTL;
    return CreateEx(exStyle, PopupBarClassName(), "", kPopupStyle, CRect(0, 0, 0, 0), site, 0);
}

// Returns FALSE only when the window cannot be created. The control is stored first, because the
// parent bar and the direction are both found through it.
BOOL CXTPPopupBar::Popup(CXTPControlPopup* control, BOOL keyboard)
{
    m_controlPopup = control;
    if (!GetSafeHwnd() && !CreatePopupWindow())
        return FALSE;
    {
        XTPRedrawLock lock(this);
        // Sent before anything is measured, so that items added or removed by the handler are part
        // of the layout.
        if (CWnd* target = GetCommandWindow(); target && target->GetSafeHwnd())
            target->SendMessage(UWM_POPUP_INITIALIZING, 0, (LPARAM)this);
        m_gripperHot = FALSE;
        m_expandButtonShown = FALSE;
        // Customizing needs every item within reach, so the popup then opens expanded whatever the
        // mouse manager says.
        m_expanded = IsCustomizeMode() ? TRUE : XTPMouseManager()->GetExpandedPeriod();
        UpdateDirection();
        AdjustPosition(CalcDynamicLayout(0, 0));
        SetTrackingMode(kTrackingOn, keyboard, FALSE);
        // Requests noted during the setup are dropped, because the layout they ask for has just
        // been made. Those raised by OnUpdateCmdUI below still count.
        m_pending = 0;
        OnUpdateCmdUI(TRUE);
        Animate();
        XTPMenuSoundPlayer()->Play(xtpSoundMenuPopup);
        CastShadow();
    }
    return TRUE;
}

void CXTPPopupBar::CastShadow()
{
    if (m_barPosition != kBarPopup || !m_showShadow || !GetSafeHwnd())
        return;
    // Removed before being set, so repeated calls replace the shadow instead of adding another.
    XTPShadowsManager()->RemoveShadows(this);
    XTPShadowsManager()->SetShadow(this, m_exclude);
}

int CXTPPopupBar::GetAnimationType() const
{
    // Host-less popups and popups hosting windows never animate.
    CXTPCommandBars* host = GetCommandBars();
    if (!host || (GetSafeHwnd() && ::GetWindow(m_hWnd, GW_CHILD)))
        return kAnimateNone;
    return ChooseAnimation(host->GetCommandBarsOptions()->animation);
}

// The random number, from 0 to 2, is for options that leave the choice open. A system setting
// counts as on only if the query for it succeeded.
int CXTPPopupBar::ChooseAnimation(int option)
{
    BOOL animation = FALSE, fade = FALSE;
    const BOOL animationKnown = ::SystemParametersInfoA(SPI_GETMENUANIMATION, 0, &animation, 0);
    const BOOL fadeKnown = ::SystemParametersInfoA(SPI_GETMENUFADE, 0, &fade, 0);
    return PopupAnimationType(option, std::rand() % 3, animationKnown && animation,
                              fadeKnown && fade);
}

void CXTPPopupBar::Animate()
{
    CXTPCommandBar* parent = GetParentCommandBar();
    const int type = GetAnimationType();
    if ((!parent || parent->GetAnimateNextPopup()) && !IsCustomizeMode() &&
        type >= kAnimateSlide && type <= kAnimateFade) {
        if (m_controlPopup)
            m_controlPopup->InvalidateParent();
        // What lies under and around the popup is painted to the end first, so that no late
        // repaint falls into the animation.
        if (parent && parent->GetSafeHwnd())
            parent->UpdateWindow();
        if (CWnd* site = GetSite(); site && site->GetSafeHwnd())
            site->UpdateWindow();
        CRect client;
        GetClientRect(&client);
        CClientDC target(this);
        CDC source;
        CBitmap image;
        // The finished popup is drawn off screen and revealed from there. If the DC or bitmap
        // cannot be made, the popup simply appears without animation.
        if (source.CreateCompatibleDC(&target) &&
            image.CreateCompatibleBitmap(target, client.Width(), client.Height())) {
            ScopedSelect select(source, image);
            DrawCommandBar(&source);
            if (CXTPPaintManager* paint = GetPaintManager())
                paint->AnimatePopup(&target, &source, client, type);
        }
    }
    // Cleared whether or not anything was animated, so the parent's permission covers one popup
    // only.
    if (parent)
        parent->SetAnimateNextPopup(FALSE);
}

BOOL CXTPPopupBar::SetTrackingMode(int mode, BOOL selectFirst, BOOL keyboard)
{
    // Closing may release the last reference held elsewhere.
    InternalAddRef();
    const BOOL changed = CXTPCommandBar::SetTrackingMode(mode, selectFirst, keyboard);
    if (changed && mode == kTrackingOff) {
        CWnd* site = GetSite();
        // Read before the window is destroyed, as the handle is needed afterwards for the
        // notification.
        const HWND siteWindow = site ? site->GetSafeHwnd() : nullptr;
        DestroyWindow();
        if (CXTPCommandBar* parent = GetParentCommandBar())
            parent->SetPopuped(-1);
        if (siteWindow) {
            // A close or a command held while the menu was open comes next, at once: the frame
            // is then painted in its turn rather than first, which on a loaded machine kept the
            // request waiting for a second or more.
            if (!AreRequestsHeld())
                ::UpdateWindow(siteWindow);
            ::SendMessageA(siteWindow, UWM_POPUP_CLOSED, 0, (LPARAM)this);
        }
        // Cleared last: the parent bar is found through this pointer, and the parent must first be
        // told that its popup is gone.
        m_controlPopup = nullptr;
    }
    InternalRelease();
    return changed;
}

// Scrolls a selected item into view if it was scrolled out. With m_firstVisible at 4, selecting 2
// makes 2 the first item; selecting 9 below the visible part sets m_endPosition to 10 and fills
// the window upwards from there.
BOOL CXTPPopupBar::SetSelected(int selected, BOOL keyboard)
{
    if (!CXTPCommandBar::SetSelected(selected, keyboard))
        return FALSE;
    CXTPControl* control = GetControl(selected);
    if (m_scrolling && control && (control->GetHideFlags() & kHideScroll)) {
        CRect client;
        GetClientRect(&client);
        if (selected < m_firstVisible) {
            m_firstVisible = selected;
            LayoutScrolled(client.Size(), FALSE, TRUE);
        } else {
            m_endPosition = selected + 1;
            LayoutScrolled(client.Size(), TRUE, TRUE);
        }
    }
    return TRUE;
}

BOOL CXTPPopupBar::IsVisible() const
{
    return GetSafeHwnd() && IsWindowVisible();
}

void CXTPPopupBar::OnRecalcLayout()
{
    DelayLayout();
}

CXTPCommandBar* CXTPPopupBar::GetParentCommandBar() const
{
    return m_controlPopup ? m_controlPopup->GetParent() : nullptr;
}

void CXTPPopupBar::DelayLayout()
{
    // The first test stops a layout from starting another. A popup that is closed or not tracking
    // needs none, since Popup lays it out when it opens.
    if (m_inLayout || !GetSafeHwnd() || m_tracking == kTrackingOff)
        return;
    XTPShadowsManager()->RemoveShadows(this);
    UpdateDirection();
    AdjustPosition(CalcDynamicLayout(0, 0));
    CastShadow();
    // A control on an ordinary bar has a shadow of its own that meets the popup's, so it is
    // brought up to date after the popup has moved.
    if (m_showShadow && m_controlPopup && m_controlPopup->GetParent() &&
        m_controlPopup->GetParent()->GetPosition() != kBarPopup &&
        m_controlPopup->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)))
        static_cast<CXTPControlPopup*>(m_controlPopup)->UpdateShadow();
    Invalidate(FALSE);
    m_animateExpansion = FALSE;
}

// Sets a text only when it differs from the present one, which spares unchanged controls. Hidden
// controls and those with id 0 are passed over.
void CXTPPopupBar::UpdateShortcuts()
{
    // The texts come from the frame of the host's site; host-less popups keep their own.
    CXTPCommandBars* host = GetCommandBars();
    if (!host || !host->GetSite())
        return;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* control = GetControl(i);
        if (!control->IsVisible() || control->GetID() == 0)
            continue;
        CString text;
        if (CXTPShortcutManager::Instance()->FindDefaultAccelerator(control->GetID(), text, host) &&
            text != control->GetAutoShortcutText())
            control->SetAutoShortcutText(text);
    }
}

// Derives the opening side and the rectangle to keep clear from the control that opened the popup.
// Without such a control the present values stay, so a popup opened on its own keeps what it was
// given.
void CXTPPopupBar::UpdateDirection()
{
    if (!m_controlPopup)
        return;
    CXTPCommandBar* parent = m_controlPopup->GetParent();
    int direction = 0;
    CWnd* site = GetSite();
    const BOOL rtl = site && site->GetSafeHwnd() && (site->GetExStyle() & WS_EX_LAYOUTRTL);
    if ((m_controlPopup->GetFlags() & kFlagLeftPopup) || rtl)
        direction = kPopupLeft;
    const XTPBarPosition position = parent ? parent->GetPosition() : kBarPopup;
    if (position == kBarLeft || position == kBarPopup) {
        // A submenu goes on to the left if its parent popup did, so that a chain of menus does not
        // turn back over itself.
        if (parent && parent->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)) &&
            (static_cast<CXTPPopupBar*>(parent)->m_direction & kPopupLeft))
            direction = kPopupLeft;
    } else if (position == kBarRight) {
        direction = kPopupLeft;
    } else {
        // Adds to the direction instead of replacing it: a popup flagged as left under a
        // horizontal bar opens down and left.
        direction |= kPopupDown;
    }
    CRect exclude = m_controlPopup->GetRect();
    // A combo box on a bar drops straight down, whatever was chosen above; inside a popup it
    // follows the ordinary rules.
    if (m_controlPopup->GetType() == kControlComboBox && parent &&
        parent->GetType() != kBarTypePopup)
        direction = kPopupDown;
    else if (m_controlPopup->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)))
        static_cast<CXTPControlPopup*>(m_controlPopup)->AdjustExcludeRect(exclude);
    if (parent && parent->GetSafeHwnd())
        parent->ClientToScreen(&exclude);
    m_direction = direction;
    m_exclude = exclude;
    // For an excluded area from (100, 20) to (160, 40), a popup opening down starts at (100, 40)
    // and one opening sideways at (160, 20).
    m_popupOrigin = (direction & kPopupDown) ? CPoint(exclude.left, exclude.bottom)
                                             : CPoint(exclude.right, exclude.top);
}

// The override comes first, then the monitor under the cursor if there is nothing to keep clear,
// else the monitor that holds the excluded area.
void CXTPPopupBar::AdjustPosition(CSize size)
{
    CRect work;
    if (g_workAreaOverride)
        work = *g_workAreaOverride;
    else if (m_exclude.IsRectEmpty())
        work = CXTPDrawHelpers::GetWorkAreaAtCursor();
    else
        work = CXTPDrawHelpers::GetWorkAreaOfRect(m_exclude);
    const PopupPlacement place = AdjustPopupPosition(m_popupOrigin.x, m_popupOrigin.y, size.cx,
                                                     size.cy, m_direction, m_exclude, work);
    // Stored back because the placement may have changed the side, and submenus read m_direction
    // from their parent.
    m_direction = place.direction;
    m_scrolling = place.scrolling;
    if (m_scrolling) {
        // Each new placement starts at the first item. The scrolled layout uses the size that was
        // granted, not the one asked for.
        m_firstVisible = 0;
        LayoutScrolled(CSize(place.cx, place.cy), FALSE, FALSE);
    }
    SetWindowPos(HWND_TOPMOST, place.x, place.y, place.cx, place.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Blocks until tracking ends. TRUE means the popup was closed in the normal way; FALSE means a
// quit request or a failed GetMessage, after which tracking is ended here.
BOOL CXTPPopupBar::PumpTrackingMessages()
{
    // Closing the popup from a dispatched message could delete the object while the loop still
    // reads m_tracking.
    InternalAddRef();
    BOOL ended = TRUE;
    while (m_tracking != kTrackingOff) {
        MSG msg;
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The program's own loop must still see the quit request.
            ::PostQuitMessage((int)msg.wParam);
            ended = FALSE;
            break;
        }
        if (got == -1) {
            ended = FALSE;
            break;
        }
        if (m_tracking == kTrackingOff) {
            // Closed while the message was fetched: it belongs to whoever comes next.
            RepostMessage(msg);
            break;
        }
        if (msg.message == kMsgKickIdle)
            continue;
        if (!PreTranslateForThread(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    if (m_tracking != kTrackingOff)
        SetTrackingMode(kTrackingOff);
    InternalRelease();
    return ended;
}

// Takes over the popup's settings only from another popup bar; from other bars just the base part
// is copied. Tracking, scrolling and window state are not carried over.
void CXTPPopupBar::Copy(CXTPCommandBar* source, BOOL recursive)
{
    CXTPCommandBar::Copy(source, recursive);
    if (!source || !source->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
        return;
    auto* popup = static_cast<CXTPPopupBar*>(source);
    m_tearOffPopup = popup->m_tearOffPopup;
    m_tearOffCaption = popup->m_tearOffCaption;
    m_tearOffId = popup->m_tearOffId;
    m_tearOffWidth = popup->m_tearOffWidth;
    m_showShadow = popup->m_showShadow;
    m_borders = popup->m_borders;
}

CXTPCommandBar* CXTPPopupBar::Clone(BOOL recursive)
{
    return CXTPCommandBar::Clone(recursive);
}

IMPLEMENT_RUNTIMECLASS(CXTPPopupToolBar, CXTPPopupBar, VERSIONABLE_SCHEMA | 8,
                       &CXTPPopupToolBar::CreateObject)
CObject* CXTPPopupToolBar::CreateObject()
{
    return new CXTPPopupToolBar;
}

CXTPPopupToolBar::CXTPPopupToolBar()
{
    // Replaces the popup type set by the base constructor, while the position stays kBarPopup.
    // Code that checks the type therefore sees an ordinary bar, and code that checks the position
    // sees a popup.
    m_barType = kBarTypeNormal;
}

CXTPPopupToolBar* CXTPPopupToolBar::CreatePopupToolBar(CXTPCommandBars* commandBars)
{
    auto* bar = new CXTPPopupToolBar;
    bar->SetCommandBars(commandBars);
    return bar;
}

CXTPCommandBar* CXTPPopupToolBar::Clone(BOOL recursive)
{
    return CXTPCommandBar::Clone(recursive);
}
