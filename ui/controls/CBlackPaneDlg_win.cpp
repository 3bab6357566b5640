/*
 * Runs the side panels' windows: creating and sizing child dialogs, scrolling a tall page,
 * painting the strip and band, and handling Esc and Enter. In the switch panel, OnSize and
 * ShowPage feed the panel height and the page's content height into m_scroll, whose decision sets
 * the strip and band. Mouse handlers then change m_scroll.Offset, and MoveCurrentPage applies it
 * by moving the page window itself. Painting also matters to input: OnEraseBkgnd stores the
 * thumb's rows that OnLButtonDown later tests. The double panel places two dialogs around a
 * three-row separator, and the footer passes its click to an installed handler.
 */
#include "ui/controls/CBlackPaneDlg.h"

#include "ui/controls/CMemDC.h"
#include "platform/fw/CDC.h"
#include "platform/base/WorkOnStack.h"

#include <algorithm>

namespace {

bool IsEscOrEnter(const MSG* msg)
{
    return msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN);
}

// A plain pointer with no ownership: the installer must keep the handler alive, or set null before
// destroying it, because OnContinue reads it afresh on each click.
IContinueStepHandler* g_continueHandler = nullptr;

}  // namespace

BOOL CBlackPaneDlg::PreTranslateMessage(MSG* msg)
{
    // Skips the dialog's own key processing; the parents see the key next.
    if (IsEscOrEnter(msg))
        return FALSE;
    return CDialog::PreTranslateMessage(msg);
}

BEGIN_MESSAGE_MAP(CBlackSwitchPanel, CBlackDlg)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CBlackSwitchPanel::CBlackSwitchPanel() : CBlackDlg(332)
{
    // A page whose window could not be created keeps this 100, so ApplyScrollDecision has a
    // defined height to work with.
    std::fill(std::begin(m_contentHeight), std::end(m_contentHeight), 100);
}

void CBlackSwitchPanel::AddPage(CBlackPaneDlg* page, UINT templateId)
{
    // m_contentHeight is a fixed array indexed by page number, so a page beyond the limit is
    // dropped without a report. The caller can notice it by GetPageCount not growing.
    if (GetPageCount() >= kMaxPages)
        return;
    // Both vectors grow together, so one index serves page and template. A null page is stored too
    // and keeps its number; the loops skip it.
    m_pages.push_back(page);
    m_templates.push_back(templateId);
}

// Add the pages before this call, since their heights are measured here. The result tells of the
// panel's own window, not of a page that failed to be created.
BOOL CBlackSwitchPanel::CreatePane(UINT templateId, CWnd* parent)
{
    const BOOL created = CDialog::Create(templateId, parent);
    for (int i = 0; i < GetPageCount(); ++i) {
        CBlackPaneDlg* page = m_pages[i];
        if (!page)
            continue;
        // A page that already has a window keeps it and is just hidden and measured.
        if (!page->m_hWnd)
            page->CreatePane(m_templates[i], this);
        if (page->m_hWnd) {
            page->ShowWindow(SW_HIDE);
            m_contentHeight[i] = page->GetContentHeight() + 15;
        }
    }
    m_scroll.Offset = 0;
    ShowPage(0);
    return created;
}

CBlackPaneDlg* CBlackSwitchPanel::CurrentPage() const
{
    // Null for an empty panel and for a null page, so callers test the result before use.
    return m_current >= 0 && m_current < GetPageCount() ? m_pages[m_current] : nullptr;
}

void CBlackSwitchPanel::ApplyScrollDecision(int page)
{
    // H must be current before this call, and BandHeight is to be read after it, because the
    // decision weighs the page height K against the panel height H.
    m_scroll.K = m_contentHeight[page];
    m_scroll.Decide();
}

void CBlackSwitchPanel::OnSize(UINT type, int cx, int cy)
{
    CBlackDlg::OnSize(type, cx, cy);
    m_scroll.H = cy;
    // A resize scrolls the page back to the top, and the strip state is cleared so that the
    // decision for the current page starts afresh.
    m_scroll.Offset = 0;
    m_scroll.StripShown = FALSE;
    m_scroll.BandHeight = 0;
    for (int i = 0; i < GetPageCount(); ++i) {
        CBlackPaneDlg* page = m_pages[i];
        if (!page || !page->m_hWnd)
            continue;
        if (i == m_current)
            ApplyScrollDecision(i);
        // The 7 pixels on the right stay free for the strip: cx 300 gives a page 293 wide. Pages
        // before the current one are sized while BandHeight is still 0; that height is
        // provisional, because ShowPage sets it again and keeps just the width.
        page->MoveWindow(0, 0, cx - 7, cy - m_scroll.BandHeight);
    }
}

// A bad index or a null page leaves m_current as it was but hides all pages. CurrentPage can then
// still return the old page, which is why the wheel and move code also test IsWindowVisible.
void CBlackSwitchPanel::ShowPage(int n)
{
    CBlackPaneDlg* shown = nullptr;
    if (n >= 0 && n < GetPageCount() && m_pages[n]) {
        shown = m_pages[n];
        if (!shown->m_hWnd)
            shown->CreatePane(m_templates[n], this);
        m_current = n;
        m_scroll.Offset = 0;
        ApplyScrollDecision(n);
        if (shown->m_hWnd) {
            CRect rc;
            // The rectangle is in screen coordinates, which does no harm because just its width is
            // used.
            shown->GetWindowRect(&rc);
            shown->MoveWindow(0, 0, rc.Width(), m_scroll.H - m_scroll.BandHeight);
            Invalidate(TRUE);
            shown->ShowWindow(SW_SHOW);
        }
    }
    for (CBlackPaneDlg* page : m_pages)
        if (page && page != shown && page->m_hWnd)
            page->ShowWindow(SW_HIDE);
    if (shown && shown->m_hWnd) {
        shown->ShowWindow(SW_SHOW);
        // RDW_UPDATENOW paints the page before this method returns, after the other pages have
        // been hidden.
        shown->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

// Hidden pages are asked as well, and the last answer of 0 or more wins: -1, 3, -1, 1 gives 1.
// With no taker the result is 0, the same as a page answering 0.
int CBlackSwitchPanel::NotifyPages(int target, int code, int argument)
{
    int answer = 0;
    for (CBlackPaneDlg* page : m_pages) {
        if (!page || !page->m_hWnd)
            continue;
        const int r = page->OnPaneNotify(target, code, argument);
        if (r >= 0)
            answer = r;
    }
    return answer;
}

BOOL CBlackSwitchPanel::OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    if (!m_hWnd)
        return 0;
    CPoint p = screenPoint;
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    CBlackPaneDlg* page = CurrentPage();
    // The converted point serves the hit test alone; the page receives the original screen point.
    // The result is 1 even when the pointer is outside, and 0 just while the panel has no window.
    if (client.PtInRect(p) && page && page->m_hWnd && page->IsWindowVisible())
        page->OnPaneMouseWheel(flags, delta, screenPoint);
    return 1;
}

BOOL CBlackSwitchPanel::PreTranslateMessage(MSG* msg)
{
    // A pane returns FALSE for these keys, so they climb to this panel, and TRUE ends them here.
    // Otherwise the dialog's key handling would turn Esc into a cancel command and Enter into the
    // default button.
    if (IsEscOrEnter(msg))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CBlackSwitchPanel::DrawArrow(CDC& dc, int x, int y, BOOL up, COLORREF color)
{
    // Builds a triangle 5 wide and 3 high from centred rows: widths 1, 3, 5 at offsets 2, 1, 0
    // when pointing up, and the reverse when pointing down.
    for (int row = 0; row < 3; ++row) {
        const int width = up ? 1 + 2 * row : 5 - 2 * row;
        const int left = x + (5 - width) / 2;
        for (int k = 0; k < width; ++k)
            dc.SetPixelV(left + k, y + row, color);
    }
}

BOOL CBlackSwitchPanel::OnEraseBkgnd(CDC* target)
{
    CRect client;
    GetClientRect(&client);
    CMemDC dc(target, &client);
    const int W = client.Width(), H = client.Height();
    const CRect column(W - 7, 0, W, H);
    if (!m_scroll.StripShown) {
        dc.FillSolidRect(column, RGB(142, 149, 159));
        dc.FillSolidRect(CRect(0, H - 12, W - 7, H), RGB(132, 137, 150));
        return 0;
    }
    dc.FillSolidRect(column, m_stripHovered ? RGB(72, 77, 90) : RGB(99, 105, 124));
    int start, end;
    m_scroll.Thumb(start, end);
    // OnLButtonDown tests the thumb against these two stored values, so they must match what was
    // painted. Start 40 and end 100 paint rows 41 to 99.
    m_scroll.ThumbTop = start + 1;
    m_scroll.ThumbBottom = end;
    const COLORREF thumb = m_stripHovered ? RGB(192, 197, 210) : RGB(162, 167, 180);
    dc.FillSolidRect(CRect(W - 6, m_scroll.ThumbTop, W - 1, m_scroll.ThumbBottom), thumb);
    if (m_stripHovered) {
        // The arrows keep one row clear of the thumb: with start 40 and end 100 they cover rows
        // 101 to 103 and 37 to 39.
        DrawArrow(dc, W - 6, end + 1, FALSE, thumb);
        DrawArrow(dc, W - 6, m_scroll.ThumbTop - 4, TRUE, thumb);
    }
    // Each fill overlaps the one before and leaves an edge of it: one row at H - 11, then one row
    // at H - 10 and the column at x 0. Their order therefore matters.
    dc.FillSolidRect(CRect(0, H - 11, W - 7, H), RGB(132, 137, 150));
    dc.FillSolidRect(CRect(0, H - 10, W - 7, H), RGB(99, 105, 124));
    dc.FillSolidRect(CRect(1, H - 9, W - 7, H),
                     m_bandPressed ? RGB(115, 157, 202) : m_bandHovered ? RGB(111, 155, 199) : RGB(141, 147, 161));
    const int m = (W - 7) / 2;
    const COLORREF arrow = m_bandPressed ? RGB(192, 197, 210) : RGB(99, 105, 124);
    for (int x : {m - 7, m, m + 7})
        DrawArrow(dc, x, H - 6, m_scroll.ArrowsUp(), arrow);
    return 0;
}

void CBlackSwitchPanel::InvalidateStrip()
{
    CRect client;
    GetClientRect(&client);
    InvalidateRect(CRect(client.right - 8, 0, client.right, client.bottom), TRUE);
    InvalidateRect(CRect(0, client.bottom - 11, client.right, client.bottom), TRUE);
}

void CBlackSwitchPanel::MoveCurrentPage()
{
    CBlackPaneDlg* page = CurrentPage();
    if (page && page->m_hWnd && page->IsWindowVisible()) {
        CRect rc;
        page->GetWindowRect(&rc);
        // The height grows by what the top moves up, so the bottom edge stays above the band. With
        // H 400, BandHeight 11 and Offset -100 the page starts at -100, is 489 high and ends at
        // 389.
        page->MoveWindow(0, m_scroll.Offset, rc.Width(), m_scroll.H - m_scroll.BandHeight - m_scroll.Offset);
    }
    CRect client;
    GetClientRect(&client);
    InvalidateRect(CRect(client.right - 8, 0, client.right, client.bottom), TRUE);
}

void CBlackSwitchPanel::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_scroll.StripShown) {
        CBlackDlg::OnMouseMove(flags, point);
        return;
    }
    if (m_dragging) {
        m_scroll.Drag(point.y);
        MoveCurrentPage();
        return;
    }
    CRect client;
    GetClientRect(&client);
    const BOOL band = point.y >= client.bottom - 11;
    const BOOL hover = point.x >= client.right - 8 || band;
    // A leave request is used up by one WM_MOUSELEAVE. The flag avoids asking again on every move,
    // and OnMouseLeave clears it so the next hover asks anew.
    if (hover && !m_leaveTracking) {
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
        m_leaveTracking = 1;
    }
    if (hover != m_stripHovered || band != m_bandHovered) {
        m_stripHovered = hover;
        m_bandHovered = band;
        InvalidateStrip();
    }
}

void CBlackSwitchPanel::OnLButtonDown(UINT flags, CPoint point)
{
    if (!m_scroll.StripShown) {
        CBlackDlg::OnLButtonDown(flags, point);
        return;
    }
    m_scroll.Anchor = point.y + m_scroll.Offset;
    // The band is tested first, then the thumb by its rows, and what remains is the track. Band
    // and track presses move the page at once; a thumb press waits for the moves that follow.
    if (point.x > 0 && point.y > m_scroll.H - m_scroll.BandHeight) {
        m_bandPressed = 1;
        InvalidateStrip();
        m_scroll.PressBand();
    } else if (m_scroll.ThumbTop <= point.y && point.y <= m_scroll.ThumbBottom) {
        m_dragging = 1;
        // With the capture, moves and the release still arrive here when the pointer slips off the
        // narrow strip.
        SetCapture();
        CBlackDlg::OnLButtonDown(flags, point);
        return;
    } else {
        m_scroll.PressTrack(point.y);
    }
    MoveCurrentPage();
}

void CBlackSwitchPanel::OnLButtonUp(UINT, CPoint)
{
    m_bandPressed = 0;
    m_dragging = 0;
    ::ReleaseCapture();
    InvalidateStrip();
    Default();
}

void CBlackSwitchPanel::OnMouseLeave()
{
    // A band press takes no capture, so a release outside the panel does not arrive here; leaving
    // has to clear the pressed state too.
    m_stripHovered = m_bandHovered = m_bandPressed = m_leaveTracking = 0;
    InvalidateStrip();
}

BEGIN_MESSAGE_MAP(CBlackDoublePanel, CBlackDlg)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CBlackDoublePanel::CreatePanes(CWnd* parent, CBlackDlg* upper, UINT upperTemplate, CBlackDlg* lower,
                                    UINT lowerTemplate, int lowerHeight, int layoutMode)
{
    // Stored before the window exists because creation can already send WM_SIZE, whose handler
    // reads both pointers and returns until both dialogs have windows.
    m_upper = upper;
    m_lower = lower;
    m_layoutMode = layoutMode;
    const BOOL created = CDialog::Create(332, parent);
    if (upper)
        upper->CreatePane(upperTemplate, this);
    if (lower)
        lower->CreatePane(lowerTemplate, this);
    if (upper && upper->m_hWnd)
        upper->ShowWindow(SW_SHOWNORMAL);
    if (lower && lower->m_hWnd)
        lower->ShowWindow(SW_SHOWNORMAL);
    m_lowerHeight = lowerHeight;
    return created;
}

BOOL CBlackDoublePanel::PreTranslateMessage(MSG* msg)
{
    if (IsEscOrEnter(msg))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CBlackDoublePanel::OnSize(UINT type, int cx, int cy)
{
    CBlackDlg::OnSize(type, cx, cy);
    if (m_layoutMode != 0 || !m_upper || !m_lower || !::IsWindow(m_upper->m_hWnd) || !::IsWindow(m_lower->m_hWnd))
        return;
    // With cy 500 and a lower height of 100 the upper pane covers rows 0 to 399 and the lower one
    // starts at 403. OnEraseBkgnd draws the separator in rows 400 to 402 between them.
    m_upper->MoveWindow(0, 0, cx, cy - m_lowerHeight);
    m_lower->MoveWindow(0, cy - m_lowerHeight + 3, cx, m_lowerHeight);
}

BOOL CBlackDoublePanel::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const int y = client.Height() - m_lowerHeight;
    dc->FillSolidRect(0, y, client.Width(), 1, RGB(61, 66, 78));
    dc->FillSolidRect(0, y + 1, client.Width(), 1, RGB(72, 77, 90));
    dc->FillSolidRect(0, y + 2, client.Width(), 1, RGB(160, 160, 160));
    return 0;
}

void CBlackDoublePanel::OnLButtonUp(UINT, CPoint)
{
    ::ReleaseCapture();
    CRect client;
    GetClientRect(&client);
    InvalidateRect(CRect(client.right - 8, 0, client.right, client.bottom - m_lowerHeight), TRUE);
}

void SetContinueStepHandler(IContinueStepHandler* handler) { g_continueHandler = handler; }
IContinueStepHandler* GetContinueStepHandler() { return g_continueHandler; }

BEGIN_MESSAGE_MAP(CRightPanelApply, CBlackDlg)
    ON_BN_CLICKED(140, OnContinue)
END_MESSAGE_MAP()

BOOL CRightPanelApply::OnInitDialog()
{
    CBlackDlg::OnInitDialog();
    SetButtonHighlight(140, 1, 1, 0);
    return TRUE;
}

BOOL CRightPanelApply::PreTranslateMessage(MSG* msg)
{
    if (IsEscOrEnter(msg))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CRightPanelApply::OnContinue()
{
    // A click while the step's work still lets messages through would start the next step, or a
    // save, on a document halfway between steps: it runs once that work is over.
    if (IsWorkOnStack()) {
        // The held message is the same command the button sends, so it comes back through the
        // message map into OnContinue and meets the work test again.
        HoldUntilWorkEnds({m_hWnd, WM_COMMAND, MAKEWPARAM(140, BN_CLICKED), 0});
        return;
    }
    if (IContinueStepHandler* handler = GetContinueStepHandler())
        handler->ContinueActiveDocument();
}
