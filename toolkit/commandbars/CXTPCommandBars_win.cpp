// The host: its life, the bar list, the frame layout and the docking of bars.
#include "toolkit/commandbars/CXTPCommandBars.h"

#include "toolkit/commandbars/CXTPCommandBarsOptions.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPCustomizeDragSource.h"
#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/CXTPMenuBar.h"
#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/CXTPReBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPCommandBarsRules.h"
#include "toolkit/commandbars/XTPMdiQuery.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "platform/fw/CFrameWnd.h"
#include "toolkit/common/CXTPImageManager.h"

IMPLEMENT_RUNTIMECLASS(CXTPCommandBars, CCmdTarget, 0xFFFF, &CXTPCommandBars::CreateObject)
CObject* CXTPCommandBars::CreateObject()
{
    return new CXTPCommandBars;
}

// SetMenu, Add and AddCustomBar create their bars through these pointers, so a program can put a
// derived class here. An object of an unsuitable class is deleted and the call returns null.
CRuntimeClass* CXTPCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CXTPMenuBar);
CRuntimeClass* CXTPCommandBars::m_pToolBarClass = RUNTIME_CLASS(CXTPToolBar);
CRuntimeClass* CXTPCommandBars::m_pPopupBarClass = RUNTIME_CLASS(CXTPPopupBar);

namespace {

constexpr UINT kMenuBarId = 1;
constexpr DWORD kDockBarWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// Alignment of the edge and border of the opposite edge, top, bottom, left, right.
constexpr DWORD kDockBarEdgeStyles[4] = {0x2800, 0x8200, 0x1400, 0x4100};
// Uses the same order as kDockBarEdgeStyles and m_dockBars. GetDockBarAt casts a position straight
// to that index, so the three must change together.
constexpr UINT kDockBarIds[4] = {kXTPIdDockBarTop, kXTPIdDockBarBottom, kXTPIdDockBarLeft,
                                 kXTPIdDockBarRight};

// Takes a half-built bar out of its dock bar and lets it go.
void DiscardBar(CXTPToolBar* bar)
{
    // SetPosition may already have docked the bar when a later step fails, as when LoadMenuBar
    // fails in SetMenu. The dock bar must forget it before the release, which can destroy it.
    if (CXTPDockBar* dock = bar->GetDockBar()) {
        dock->RemoveCommandBar(bar);
        bar->SetDockBar(nullptr);
    }
    bar->InternalRelease();
}

}  // namespace

CXTPCommandBars::CXTPCommandBars()
{
    m_options = new CXTPCommandBarsOptions;
    // An uncounted back pointer, through which XTPResolveIconOptions finds the paint manager; the
    // destructor clears it.
    m_options->host = this;
    m_dragSource = new CXTPCustomizeDragSource(this);
}

// Tears down in dependency order: the drag control and the bars first, then the dock bars they
// pointed to, then the drag source, the managers and the options.
CXTPCommandBars::~CXTPCommandBars()
{
    if (m_dragControl)
        m_dragControl->InternalRelease();
    m_dragControl = nullptr;
    for (INT_PTR i = 0; i < m_bars.GetSize(); ++i) {
        // The dock bars go next; a bar must not reach them while it dies.
        m_bars[i]->SetDockBar(nullptr);
        m_bars[i]->InternalRelease();
    }
    m_bars.RemoveAll();
    m_menuBar = nullptr;
    for (CXTPDockBar*& dock : m_dockBars) {
        if (dock && dock->GetSafeHwnd())
            dock->DestroyWindow();
        delete dock;
        dock = nullptr;
    }
    delete m_dragSource;
    if (m_paintManager)
        m_paintManager->InternalRelease();
    if (m_imageManager)
        m_imageManager->InternalRelease();
    // The options are reference counted and may outlive the host, so they must not keep a pointer
    // to it.
    m_options->host = nullptr;
    m_options->InternalRelease();
    XTPMenuSoundPlayer()->Stop();
}

void CXTPCommandBars::SetSite(CFrameWnd* frame)
{
    m_site = frame;
    // The answer is stored here and decides whether the popups offer the customise command. The
    // frame therefore needs its window before this call; without one the answer is FALSE.
    m_customizeCommand =
        frame && frame->GetSafeHwnd() ? frame->HasCommandHandler(kXTPIdCustomize) : FALSE;
}

// Creates only the dock bars that are missing, so it can be called again. If a window cannot be
// created it throws, and the edges made before that stay in place.
void CXTPCommandBars::EnableDocking()
{
    for (int i = 0; i < 4; ++i) {
        if (m_dockBars[i])
            continue;
        auto* dock = new CXTPDockBar(this);
        if (!m_site || !dock->Create(m_site, kDockBarWindowStyle | kDockBarEdgeStyles[i],
                                     kDockBarIds[i])) {
            delete dock;
            AfxThrowResourceException();
        }
        // Stored only once its window exists, so the failure path above never leaves a deleted
        // pointer in the array.
        m_dockBars[i] = dock;
    }
}

// The list takes over the caller's reference without adding one; RemoveToolBar or the destructor
// releases it.
void CXTPCommandBars::AppendBar(CXTPToolBar* bar)
{
    m_bars.Add(bar);
}

CXTPMenuBar* CXTPCommandBars::SetMenu(const CString& title, UINT menuId)
{
    CObject* object = m_pMenuBarClass ? m_pMenuBarClass->CreateObject() : nullptr;
    auto* bar = dynamic_cast<CXTPMenuBar*>(object);
    // The cast gives null both for a failed creation and for a class that is no menu bar; deleting
    // a null object is harmless.
    if (!bar) {
        delete object;
        return nullptr;
    }
    bar->SetCommandBars(this);
    bar->EnableDocking(kMenuBarDocking);
    bar->SetTitle(title);
    bar->SetBarID(kMenuBarId);
    // The menu is loaded only after the bar has a position. Either failure discards the bar before
    // it enters the list, so the host stays unchanged.
    if (!bar->SetPosition(kBarTop) || !bar->LoadMenuBar(menuId)) {
        DiscardBar(bar);
        return nullptr;
    }
    // With a menu resource the loaded controls are also kept as the originals, and the id is
    // remembered as GetActiveDocTemplate's answer while no MDI child is active.
    if (menuId != 0) {
        bar->GetControls()->CreateOriginalControls();
        m_menuId = menuId;
    }
    AppendBar(bar);
    m_menuBar = bar;
    return bar;
}

// A null barClass selects m_pToolBarClass. Unlike AddCustomBar, this neither asks the site, nor
// lays out the frame, nor calls OnToolBarAdded.
CXTPToolBar* CXTPCommandBars::Add(const CString& title, XTPBarPosition position,
                                  CRuntimeClass* barClass)
{
    CRuntimeClass* cls = barClass ? barClass : m_pToolBarClass;
    CObject* object = cls ? cls->CreateObject() : nullptr;
    auto* bar = dynamic_cast<CXTPToolBar*>(object);
    if (!bar) {
        delete object;
        return nullptr;
    }
    bar->SetCommandBars(this);
    bar->EnableDocking(kToolBarDocking);
    bar->SetTitle(title);
    if (!bar->SetPosition(position)) {
        DiscardBar(bar);
        return nullptr;
    }
    AppendBar(bar);
    return bar;
}

// Creates a bar that counts as not built in. The site sees it through UWM_TOOLBAR_CREATING before
// it gets its title and position.
CXTPToolBar* CXTPCommandBars::AddCustomBar(const CString& title, UINT id, BOOL tearOff)
{
    CObject* object = m_pToolBarClass ? m_pToolBarClass->CreateObject() : nullptr;
    auto* bar = dynamic_cast<CXTPToolBar*>(object);
    if (!bar) {
        delete object;
        return nullptr;
    }
    bar->SetCommandBars(this);
    if (m_site && m_site->GetSafeHwnd()) {
        XTP_COMMANDBAR_CREATE request{bar, 0, 0, 1, tearOff, title.GetString(), id};
        // The answer and the request are not read back, so the site can influence the result only
        // by changing the bar itself. The request lives on the stack and is valid only during the
        // call.
        m_site->SendMessage(UWM_TOOLBAR_CREATING, 0, reinterpret_cast<LPARAM>(&request));
    }
    // If the bar has a docking context by now, for example because the site enabled docking during
    // the message, its settings are kept.
    if (!bar->GetDockContext())
        bar->EnableDocking(kToolBarDocking);
    bar->SetTitle(title);
    if (!bar->SetPosition(tearOff ? kBarFloating : kBarTop)) {
        DiscardBar(bar);
        return nullptr;
    }
    AppendBar(bar);
    bar->SetBarID(id);
    bar->SetBuiltIn(FALSE);
    bar->SetTearOff(tearOff);
    // A tear-off bar floats and takes no room in the frame, so no layout is needed.
    if (!tearOff)
        RecalcFrameLayout();
    OnToolBarAdded(bar);
    return bar;
}

// A bar that is not in the list is ignored. The list's reference is released last, because the
// steps before it still use the bar and the release may destroy it.
void CXTPCommandBars::RemoveToolBar(CXTPToolBar* bar)
{
    const int index = FindIndex(bar);
    if (index < 0)
        return;
    if (bar->GetSafeHwnd())
        bar->ShowWindow(SW_HIDE);
    bar->m_visible = FALSE;
    if (CXTPDockBar* dock = bar->GetDockBar()) {
        dock->RemoveCommandBar(bar);
        bar->SetDockBar(nullptr);
        // Runs after the bar has left its dock bar, so the new layout no longer reserves room for
        // it.
        RecalcFrameLayout();
    }
    OnToolBarRemoved(bar);
    m_bars.RemoveAt(index);
    bar->InternalRelease();
}

CXTPToolBar* CXTPCommandBars::GetAt(int index) const
{
    // Out-of-range indexes give null, which ToggleVisible relies on.
    return index >= 0 && index < GetCount() ? m_bars[index] : nullptr;
}

int CXTPCommandBars::FindIndex(const CXTPCommandBar* bar) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_bars[i] == bar)
            return i;
    return -1;
}

CXTPToolBar* CXTPCommandBars::GetToolBar(UINT barId) const
{
    // Id 0 finds nothing, even if a bar carries it. Among bars with equal ids the first in list
    // order is returned.
    if (barId == 0)
        return nullptr;
    for (int i = 0; i < GetCount(); ++i)
        if (m_bars[i]->GetBarID() == barId)
            return m_bars[i];
    return nullptr;
}

void CXTPCommandBars::ToggleVisible(int index)
{
    if (CXTPToolBar* bar = GetAt(index))
        bar->SetVisible(!bar->IsVisible());
}

CXTPPaintManager* CXTPCommandBars::GetPaintManager() const
{
    return m_paintManager ? m_paintManager : XTPPaintManager();
}

CXTPImageManager* CXTPCommandBars::GetImageManager() const
{
    return m_imageManager ? m_imageManager : XTPImageManager();
}

// Takes over one reference from the caller and adds none; the manager it replaces is released.
// After null, GetPaintManager falls back to XTPPaintManager().
void CXTPCommandBars::SetPaintManager(CXTPPaintManager* manager)
{
    if (m_paintManager)
        m_paintManager->InternalRelease();
    m_paintManager = manager;
}

// Ownership works as in SetPaintManager: the caller's reference passes to the host.
void CXTPCommandBars::SetImageManager(CXTPImageManager* manager)
{
    if (m_imageManager)
        m_imageManager->InternalRelease();
    m_imageManager = manager;
}

void CXTPCommandBars::RecalcFrameLayout(BOOL delay)
{
    // A request made while the layout is locked is dropped, not remembered, so whoever lifts the
    // lock has to ask for a layout again.
    if (m_layoutLock > 0 || !m_site || !m_site->GetSafeHwnd())
        return;
    if (delay)
        m_site->DelayRecalcLayout();
    else
        m_site->RecalcLayout(FALSE);
}

// The docking state is switched first; if that fails, the bar stays where it was and the result is
// FALSE.
BOOL CXTPCommandBars::DockCommandBar(CXTPToolBar* bar, LPCRECT rect, CXTPDockBar* dockBar)
{
    if (!bar || !dockBar || !bar->SetDockingState(m_site, FALSE))
        return FALSE;
    // A bar belongs to one dock bar at a time, so it leaves the old one first. Within the same
    // dock bar it is only placed anew.
    if (CXTPDockBar* old = bar->GetDockBar(); old && old != dockBar)
        old->RemoveCommandBar(bar);
    dockBar->DockCommandBar(bar, rect);
    bar->SetDockBar(dockBar);
    bar->m_barPosition = static_cast<XTPBarPosition>(dockBar->GetPosition());
    return TRUE;
}

BOOL CXTPCommandBars::DockCommandBar(CXTPToolBar* bar, XTPBarPosition position)
{
    // A position without a dock bar gives null here, and the docking then returns FALSE.
    return DockCommandBar(bar, nullptr, GetDockBarAt(position));
}

BOOL CXTPCommandBars::FloatCommandBar(CXTPToolBar* bar)
{
    if (!bar || !bar->SetDockingState(m_site, TRUE))
        return FALSE;
    if (CXTPDockBar* dock = bar->GetDockBar()) {
        dock->RemoveCommandBar(bar);
        bar->SetDockBar(nullptr);
    }
    bar->m_barPosition = kBarFloating;
    return TRUE;
}

CXTPDockBar* CXTPCommandBars::GetDockBar(int index) const
{
    return index >= 0 && index < 4 ? m_dockBars[index] : nullptr;
}

CXTPDockBar* CXTPCommandBars::GetDockBarAt(XTPBarPosition position) const
{
    return GetDockBar(static_cast<int>(position));
}

// Collects the screen rectangles of the existing dock bars and lets XTPCanDockIndex choose. With
// only top and left present, slots 1 and 3 stay null, and a current left dock bar gives
// currentIndex 2.
CXTPDockBar* CXTPCommandBars::CanDock(CPoint screenPoint, CXTPDockBar* current) const
{
    CRect rects[4];
    const CRect* present[4] = {nullptr, nullptr, nullptr, nullptr};
    int currentIndex = -1;
    for (int i = 0; i < 4; ++i) {
        if (!m_dockBars[i] || !m_dockBars[i]->GetSafeHwnd())
            continue;
        m_dockBars[i]->GetWindowRect(&rects[i]);
        present[i] = &rects[i];
        if (m_dockBars[i] == current)
            currentIndex = i;
    }
    const int index = XTPCanDockIndex(screenPoint, present, currentIndex);
    return index < 0 ? nullptr : m_dockBars[index];
}

void CXTPCommandBars::SetCustomizeWindow(CWnd* window)
{
    m_dragSource->SetCustomizeWindow(window);
}

CWnd* CXTPCommandBars::GetCustomizeWindow() const
{
    return m_dragSource->GetCustomizeWindow();
}

// The host holds one reference to the drag control. The change message goes out even when the
// control is the same as before.
void CXTPCommandBars::SetDragControl(CXTPControl* control)
{
    if (control != m_dragControl) {
        if (CXTPControl* old = m_dragControl) {
            // Cleared before the redraw, so that drawing code asking the host no longer finds the
            // old control. Its release comes last because the redraw still needs it.
            m_dragControl = nullptr;
            old->RedrawParent();
            old->InternalRelease();
        }
        m_dragControl = control;
        if (control) {
            control->InternalAddRef();
            control->RedrawParent();
        }
    }
    // The customise window is told when there is one, otherwise the site.
    CWnd* target = GetCustomizeWindow() ? GetCustomizeWindow() : m_site;
    if (target && target->GetSafeHwnd())
        target->SendMessage(UWM_DRAGCONTROL_CHANGED, 0, 0);
}

void CXTPCommandBars::SetQuickCustomizeMode(BOOL on)
{
    // Set when the mode is switched off as well, so it records that quick customisation was
    // touched, not that it is active.
    m_options->customized = TRUE;
    m_quickCustomize = on;
    m_customize = on;
    SetDragControl(nullptr);
}

BOOL CXTPCommandBars::IsCommandHidden(UINT id)
{
    return m_options->IsCommandHidden(id);
}

void CXTPCommandBars::SetCommandUsed(UINT id)
{
    m_options->SetCommandUsed(id);
}

BOOL CXTPCommandBars::IsControlHidden(CXTPControl* control)
{
    if (!control)
        return FALSE;
    // Lists the controls inside a popup control for the hiding rule; other types, and popups
    // without a bar, give an empty list.
    auto children = [](const CXTPControl* c) {
        std::vector<const CXTPControl*> items;
        CXTPCommandBar* popup = XTPIsPopupControlType(c->GetType()) ? c->GetCommandBar() : nullptr;
        if (popup && popup->GetControls())
            for (int i = 0; i < popup->GetControlCount(); ++i)
                items.push_back(popup->GetControl(i));
        return items;
    };
    return XTPIsControlHidden(
        *m_options, static_cast<const CXTPControl*>(control), children,
        [](const CXTPControl* c) { return static_cast<UINT>(c->GetID()); },
        [](const CXTPControl* c) { return static_cast<int>(c->GetType()); });
}

// The site's rebar, when it has one, hosts the toolbars in bands.
static CXTPReBar* XTPHostReBar(CFrameWnd* site)
{
    if (!site || !site->GetSafeHwnd())
        return nullptr;
    // The permanent map holds only windows that already have a lasting C++ object, so no temporary
    // wrapper is made; a missing or different window gives null.
    HWND child = ::GetDlgItem(site->GetSafeHwnd(), kXTPIdReBar);
    return dynamic_cast<CXTPReBar*>(CWnd::FromHandlePermanent(child));
}

void CXTPCommandBars::OnToolBarAdded(CXTPToolBar* bar)
{
    if (CXTPReBar* rebar = XTPHostReBar(m_site))
        rebar->AddToolBar(bar, CXTPReBar::kToolBarBandStyle);
}

void CXTPCommandBars::OnToolBarRemoved(CXTPToolBar* bar)
{
    // m_menuBar holds no reference of its own and has to be cleared before RemoveToolBar releases
    // the bar.
    if (bar == m_menuBar)
        m_menuBar = nullptr;
    if (CXTPReBar* rebar = XTPHostReBar(m_site))
        rebar->RemoveBar(bar);
}

XTPIconOptionRefs XTPResolveIconOptions(CXTPCommandBarsOptions* options)
{
    // A host without its own manager yields the one from XTPPaintManager(), so writing through
    // these pointers changes that manager's options. The pointers must not be kept beyond the
    // manager's life.
    CXTPPaintManager* paint = options->host ? options->host->GetPaintManager() : nullptr;
    if (!paint)
        return {&options->iconsWithShadow, &options->useDisabledIcons, &options->useFadedIcons};
    return {&paint->m_iconsWithShadow, &paint->m_useDisabledIcons, &paint->m_useFadedIcons};
}

// Returns 0 without an MDI client, the active child's menu id when there is a child, and otherwise
// the id that SetMenu stored.
UINT CXTPCommandBars::GetActiveDocTemplate()
{
    const HWND client = m_site ? XTPFindMdiClient(m_site->GetSafeHwnd()) : nullptr;
    if (!client)
        return 0;
    const HWND child = XTPGetActiveMdiChild(client);
    // Child frames carry no document templates here, only their own menu resource.
    return child ? XTPGetMdiChildMenuId(child) : m_menuId;
}
