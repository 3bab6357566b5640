// The view's creation and painting.
#include "platform/fw/CView.h"

#include "platform/fw/CDC.h"
#include "platform/fw/CDocTemplate.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
    ON_COMMAND(kPrintCommand, OnFilePrint)
    ON_COMMAND(kPrintDirectCommand, OnFilePrintDirect)
    ON_COMMAND(kPrintPreviewCommand, OnFilePrintPreview)
END_MESSAGE_MAP()

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs)
{
    // An override may change cs before the window is made, or return FALSE to stop CreateView.
    return TRUE;
}

BOOL CView::CreateView(CWnd* parent, UINT id, CCreateContext* context)
{
    // Set before CreateEx, so handlers that run during creation already find the document.
    m_pDocument = context ? context->m_pCurrentDoc : nullptr;
    CREATESTRUCTA cs{};
    cs.style = WS_CHILD | WS_VISIBLE | WS_BORDER;
    cs.dwExStyle = WS_EX_CLIENTEDGE;
    cs.lpszClass = DefaultClassName();
    if (!PreCreateWindow(cs))
        return FALSE;
    RECT rc{0, 0, 0, 0};
    if (parent)
        parent->GetClientRect(&rc);
    return CreateEx(cs.dwExStyle, cs.lpszClass, "", cs.style | WS_CHILD, rc, parent, id);
}

void CView::OnPaint()
{
    // Constructing CPaintDC validates the update region; without it WM_PAINT would keep coming,
    // even if OnDraw draws nothing.
    CPaintDC dc(this);
    OnDraw(&dc);
}
