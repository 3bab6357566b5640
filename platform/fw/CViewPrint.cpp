// The view's printing: the print dialog (or the default printer), one page drawn by OnDraw into
// the printer's device context, and the one-page preview that takes the view's place in the
// frame.
#include "platform/fw/CView.h"

#include "platform/base/CDocumentState.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CFrameWnd.h"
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

// Draws the window's shown children over what it drew, the lowest first, each at its place: a
// window hosted over the client area (an editor, a browser) is what the screen shows there. The
// parent itself may be hidden (the preview stands in its place). Scroll bars are left out.
void DrawChildren(HWND parent, HDC dc, HWND leftOut1, HWND leftOut2)
{
    const HWND first = ::GetWindow(parent, GW_CHILD);
    if (!first)
        return;
    for (HWND child = ::GetWindow(first, GW_HWNDLAST); child;
         child = ::GetWindow(child, GW_HWNDPREV)) {
        if (child == leftOut1 || child == leftOut2 ||
            !(::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT rc{};
        ::GetClientRect(child, &rc);
        POINT at{0, 0};
        ::MapWindowPoints(child, parent, &at, 1);
        const int saved = ::SaveDC(dc);
        ::OffsetWindowOrgEx(dc, -at.x, -at.y, nullptr);
        ::IntersectClipRect(dc, 0, 0, rc.right, rc.bottom);
        ::SendMessageA(child, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ::SendMessageA(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                       PRF_CLIENT | PRF_ERASEBKGND);
        DrawChildren(child, dc, nullptr, nullptr);
        ::RestoreDC(dc, saved);
    }
}

constexpr int kPreviewPrintButton = 1;
constexpr int kPreviewCloseButton = IDCANCEL;
constexpr int kPreviewStripHeight = 32;
constexpr int kPreviewMargin = 16;
// A portrait sheet when no printer tells its own: 210 by 297.
constexpr int kSheetWidth = 210, kSheetHeight = 297;

// The preview: a strip with Print and Close over a grey desk with the page on it, the view's
// picture drawn by OnDraw and scaled onto the page as the printer would get it. It lives in the
// frame in the view's place while the preview runs.
class CPrintPreviewWnd : public CWnd {
public:
    explicit CPrintPreviewWnd(CView* view) : m_view(view) {}

    BOOL Open(CFrameWnd* frame)
    {
        RECT rc{0, 0, 0, 0};
        if (!CreateEx(0, DefaultClassName(), "Print Preview",
                      WS_CHILD | WS_CLIPCHILDREN | WS_TABSTOP, rc, frame, 0))
            return FALSE;
        const HINSTANCE instance = ::GetModuleHandleA(nullptr);
        const HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        const struct {
            int id;
            const char* text;
            int x;
        } buttons[] = {{kPreviewPrintButton, "&Print...", 8}, {kPreviewCloseButton, "&Close", 96}};
        for (const auto& b : buttons) {
            const DWORD kind = b.id == kPreviewCloseButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            HWND button = ::CreateWindowExA(0, "BUTTON", b.text,
                                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_NOTIFY | kind,
                                            b.x, 4, 80, kPreviewStripHeight - 8, m_hWnd,
                                            reinterpret_cast<HMENU>(INT_PTR(b.id)), instance,
                                            nullptr);
            ::SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        return frame->BeginPrintPreview(this);
    }

    // The page's rectangle in the client area: the sheet's shape, as large as the desk allows.
    static RECT PageRect(const RECT& client, SIZE sheet)
    {
        const int deskW = std::max<int>(1, client.right - 2 * kPreviewMargin);
        const int deskH =
            std::max<int>(1, client.bottom - kPreviewStripHeight - 2 * kPreviewMargin);
        const double scale = std::min(double(deskW) / sheet.cx, double(deskH) / sheet.cy);
        const int w = std::max(1, int(sheet.cx * scale)), h = std::max(1, int(sheet.cy * scale));
        const int x = (client.right - w) / 2;
        const int y = kPreviewStripHeight + kPreviewMargin;
        return RECT{x, y, x + w, y + h};
    }

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        RECT client;
        GetClientRect(&client);
        RECT strip{0, 0, client.right, kPreviewStripHeight};
        dc.FillSolidRect(strip, ::GetSysColor(COLOR_BTNFACE));
        RECT desk{0, kPreviewStripHeight, client.right, client.bottom};
        dc.FillSolidRect(desk, RGB(128, 128, 128));
        const RECT page = PageRect(client, SIZE{kSheetWidth, kSheetHeight});
        RECT shadow = page;
        ::OffsetRect(&shadow, 3, 3);
        dc.FillSolidRect(shadow, RGB(64, 64, 64));
        dc.FillSolidRect(page, RGB(255, 255, 255));
        if (!m_view || !::IsWindow(m_view->m_hWnd))
            return;
        RECT viewRect{};
        m_view->GetClientRect(&viewRect);
        const int vw = viewRect.right, vh = viewRect.bottom;
        if (vw <= 0 || vh <= 0)
            return;
        // As on paper: the picture keeps its shape and starts at the page's top left.
        const int pw = page.right - page.left, ph = page.bottom - page.top;
        const double scale = std::min(double(pw) / vw, double(ph) / vh);
        HDC memory = ::CreateCompatibleDC(dc);
        HBITMAP bitmap = ::CreateCompatibleBitmap(dc, vw, vh);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        {
            CPrintingDC picture(memory);
            m_view->DrawPicture(&picture);
        }
        ::SetStretchBltMode(dc, HALFTONE);
        ::StretchBlt(dc, page.left, page.top, int(vw * scale), int(vh * scale), memory, 0, 0, vw,
                     vh, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
    }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT, int, int) { Invalidate(FALSE); }
    void OnSetFocus(CWnd*)
    {
        if (HWND close = ::GetDlgItem(m_hWnd, kPreviewCloseButton))
            ::SetFocus(close);
    }
    // The strip's keys as in a dialog: Tab between the buttons, Enter presses the focused one,
    // Escape closes, Alt and a button's letter presses it.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
            return FALSE;
        if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))
            return FALSE;
        return ::IsDialogMessageA(m_hWnd, msg);
    }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == DM_GETDEFID)
            return MAKELRESULT(DefaultButtonId(), DC_HASDEFID);
        if (msg == WM_NEXTDLGCTL) {
            // Asked by the dialog manager for Tab: the next button, or the one named.
            HWND next = lParam ? reinterpret_cast<HWND>(wParam)
                               : ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), wParam != 0);
            if (next && ::IsChild(m_hWnd, next))
                ::SetFocus(next);
            return 0;
        }
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    // The focused button, else Close.
    int DefaultButtonId() const
    {
        const HWND focus = ::GetFocus();
        const int id = focus && ::GetParent(focus) == m_hWnd ? ::GetDlgCtrlID(focus) : 0;
        return id == kPreviewPrintButton || id == kPreviewCloseButton ? id : kPreviewCloseButton;
    }
    // The focused button wears the default look, as Enter presses it.
    void ShowDefault(int id)
    {
        for (int button : {kPreviewPrintButton, kPreviewCloseButton})
            if (HWND h = ::GetDlgItem(m_hWnd, button))
                ::SendMessageA(h, BM_SETSTYLE, button == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                               TRUE);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam != 0 && HIWORD(wParam) == BN_SETFOCUS) {
            ShowDefault(LOWORD(wParam));
            return TRUE;
        }
        if (lParam == 0 || HIWORD(wParam) != BN_CLICKED)
            return CWnd::OnCommand(wParam, lParam);
        CView* view = m_view;
        CFrameWnd* frame = dynamic_cast<CFrameWnd*>(GetParent());
        const int id = LOWORD(wParam);
        if (id != kPreviewPrintButton && id != kPreviewCloseButton)
            return CWnd::OnCommand(wParam, lParam);
        // Ending the preview destroys this window: nothing of it is used after.
        if (frame)
            frame->EndPrintPreview();
        if (id == kPreviewPrintButton && view && ::IsWindow(view->m_hWnd))
            view->OnFilePrint();
        return TRUE;
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    CView* m_view;
};

BEGIN_MESSAGE_MAP(CPrintPreviewWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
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
        DrawPicture(&dc);
    }
    ::RestoreDC(printer, saved);
}

void CView::DrawPicture(CDC* dc)
{
    OnDraw(dc);
    const CWnd* horz = GetScrollBarCtrl(SB_HORZ);
    const CWnd* vert = GetScrollBarCtrl(SB_VERT);
    DrawChildren(m_hWnd, dc->m_hDC, horz ? horz->m_hWnd : nullptr, vert ? vert->m_hWnd : nullptr);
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
    // One preview at a time, in the frame's client area in the view's place.
    auto* frame = dynamic_cast<CFrameWnd*>(GetParent());
    if (!frame || frame->IsInPrintPreview())
        return;
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    auto* preview = new CPrintPreviewWnd(this);
    if (!preview->Open(frame)) {
        if (preview->m_hWnd)
            preview->DestroyWindow();  // deletes it
        else
            delete preview;
    }
}
