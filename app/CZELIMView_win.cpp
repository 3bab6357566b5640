// The main view: creation, sizing, the zoom and scroll model on the dark bars, timers, commands
// and the hosted windows.
#include "app/CZELIMView.h"

#include "app/CZELIMApp.h"
#include "app/CZELIMDoc.h"
#include "align/GhostEditorState.h"
#include "app/ViewRules.h"
#include "align/windows/CAlignDialog.h"
#include "align/windows/CAntiGhostDlg.h"
#include "browser/windows/CBrowserDlg.h"
#include "platform/fw/CCmdUI.h"
#include "platform/fw/Foreground.h"
#include "resources/resource.h"

#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <utility>

// Runs the view window: its two child scroll bars, its zoom and offsets, its timers, and the
// browser, alignment editor and ghost editor laid over it. Zoom, ScrollX and ScrollY are the
// shared state: commands and scrolling change them, UpdateScrollBars and ScrollTo fit them to the
// axes and pass them to the bars, and painting reads them. Opening a hosted window hides the bars;
// closing it shows them, destroys the window and may take the focus back. Two small host objects
// carry the browser's and the alignment editor's calls to the document and the panes. OnCreate
// enters the view in GetDocWindows and OnDestroy takes it out again.
IMPLEMENT_DYNCREATE(CZELIMView, CView)

BEGIN_MESSAGE_MAP(CZELIMView, CView)
    ON_WM_ERASEBKGND()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_DROPFILES, OnDropFiles)
    ON_MESSAGE(kItemDroppedMessage, OnItemDropped)
    ON_MESSAGE(kCloseBrowserMessage, OnCloseBrowserMessage)
    ON_COMMAND(ID_FILE_OPEN_BROWSER, OnOpenBrowser)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN_BROWSER, OnUpdateOpenBrowser)
    ON_COMMAND_RANGE(ID_VIEW_ZOOM_ACTUAL, ID_VIEW_ZOOM_FIT, OnZoomCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_ZOOM_ACTUAL, ID_VIEW_ZOOM_FIT, OnUpdateZoom)
END_MESSAGE_MAP()

namespace {

// Width of both bars. PictureSize takes it off the client area and OnSize places the bars by it,
// so the picture area ends where the bars begin.
constexpr int kBarThickness = 13;

// The view's document as the editors see it: its flags, its help page and the step panes.
class ViewEditorHost : public IEditorHost {
public:
    // Made while the view is still being constructed, so only the reference is stored and the
    // document is looked up afresh at each call.
    explicit ViewEditorHost(CZELIMView& view) : m_view(view) {}
    // Gives out the address of the document's own flag, so what the editor writes lands in the
    // document; null when the view has none.
    int* NeedRealign() override
    {
        CZELIMDoc* doc = m_view.GetZelimDoc();
        return doc ? &doc->NeedRealign : nullptr;
    }
    int* NeedNewHDR() override
    {
        CZELIMDoc* doc = m_view.GetZelimDoc();
        return doc ? &doc->NeedNewHDR : nullptr;
    }
    void ShowHelpPage(const char* page) override { m_view.ShowHelpPage(page); }
    void NotifyPanes(int pane, int code, int value) override { ::NotifyPanes(pane, code, value); }

private:
    CZELIMView& m_view;
};

// The file browser's picks go to the active document, its notifications to the panes; its own
// close button comes back to the view once the dialog's handler has returned.
class ViewBrowserHost : public IBrowserHost {
public:
    explicit ViewBrowserHost(CZELIMView& view) : m_view(view) {}
    bool HasDocument() override { return GetActiveDoc() != nullptr; }
    void ClearBrowserPicks() override
    {
        if (CZELIMDoc* doc = GetActiveDoc())
            doc->ClearBrowserPicks();
    }
    void AddBrowserPick(CISImageEx& image, const CString& path) override
    {
        if (CZELIMDoc* doc = GetActiveDoc())
            doc->AddBrowserPick(image, path);
    }
    void NotifyPanes(int target, int code, int argument) override
    {
        ::NotifyPanes(target, code, argument);
    }
    // Posted, not called: closing at once would delete the dialog while its own handler is still
    // running. Without a view window there is nothing to post to.
    void CloseBrowser() override
    {
        if (m_view.m_hWnd)
            m_view.PostMessage(kCloseBrowserMessage, 0, 0);
    }

private:
    CZELIMView& m_view;
};

}  // namespace

CZELIMView* GetZelimView()
{
    // The registered view can be null or of another class; the cast gives null in both cases, so
    // callers must test the result.
    return dynamic_cast<CZELIMView*>(GetDocWindows().view);
}

CZELIMView::CZELIMView()
    : m_editorHost(std::make_unique<ViewEditorHost>(*this)),
      m_browserHost(std::make_unique<ViewBrowserHost>(*this))
{
    // Loaded without LR_SHARED, so the view owns the cursor and the destructor destroys it. If
    // loading fails it stays null, and OnSetCursor then leaves the cursor to the default handling.
    HandCursor = static_cast<HCURSOR>(
        ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_PAN_HAND), IMAGE_CURSOR, 0,
                     0, 0));
}

// After OnDestroy the window pointers are null and these deletes do nothing; they matter for a
// view that goes without that message. The link made from the alignment window is dropped before
// the window, and the host objects, being members, outlive the windows that call them.
CZELIMView::~CZELIMView()
{
    delete Browser;
    AlignEditorLink.reset();
    delete AlignWindow;
    delete GhostWindow;
    if (HandCursor)
        ::DestroyCursor(HandCursor);
    if (GetDocWindows().view == this)
        GetDocWindows().view = nullptr;
}

CZELIMDoc* CZELIMView::GetZelimDoc() const
{
    return dynamic_cast<CZELIMDoc*>(GetDocument());
}

// Null only without a document. The bitmap may still be empty, so callers that need pixels test
// IsValid as well.
CQuickBitmap* CZELIMView::ViewImage() const
{
    CZELIMDoc* doc = GetZelimDoc();
    return doc ? &doc->GetViewImage() : nullptr;
}

// The client area without the bars' strips: 800 by 600 gives 787 by 587. A client smaller than a
// bar, as in a minimised window, gives 0 and not a negative size.
SIZE CZELIMView::PictureSize() const
{
    CRect rc;
    GetClientRect(&rc);
    return SIZE{std::max<LONG>(0, rc.Width() - kBarThickness),
                std::max<LONG>(0, rc.Height() - kBarThickness)};
}

// Built anew at each call from the current image, window size and Zoom, so there is no stored axis
// to refresh when one of them changes.
ScrollAxis CZELIMView::AxisX() const
{
    const CQuickBitmap* image = ViewImage();
    return ScrollAxis{image ? image->GetWidth() : 0, int(PictureSize().cx), Zoom};
}

ScrollAxis CZELIMView::AxisY() const
{
    const CQuickBitmap* image = ViewImage();
    return ScrollAxis{image ? image->GetHeight() : 0, int(PictureSize().cy), Zoom};
}

BOOL CZELIMView::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.style &= ~WS_BORDER;
    return CView::PreCreateWindow(cs);
}

int CZELIMView::OnCreate(LPCREATESTRUCTA cs)
{
    // The base creation comes first; passing on its -1 makes the window's creation fail before any
    // bar or font is made.
    if (Default() == -1)
        return -1;
    const RECT empty{0, 0, 0, 0};
    // Created with an empty rectangle, since OnSize gives the bars their places.
    HorzBar.CreateEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, empty, this, 0);
    VertBar.CreateEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, empty, this, 0);
    const CQuickBitmap* image = ViewImage();
    // WS_CLIPCHILDREN keeps the view's painting from running over the bars and the hosted windows.
    ModifyStyle(0, (image && image->IsValid() ? WS_HSCROLL | WS_VSCROLL : 0) | WS_CLIPCHILDREN);
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTA font = metrics.lfMenuFont;
    // A negative height asks for a character height in pixels, leaving out the internal leading.
    // All three fonts come from the menu font: the view's keeps its weight, the panel's is set to
    // normal, and the heading's is bold and one pixel taller.
    font.lfHeight = -11;
    m_viewFont = ::CreateFontIndirectA(&font);
    font.lfWeight = FW_NORMAL;
    m_panelFont = ::CreateFontIndirectA(&font);
    font.lfHeight = -12;
    font.lfWeight = FW_BOLD;
    m_panelBoldFont = ::CreateFontIndirectA(&font);
    // Entered last, so GetZelimView finds this view only once its bars and fonts exist.
    GetDocWindows().view = this;
    return 0;
}

// Releases what hangs on the window while the view object lives on. Each pointer and font handle
// is set to null after its release, so the destructor or a late paint does not use it again.
void CZELIMView::OnDestroy()
{
    for (UINT_PTR id : {kCommandLineTimer, kNoticeTimer, kPointerTimer, kNoImagesArrowTimer})
        KillTimer(id);
    if (Browser) {
        Browser->DestroyWindow();
        delete Browser;
        Browser = nullptr;
    }
    // The editor goes with its window: the panes must not reach it afterwards.
    AlignEditorLink.reset();
    delete AlignWindow;
    AlignWindow = nullptr;
    // The ghost editor's window refers to the document's editor state.
    delete GhostWindow;
    GhostWindow = nullptr;
    for (HFONT* f : {&m_viewFont, &m_panelFont, &m_panelBoldFont}) {
        if (*f)
            ::DeleteObject(*f);
        *f = nullptr;
    }
    if (GetDocWindows().view == this)
        GetDocWindows().view = nullptr;
    Default();
}

// Names the child bars as the view's scroll bars. The method is const but has to return a pointer
// that can be changed, hence the casts; anything other than SB_HORZ gets the vertical bar.
CWnd* CZELIMView::GetScrollBarCtrl(int bar) const
{
    return bar == SB_HORZ ? const_cast<CBlackScrollBar*>(&HorzBar)
                          : const_cast<CBlackScrollBar*>(&VertBar);
}

void CZELIMView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    ::DragAcceptFiles(m_hWnd, TRUE);
    UpdateScrollBars();
    CZELIMApp* app = GetZelimApp();
    // The timer is set only when there is text to take, and OnTimer empties that text when it
    // fires.
    if (app && !app->CommandLineText.IsEmpty())
        SetTimer(kCommandLineTimer, 200);
    ShowHelpPage("files.htm");
}

SIZE CZELIMView::GetClientSize()
{
    CRect rc;
    GetClientRect(&rc);
    return SIZE{rc.Width(), rc.Height()};
}

// Offset 0 is the middle of the bars' range, so this centres the picture at full size. It does not
// repaint the view; that is left to the caller.
void CZELIMView::ResetZoom()
{
    Zoom = 1.0;
    ScrollX = ScrollY = 0;
    UpdateScrollBars();
}

void CZELIMView::FitZoom()
{
    const CQuickBitmap* image = ViewImage();
    if (!image || !image->IsValid())
        return;
    const SIZE area = PictureSize();
    // A minimised view has no area: the zoom is kept rather than set to 0.
    if (FitZoomValue(image->GetWidth(), image->GetHeight(), area.cx, area.cy, Zoom))
        UpdateScrollBars();
}

// Brings the bars and offsets into line with the image, zoom and window size, and has to run after
// any of these change. It does nothing until OnCreate has made the bars, and it does not repaint
// the picture.
void CZELIMView::UpdateScrollBars()
{
    if (!HorzBar.m_hWnd || !VertBar.m_hWnd)
        return;
    const CQuickBitmap* image = ViewImage();
    // Without an image the bars are emptied and disabled, while Zoom, ScrollX and ScrollY keep
    // their values.
    if (!image || !image->IsValid()) {
        HorzBar.SetScrollRange(0, 0, TRUE);
        VertBar.SetScrollRange(0, 0, TRUE);
        HorzBar.SetScrollPos(0, TRUE);
        VertBar.SetScrollPos(0, TRUE);
        HorzBar.EnableWindow(FALSE);
        VertBar.EnableWindow(FALSE);
        ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
        return;
    }
    const ScrollAxis x = AxisX(), y = AxisY();
    ZoomedWidth = x.Zoomed();
    ZoomedHeight = y.Zoomed();
    // Clamped before the bars are set: a smaller zoom or a larger window leaves less slack, and an
    // old offset could lie outside the new range. The range runs evenly to both sides of 0, so a
    // slack of 100 gives -100 to 100.
    ScrollX = x.Clamp(ScrollX);
    ScrollY = y.Clamp(ScrollY);
    HorzBar.SetScrollRange(-x.Slack(), x.Slack(), TRUE);
    HorzBar.SetScrollPos(ScrollX, TRUE);
    VertBar.SetScrollRange(-y.Slack(), y.Slack(), TRUE);
    VertBar.SetScrollPos(ScrollY, TRUE);
    HorzBar.EnableWindow(TRUE);
    VertBar.EnableWindow(TRUE);
}

// Offsets are clamped only against a valid image; without one they are stored as given. With
// redrawNow the view is painted within the call, as a hand drag needs; otherwise it waits for the
// next paint message.
void CZELIMView::ScrollTo(int x, int y, BOOL redrawNow)
{
    ScrollX = x;
    ScrollY = y;
    const CQuickBitmap* image = ViewImage();
    if (image && image->IsValid()) {
        const ScrollAxis ax = AxisX(), ay = AxisY();
        ZoomedWidth = ax.Zoomed();
        ZoomedHeight = ay.Zoomed();
        ScrollX = ax.Clamp(ScrollX);
        ScrollY = ay.Clamp(ScrollY);
        HorzBar.SetScrollPos(ScrollX, TRUE);
        VertBar.SetScrollPos(ScrollY, TRUE);
    }
    if (redrawNow)
        CWnd::RedrawNow();
    else
        CWnd::Invalidate(TRUE);
}

void CZELIMView::ScrollToFraction(double fx, double fy)
{
    const CQuickBitmap* image = ViewImage();
    if (!m_hWnd || !image || !image->IsValid())
        return;
    // The zoomed size is cut to whole pixels before the fraction is applied: a width of 1001 at
    // zoom 0.5 gives 500, and fx = 0.25 an offset of 125. Offsets count from the middle, so a
    // fraction of 0 means centred; ScrollTo clamps the rest.
    ScrollTo(int(int(image->GetWidth() * Zoom) * fx), int(int(image->GetHeight() * Zoom) * fy),
             TRUE);
}

POINT CZELIMView::ClientToImage(POINT p)
{
    return POINT{AxisX().ClientToImage(p.x, ScrollX), AxisY().ClientToImage(p.y, ScrollY)};
}

// Maps the two corners of the picture area back to image pixels, so the strips under the bars do
// not count as visible.
void CZELIMView::GetVisibleImageArea(RECT& area, double& zoom)
{
    const SIZE shown = PictureSize();
    const POINT topLeft = ClientToImage(POINT{0, 0});
    const POINT bottomRight = ClientToImage(POINT{shown.cx, shown.cy});
    area = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    zoom = Zoom;
}

// The offset is a reference to ScrollX or ScrollY, and the limits are read back from the bar,
// where UpdateScrollBars put them. A code that gives no new offset changes nothing, but the end of
// a scroll still repaints.
void CZELIMView::HandleScroll(CBlackScrollBar& bar, int& offset, UINT code, int notified)
{
    int lo = 0, hi = 0;
    ::GetScrollRange(bar.m_hWnd, SB_CTL, &lo, &hi);
    int next = 0;
    if (ScrollCodeOffset(int(code), bar.GetScrollPos(), notified, lo, hi, next)) {
        offset = next;
        bar.SetScrollPos(offset, TRUE);
        CWnd::Invalidate(TRUE);
    } else if (code == SB_ENDSCROLL) {
        CWnd::Invalidate(TRUE);
    }
    Default();
}

void CZELIMView::OnHScroll(UINT code, UINT position, CScrollBar*)
{
    // The message carries the thumb position in 16 bits without a sign, while offsets can be
    // negative: -100 arrives as 65436, and the cast to short makes it -100 again.
    HandleScroll(HorzBar, ScrollX, code, short(position));
}

void CZELIMView::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    HandleScroll(VertBar, ScrollY, code, short(position));
}

void CZELIMView::OnSize(UINT type, int cx, int cy)
{
    Default();
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // The document gets the whole client size, with the bars' strips included, unlike PictureSize.
    if (CZELIMDoc* doc = GetZelimDoc()) {
        doc->ViewWidth = rc.Width();
        doc->ViewHeight = rc.Height();
    }
    // In a client of 800 by 600 the vertical bar stands at x = 787 and is 587 high, and the
    // horizontal one lies at y = 587 over the full 800, so the corner belongs to it.
    if (VertBar.m_hWnd)
        VertBar.MoveWindow(rc.right - kBarThickness, rc.top, kBarThickness,
                           rc.bottom - kBarThickness - rc.top, TRUE);
    if (HorzBar.m_hWnd)
        HorzBar.MoveWindow(0, rc.bottom - kBarThickness, rc.right, kBarThickness, TRUE);
    // A hosted object is stored before its window is created, so a size message can arrive while
    // it has no handle yet.
    for (CWnd* hosted : {static_cast<CWnd*>(Browser), static_cast<CWnd*>(AlignWindow),
                         static_cast<CWnd*>(GhostWindow)})
        if (hosted && hosted->m_hWnd)
            hosted->MoveWindow(0, 0, cx, cy, TRUE);
    // What the view draws is placed by its size, so all of it is drawn again, not only what a
    // larger size uncovers.
    CWnd::Invalidate(TRUE);
}

void CZELIMView::OnTimer(UINT_PTR id)
{
    // Each timer is stopped as it fires and so runs once; the pointer animation goes on only
    // because its case sets the timer again.
    KillTimer(id);
    switch (id) {
    case kCommandLineTimer:
        if (CZELIMApp* app = GetZelimApp()) {
            // Taken and emptied; no action is bound to it.
            CString text = app->CommandLineText;
            text.Trim('"');
            app->CommandLineText.Empty();
        }
        break;
    case kNoticeTimer:
        Notice.Empty();
        CWnd::Invalidate(TRUE);
        break;
    case kPointerTimer:
        PointerTicks = NextPointerTicks(PointerTicks);
        if (PointerTicks >= kPointerLastTicks)
            SetTimer(kPointerTimer, 60);
        CWnd::RedrawNow();
        break;
    case kNoImagesArrowTimer:
        StartPointerAnimation(150, 30, 2, 30);
        break;
    default:
        break;
    }
    Default();
}

void CZELIMView::StartTimer(int id, int milliseconds)
{
    SetTimer(UINT_PTR(id), UINT(milliseconds));
}

// Paints the notice at once and takes it away after 2 seconds. Setting the same timer again
// restarts it, so a second notice gets its full time. A null or empty text removes the notice now,
// and repaints only if one was showing.
void CZELIMView::ShowNotice(const char* text)
{
    if (text && *text) {
        Notice = text;
        CWnd::RedrawNow();
        SetTimer(kNoticeTimer, 2000);
        return;
    }
    KillTimer(kNoticeTimer);
    if (!Notice.IsEmpty()) {
        Notice.Empty();
        CWnd::RedrawNow();
    }
}

// The first step comes after 100 ms and later ones 60 ms apart, as OnTimer sets them. A call
// during a running animation starts it over with the new points.
void CZELIMView::StartPointerAnimation(int fromX, int fromY, int toX, int toY)
{
    PointerFrom = POINT{fromX, fromY};
    PointerTo = POINT{toX, toY};
    PointerTicks = kPointerStartTicks;
    SetTimer(kPointerTimer, 100);
}

void CZELIMView::ShowProgressStrip(bool show)
{
    if (show) {
        // Created on first use with a placeholder size and placed at each showing. In a client of
        // 800 by 600 it spans 2 to 786 across and 568 to 584 down, just clear of both bars.
        if (!ProgressStrip.IsCreated())
            ProgressStrip.Create(RECT{1, 1, 10, 10}, this);
        CRect rc;
        GetClientRect(&rc);
        ProgressStrip.Reposition(
            RECT{rc.left + 2, rc.bottom - 32, rc.right - 14, rc.bottom - 16});
        ProgressStrip.SetPercent(0);
        ProgressStrip.ShowBar(SW_SHOW);
    } else if (ProgressStrip.IsCreated()) {
        ProgressStrip.SetPercent(100);
        ProgressStrip.ShowBar(SW_HIDE);
    }
}

void CZELIMView::ShowBars(int showCommand)
{
    HorzBar.ShowWindow(showCommand);
    VertBar.ShowWindow(showCommand);
}

void CZELIMView::ShowAlignEditor()
{
    CZELIMDoc* doc = GetZelimDoc();
    // An editor that is already open is left alone, so asking twice does not make a second window.
    if (!doc || !doc->AlignDialog || AlignWindow)
        return;
    ShowBars(SW_HIDE);
    AlignWindow = new CAlignDialog(this, *doc->AlignDialog, *m_editorHost);
    // Known to the panes before the window opens: its first notifications fill them.
    if (const auto& opened = GetDocWindows().alignEditorOpened)
        AlignEditorLink = opened(*AlignWindow);
    AlignWindow->CreateOver(this, this);
}

void CZELIMView::RunOpeningAlignment()
{
    if (AlignWindow && AlignWindow->m_hWnd)
        AlignWindow->RunOpeningAlignment();
}

// Only where the closed window took them along: the focus gone while the view's frame is the
// active window. Another window of the program that holds them (a floating pane the user
// clicked) keeps them: taking them would activate the frame, an activation the program makes on
// its own, which a move of the user's to another program can come between. Asked afresh: the
// work that closed the window may not have looked at the queue for a while, and where Wine gives
// the keyboard to whichever window takes the focus, a focus change made after the user went to
// another program brings the main window up over that program.
void CZELIMView::TakeTheFocusBack()
{
    const HWND frame = ::GetAncestor(m_hWnd, GA_ROOT);
    if (::GetFocus() || !frame || ::GetActiveWindow() != frame)
        return;
    if (IsForegroundProcess())
        CWnd::SetFocus();
}

// The panes' link goes first, then the window, and the document's editor last, because the window
// was built on that editor and must not outlive it.
void CZELIMView::CloseAlignEditor()
{
    CZELIMDoc* doc = GetZelimDoc();
    if (!doc || !doc->AlignDialog)
        return;
    ShowBars(SW_SHOWNORMAL);
    AlignEditorLink.reset();
    if (AlignWindow) {
        AlignWindow->DestroyWindow();
        delete AlignWindow;
        AlignWindow = nullptr;
    }
    doc->CloseAlignEditor();
    TakeTheFocusBack();
}

void CZELIMView::ShowGhostEditor()
{
    CZELIMDoc* doc = GetZelimDoc();
    if (!doc || !doc->GhostDialog || GhostWindow)
        return;
    ShowBars(SW_HIDE);
    GhostWindow = new CAntiGhostDlg(nullptr, *doc->GhostDialog);
    GhostWindow->CreateOver(this, this);
}

// Has to run before the document drops its ghost editor state, which the window refers to.
void CZELIMView::CloseGhostEditor()
{
    // The document drops the editor itself; only the window goes here.
    ShowBars(SW_SHOWNORMAL);
    if (GhostWindow) {
        GhostWindow->DestroyWindow();
        delete GhostWindow;
        GhostWindow = nullptr;
    }
    TakeTheFocusBack();
}

void CZELIMView::CloseBrowser()
{
    if (!Browser)
        return;
    // Its window waits for its loader while messages run: a close asked meanwhile finds none.
    std::unique_ptr<CBrowserDlg> closing(std::exchange(Browser, nullptr));
    ShowBars(SW_SHOWNORMAL);
    closing->DestroyWindow();
    TakeTheFocusBack();
}

void CZELIMView::CloseHostedWindows()
{
    CloseBrowser();
    CloseAlignEditor();
    // The other two closers return by themselves when there is nothing to close; CloseGhostEditor
    // would show the bars and may take the focus even without a window, so it is tested here.
    if (GhostWindow)
        CloseGhostEditor();
}

void CZELIMView::ClearBrowserChecks()
{
    if (Browser)
        Browser->m_browser.ClearChecks();
}

void CZELIMView::ShowHelpPage(const char* page)
{
    if (CZELIMDoc* doc = GetZelimDoc())
        doc->ShowHelpPage(page, "", "", 0);
}

// Works as a toggle: it goes to the files step first, then closes an open browser or opens a new
// one. CloseBrowser tells the panes nothing, so code 3 is sent here after closing, and code 2
// after opening.
void CZELIMView::OnOpenBrowser()
{
    CZELIMDoc* doc = GetZelimDoc();
    if (doc && doc->Step != kStepFiles)
        doc->GoToStep(kStepFiles);
    if (Browser) {
        CloseBrowser();
        NotifyPanes(kPaneFilesLeft, 3, 0);
        return;
    }
    ShowBars(SW_HIDE);
    Browser = new CBrowserDlg(nullptr);
    // Set before the window is created, so that the host is in place for any call the browser
    // makes while opening.
    Browser->m_host = m_browserHost.get();
    if (!CBrowserDlg::CreateOver(Browser, this, this)) {
        // No dialog to show: the view stays as it was.
        delete Browser;
        Browser = nullptr;
        ShowBars(SW_SHOWNORMAL);
        return;
    }
    NotifyPanes(kPaneFilesLeft, 2, 0);
}

LRESULT CZELIMView::OnCloseBrowserMessage(WPARAM, LPARAM)
{
    // The message is posted, so the browser may have been closed by other means before it arrives;
    // the panes are then not told a second time.
    if (!Browser)
        return 0;
    CloseBrowser();
    // The Files pane's button must not go on offering to close a closed browser.
    NotifyPanes(kPaneFilesLeft, 3, 0);
    return 0;
}

void CZELIMView::OnUpdateOpenBrowser(CCmdUI* ui)
{
    ui->Enable(TRUE);
    ui->SetCheck(Browser != nullptr);
}

void CZELIMView::OnUpdateZoom(CCmdUI* ui)
{
    CZELIMDoc* doc = GetZelimDoc();
    ui->Enable(doc && ZoomCommandsEnabled(*doc));
}

void CZELIMView::OnZoomCommand(UINT id)
{
    CZELIMDoc* doc = GetZelimDoc();
    if (!doc)
        return;
    // At the HDR step the commands act on the ghost editor's own zoom and leave the view's Zoom as
    // it is; without that editor they do nothing.
    if (doc->Step == kStepHDR) {
        if (!doc->GhostDialog || !GhostWindow)
            return;
        switch (id) {
        case ID_VIEW_ZOOM_ACTUAL: GhostWindow->ZoomActualPixels(); break;
        case ID_VIEW_ZOOM_IN: GhostWindow->ZoomIn(); break;
        case ID_VIEW_ZOOM_OUT: GhostWindow->ZoomOut(); break;
        case ID_VIEW_ZOOM_FIT: GhostWindow->ZoomFit(); break;
        default: break;
        }
        return;
    }
    switch (id) {
    case ID_VIEW_ZOOM_ACTUAL: Zoom = 1.0; break;
    case ID_VIEW_ZOOM_IN: Zoom = ZoomInStep(Zoom); break;
    case ID_VIEW_ZOOM_OUT: Zoom = ZoomOutStep(Zoom); break;
    case ID_VIEW_ZOOM_FIT: FitZoom(); break;
    default: return;
    }
    // Every change of zoom alters the slack, so the bars and offsets are fitted again before the
    // picture is drawn.
    UpdateScrollBars();
    // The preview at the effects step is cut to the visible area, so a repaint alone would show
    // the old cut; it has to be rendered again.
    if (doc->Step == kStepEffects)
        doc->RenderEffects(0);
    else
        CWnd::Invalidate(TRUE);
}
