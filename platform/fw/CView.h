// A document's window: paints through OnDraw, prints one page through the same OnDraw and shows
// that page in a preview.
#pragma once

#include "platform/fw/CWnd.h"

class CDocumentState;
struct CCreateContext;

// What a print run needs: the printer's device context and whether the dialog is skipped.
struct CPrintInfo {
    CPrintInfo() = default;
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;
    BOOL m_bDirect = FALSE;   // the default printer without the dialog
    BOOL m_bPreview = FALSE;  // no printer needed
    HDC m_hPrinterDC = nullptr;
    UINT m_nCurPage = 1;
    UINT m_nMaxPage = 1;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    CView() = default;
    CDocumentState* GetDocument() const { return m_pDocument; }

    BOOL CreateView(CWnd* parent, UINT id, CCreateContext* context);
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    virtual void OnInitialUpdate() { Invalidate(); }
    virtual void OnDraw(CDC* dc) = 0;
    virtual BOOL OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
    // The print dialog, or the default printer when direct; FALSE when there is no printer DC.
    BOOL DoPreparePrinting(CPrintInfo* info);
    // One page: the view's picture straight into the printing device context, scaled to the page.
    BOOL PrintPage(HDC printer, const char* docName);
    // The page's picture: DrawPicture into the printing DC, the client area scaled to the page.
    void DrawPrintPage(HDC printer, int pageWidth, int pageHeight);
    // What the view shows, for a print: OnDraw, then the windows it hosts over its client area.
    void DrawPicture(CDC* dc);
    virtual CWnd* GetScrollBarCtrl(int bar) const { return nullptr; }

    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

protected:
    void OnPaint();
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

    CDocumentState* m_pDocument = nullptr;
};

// Commands of the framework's print handling.
constexpr UINT kPrintCommand = 57607;
constexpr UINT kPrintDirectCommand = 57608;
constexpr UINT kPrintPreviewCommand = 57609;
