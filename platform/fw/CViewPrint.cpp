// The view's printing: the print dialog (or the default printer), one page drawn by OnDraw into
// the printer's device context, and a one-page preview window.
#include "platform/fw/CView.h"

#include "platform/base/CDocumentState.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CWinApp.h"

#include <commdlg.h>

#include <algorithm>

namespace {

// A device context that answers IsPrinting, over a handle it does not own.
class CPrintingDC : public CDC {
public:
    explicit CPrintingDC(HDC hdc)
    {
        m_hDC = m_hAttribDC = hdc;
        m_printing = TRUE;
    }
    ~CPrintingDC() override { m_hDC = m_hAttribDC = nullptr; }
};

// The page: the view's client picture drawn into a bitmap and stretched onto a white sheet.
class CPrintPreviewWnd : public CWnd {
public:
    explicit CPrintPreviewWnd(CView* view) : m_view(view) {}

    BOOL Open(CWnd* owner)
    {
        RECT rc{100, 60, 100 + 620, 60 + 800};
        if (!CreateEx(0, DefaultClassName(), "Print Preview",
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, rc, owner, 0))
            return FALSE;
        return TRUE;
    }

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        RECT client;
        GetClientRect(&client);
        dc.FillSolidRect(client, RGB(128, 128, 128));
        RECT viewRect{};
        if (m_view && ::IsWindow(m_view->m_hWnd))
            m_view->GetClientRect(&viewRect);
        const int vw = std::max<int>(1, viewRect.right), vh = std::max<int>(1, viewRect.bottom);
        const int margin = 20;
        const int pw = std::max<int>(1, client.right - 2 * margin);
        const int ph = std::max<int>(1, client.bottom - 2 * margin);
        RECT sheet{margin, margin, margin + pw, margin + ph};
        dc.FillSolidRect(sheet, RGB(255, 255, 255));
        if (!m_view || !::IsWindow(m_view->m_hWnd))
            return;
        const double scale = std::min(double(pw) / vw, double(ph) / vh);
        HDC memory = ::CreateCompatibleDC(dc);
        HBITMAP bitmap = ::CreateCompatibleBitmap(dc, vw, vh);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        {
            CPrintingDC page(memory);
            m_view->OnDraw(&page);
        }
        ::SetStretchBltMode(dc, HALFTONE);
        ::StretchBlt(dc, margin, margin, int(vw * scale), int(vh * scale), memory, 0, 0, vw, vh,
                     SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
    }
    void OnLButtonDown(UINT, CPoint) { DestroyWindow(); }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    CView* m_view;
};

BEGIN_MESSAGE_MAP(CPrintPreviewWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

}  // namespace

CPrintInfo::~CPrintInfo()
{
    if (m_hPrinterDC)
        ::DeleteDC(m_hPrinterDC);
}

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    if (info->m_bPreview)
        return TRUE;
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = GetSafeOwner(this);
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    if (info->m_bDirect)
        pd.Flags |= PD_RETURNDEFAULT | PD_NOWARNING;
    const BOOL ok = ::PrintDlgA(&pd);
    if (pd.hDevMode)
        ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        ::GlobalFree(pd.hDevNames);
    if (!ok || !pd.hDC) {
        if (pd.hDC)
            ::DeleteDC(pd.hDC);
        return FALSE;
    }
    info->m_hPrinterDC = pd.hDC;
    return TRUE;
}

BOOL CView::PrintPage(HDC printer, const char* docName)
{
    DOCINFOA di{};
    di.cbSize = sizeof di;
    di.lpszDocName = docName;
    if (::StartDocA(printer, &di) <= 0)
        return FALSE;
    BOOL ok = ::StartPage(printer) > 0;
    if (ok) {
        DrawPrintPage(printer, ::GetDeviceCaps(printer, HORZRES), ::GetDeviceCaps(printer, VERTRES));
        ok = ::EndPage(printer) > 0;
    }
    if (ok)
        ::EndDoc(printer);
    else
        ::AbortDoc(printer);
    return ok;
}

void CView::DrawPrintPage(HDC printer, int pageWidth, int pageHeight)
{
    // The screen picture scaled to the page, as the view's pixels would be tiny there.
    RECT client{};
    GetClientRect(&client);
    const int saved = ::SaveDC(printer);
    if (client.right > 0 && client.bottom > 0 && pageWidth > 0 && pageHeight > 0) {
        ::SetMapMode(printer, MM_ISOTROPIC);
        ::SetWindowExtEx(printer, client.right, client.bottom, nullptr);
        ::SetViewportExtEx(printer, pageWidth, pageHeight, nullptr);
    }
    {
        CPrintingDC dc(printer);
        OnDraw(&dc);
    }
    ::RestoreDC(printer, saved);
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    if (!OnPreparePrinting(&info) || !info.m_hPrinterDC)
        return;
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString(AfxGetAppName());
    PrintPage(info.m_hPrinterDC, title);
}

void CView::OnFilePrintDirect()
{
    CPrintInfo info;
    info.m_bDirect = TRUE;
    if (!OnPreparePrinting(&info) || !info.m_hPrinterDC)
        return;
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString(AfxGetAppName());
    PrintPage(info.m_hPrinterDC, title);
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    auto* preview = new CPrintPreviewWnd(this);
    if (!preview->Open(GetParent()))
        delete preview;
}
