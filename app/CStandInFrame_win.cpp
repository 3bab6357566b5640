// The stand-in main frame: the view on the left, the help pane on the right.
#include "app/CStandInFrame.h"

#include "app/CZELIMDoc.h"
#include "app/HelpPageRules.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CView.h"

IMPLEMENT_DYNCREATE(CStandInFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CStandInFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CStandInFrame::CStandInFrame() : HelpPane(nullptr)
{
}

CStandInFrame::~CStandInFrame()
{
    if (GetDocWindows().frame == this)
        GetDocWindows().frame = nullptr;
}

int CStandInFrame::OnCreate(LPCREATESTRUCTA cs)
{
    // Known before the view and the document ask for it.
    GetDocWindows().frame = this;
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!HelpPane.Create(this))
        return -1;
    HelpPane.ShowWindow(SW_SHOW);
    ModifyStyle(0, WS_CLIPCHILDREN);
    RecalcLayout();
    return 0;
}

void CStandInFrame::OnDestroy()
{
    if (GetDocWindows().frame == this)
        GetDocWindows().frame = nullptr;
    CFrameWnd::OnDestroy();
}

BOOL CStandInFrame::OnEraseBkgnd(CDC* dc)
{
    return TRUE;  // the view and the pane cover the client area
}

CZELIMDoc* CStandInFrame::GetActiveDocument()
{
    return dynamic_cast<CZELIMDoc*>(CFrameWnd::GetActiveDocument());
}

void CStandInFrame::ShowHelpPage(const char* page, const char* title, const char* text, int flag)
{
    HelpPane.LoadPage(FrameHelpPageName(page), title, text, flag);
}

void CStandInFrame::RecalcLayout(BOOL)
{
    CRect rc;
    GetClientRect(&rc);
    const int paneWidth = std::min(kHelpPaneWidth, rc.Width() / 2);
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->MoveWindow(0, 0, rc.Width() - paneWidth, rc.Height(), TRUE);
    if (HelpPane.m_hWnd)
        HelpPane.MoveWindow(rc.Width() - paneWidth, 0, paneWidth, rc.Height(), TRUE);
}
