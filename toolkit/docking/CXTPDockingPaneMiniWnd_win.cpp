// Floating frames in layouts: the top container they hold, copies, storing and loading, and
// the caption of the frame window when it has one.
#include "CXTPDockingPaneMiniWnd.h"

#include "CXTPDockingPane.h"
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "toolkit/common/CXTPPropExchange.h"

namespace {

constexpr int kCollapsedExtraHeight = 8;

}  // namespace

CXTPDockingPaneMiniWnd::CXTPDockingPaneMiniWnd(CXTPDockingPaneLayout* layout)
    : CXTPDockingPaneBase(kDockingTypeMiniWnd, layout)
{
    m_captionButtons.Add(new CXTPDockingPaneCaptionButton(kCaptionButtonClose, this));
    m_captionButtons.Add(new CXTPDockingPaneCaptionButton(kCaptionButtonAutoHide, this));
}

CXTPDockingPaneMiniWnd::~CXTPDockingPaneMiniWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

void CXTPDockingPaneMiniWnd::SetTopContainer(CXTPDockingPaneSplitterContainer* container)
{
    m_topContainer = container;
    if (container) {
        container->SetParentContainer(this);
        container->SetDockingSite(this);
    }
}

void CXTPDockingPaneMiniWnd::Init(CXTPDockingPaneBase* object, const RECT& screenRect)
{
    m_windowRect = screenRect;
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    if (object->GetType() == kDockingTypePane) {
        auto* tabbed = static_cast<CXTPDockingPaneTabbedContainer*>(
            manager->OnCreatePane(kDockingTypeTabbedContainer, m_layout));
        tabbed->InitFromPane(static_cast<CXTPDockingPane*>(object), this);
        object = tabbed;
    }
    auto* top = static_cast<CXTPDockingPaneSplitterContainer*>(
        manager->OnCreatePane(kDockingTypeSplitterContainer, m_layout));
    top->Init(object, TRUE, this);
    SetTopContainer(top);
    OnChildContainerChanged(top);
    DelayRecalcSite();
}

void CXTPDockingPaneMiniWnd::UpdateCaption()
{
    if (!m_hWnd || !m_topContainer)
        return;
    CXTPDockingPaneBaseList containers;
    m_topContainer->FindPanes(kDockingTypeTabbedContainer, containers);
    const size_t n = containers.size();
    for (CXTPDockingPaneBase* c : containers)
        static_cast<CXTPDockingPaneTabbedContainer*>(c)->SetShowCaption(n != 1);
    const CXTPDockingPaneManager* manager = GetDockingPaneManager();
    SetWindowText(n == 1 ? static_cast<CXTPDockingPaneTabbedContainer*>(containers[0])
                               ->GetSelectedTitle()
                               .GetString()
                         : manager->GetFloatingFrameCaption().GetString());
    if (n > 0 && !IsWindowVisible())
        ShowWindow(SW_SHOWNA);
    if (n > 0) {
        CXTPDockingPaneBaseList panes;
        m_topContainer->FindPanes(kDockingTypePane, panes);
        BOOL closable = FALSE;
        for (CXTPDockingPaneBase* p : panes)
            closable |= !(static_cast<CXTPDockingPane*>(p)->GetOptions() & kPaneNoCloseable);
        if (!closable || !m_closeEnabled) {
            if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE))
                ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (closable ? MF_ENABLED : MF_GRAYED));
            m_closeEnabled = closable;
        }
        CRect r;
        CWnd::GetWindowRect(&r);
        MoveWindow(r);
    }
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void CXTPDockingPaneMiniWnd::OnChildContainerChanged(CXTPDockingPaneBase* /*child*/)
{
    UpdateCaption();
}

void CXTPDockingPaneMiniWnd::Copy(CXTPDockingPaneMiniWnd* source, CXTPPaneToPaneMap* map)
{
    if (source->m_topContainer) {
        auto* top = static_cast<CXTPDockingPaneSplitterContainer*>(
            source->m_topContainer->Clone(m_layout, map, 0));
        SetTopContainer(top);
    }
    m_windowRect = source->m_windowRect;
    if (source->m_hWnd)
        source->CWnd::GetWindowRect(&m_windowRect);
    m_collapsed = source->m_collapsed;
    m_expandedHeight = source->m_expandedHeight;
    if (m_collapsed) {
        const CXTPDockingPanePaintManager* paint = GetPaintManager();
        m_windowRect.bottom =
            m_windowRect.top + (paint ? paint->GetCaptionHeight() : 0) + kCollapsedExtraHeight;
    }
}

CXTPDockingPaneBase* CXTPDockingPaneMiniWnd::Clone(CXTPDockingPaneLayout* layout,
                                                   CXTPPaneToPaneMap* map, DWORD /*flags*/)
{
    auto* copy = NewCopyIn<CXTPDockingPaneMiniWnd>(layout, map);
    copy->Copy(this, map);
    return copy;
}

void CXTPDockingPaneMiniWnd::RemovePane(CXTPDockingPaneBase* child)
{
    if (child != m_topContainer)
        return;
    child->SetParentContainer(nullptr);
    m_topContainer = nullptr;
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    m_collapsed = FALSE;
}

BOOL CXTPDockingPaneMiniWnd::IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* button)
{
    if (button->GetID() == kCaptionButtonClose)
        return m_closeEnabled;
    if (button->GetID() == kCaptionButtonAutoHide)
        button->SetState(m_collapsed ? kCaptionButtonStateUnpinned : 0);
    return TRUE;
}

BOOL CXTPDockingPaneMiniWnd::DoPropExchange(CXTPPropExchange* px, const CXTPPaneIndexMap* map)
{
    ExchangeDockingSize(px);
    int rect[4] = {m_windowRect.top, m_windowRect.bottom, m_windowRect.left, m_windowRect.right};
    ExchangeInt(px, "WindowRectTopPos", &rect[0]);
    ExchangeInt(px, "WindowRectBottomPos", &rect[1]);
    ExchangeInt(px, "WindowRectLeftPos", &rect[2]);
    ExchangeInt(px, "WindowRectRightPos", &rect[3]);
    ExchangeBool(px, "Collapsed", &m_collapsed, FALSE);
    ExchangeIntDefault(px, "ExpandedHeight", &m_expandedHeight, 0);
    int top = XTPPaneIndex(m_topContainer);
    ExchangeInt(px, "TopContaner", &top);
    if (px->IsStoring())
        return TRUE;
    m_windowRect = CRect(rect[2], rect[0], rect[3], rect[1]);
    CXTPDockingPaneBase* container = XTPLookUpPane(map, top, kDockingTypeSplitterContainer);
    if (!container || container->GetContainer() || container->ContainsPane(this))
        return FALSE;
    SetTopContainer(static_cast<CXTPDockingPaneSplitterContainer*>(container));
    return TRUE;
}
