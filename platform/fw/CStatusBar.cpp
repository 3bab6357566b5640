/*
 * Keeps a row of panes in m_panes and mirrors it into the system's status window. SetIndicators
 * and the pane setters change that array first, then UpdateAllPanes sends the part edges, the
 * texts or both; without a window the array alone changes. Layout arrives as WM_SIZEPARENT, where
 * the bar cuts its strip from the rectangle offered, and the WM_SIZE that follows recomputes the
 * edges. At idle time a pending show or hide is applied, then OnUpdateCmdUI passes through the
 * panes and CStatusPaneCmdUI turns each answer into a pane style or text.
 */
#include "platform/fw/CStatusBar.h"

#include "platform/fw/CCmdUI.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CFrameWnd.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// The update of one pane: enabling shows its text, SetText replaces it.
class CStatusPaneCmdUI : public CCmdUI {
public:
    explicit CStatusPaneCmdUI(CStatusBar* bar) : m_bar(bar) {}
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        const UINT style = m_bar->GetPaneStyle((int)m_nIndex);
        const UINT wanted = on ? style & ~SBPS_DISABLED : style | SBPS_DISABLED;
        if (wanted != style)
            m_bar->SetPaneStyle((int)m_nIndex, wanted);
    }
    void SetCheck(int check) override
    {
        const UINT style = m_bar->GetPaneStyle((int)m_nIndex);
        const UINT wanted = check ? style | SBPS_POPOUT : style & ~SBPS_POPOUT;
        if (wanted != style)
            m_bar->SetPaneStyle((int)m_nIndex, wanted);
    }
    void SetText(const char* text) override { m_bar->SetPaneText((int)m_nIndex, text); }

private:
    CStatusBar* m_bar;
};

// Returns 0 for an id that is no lock key; 0 is no virtual key code, so OnUpdateCmdUI can use the
// result as its test as well.
int LockKeyOf(UINT id)
{
    switch (id) {
    case ID_INDICATOR_CAPS:
        return VK_CAPITAL;
    case ID_INDICATOR_NUM:
        return VK_NUMLOCK;
    case ID_INDICATOR_SCRL:
        return VK_SCROLL;
    default:
        return 0;
    }
}

CString StatusString(UINT id)
{
    char buffer[256] = {};
    // LoadStringA returns 0 for a missing string, which gives an empty text, and cuts a longer one
    // to 255 characters and the terminator.
    const int n = ::LoadStringA(::GetModuleHandleA(nullptr), id, buffer, (int)sizeof(buffer));
    return CString(n > 0 ? buffer : "");
}

}  // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParentBar)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIBar)
    ON_MESSAGE(WM_SIZE, OnSizeBar)
    ON_MESSAGE(SB_SETMINHEIGHT, OnSetMinHeightBar)
    ON_MESSAGE(WM_PAINT, OnPaintBar)
END_MESSAGE_MAP()

CStatusBar::~CStatusBar()
{
    // Destroyed here, while the panes and the other members still exist for messages that arrive
    // during the destruction.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&init);
    // The low word holds the CBRS_ bar styles and stays in m_dwStyle for OnSizeParentBar. Only the
    // high word goes to the window, where low bits would be read as the control's own styles.
    m_dwStyle = style & 0xFFFF;
    // The CCS_ styles stop the control from placing and sizing itself, which would compete with
    // OnSizeParentBar.
    DWORD windowStyle = (style & 0xFFFF0000u) | WS_CHILD | CCS_NOPARENTALIGN | CCS_NOMOVEY |
                        CCS_NODIVIDER | CCS_NORESIZE;
    if (parent && parent->GetSafeHwnd() && (parent->GetStyle() & WS_THICKFRAME))
        windowStyle |= SBARS_SIZEGRIP;
    return CreateEx(0, STATUSCLASSNAMEA, "", windowStyle, CRect(0, 0, 0, 0), parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    // A null ids is accepted only with a count of 0, which empties the array.
    if (count < 0 || (count > 0 && !ids))
        return FALSE;
    m_panes.RemoveAll();
    CClientDC dc(m_hWnd);
    HGDIOBJ oldFont = nullptr;
    // The widths must be measured in the bar's own font, not in the context's default one.
    if (HFONT font = GetSafeHwnd() ? GetFontHandle() : nullptr)
        oldFont = ::SelectObject(dc.GetSafeHdc(), font);
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pane.id = ids[i];
        // A separator keeps an empty text and width 0 until SetPaneInfo and SetPaneText change
        // them.
        if (pane.id != ID_SEPARATOR) {
            pane.text = StatusString(pane.id);
            SIZE extent{};
            ::GetTextExtentPoint32A(dc.GetSafeHdc(), pane.text, pane.text.GetLength(), &extent);
            pane.width = extent.cx;
        }
        m_panes.Add(pane);
    }
    if (oldFont)
        ::SelectObject(dc.GetSafeHdc(), oldFont);
    if (!GetSafeHwnd())
        return TRUE;
    UpdateAllPanes(TRUE, TRUE);
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[i].id == id)
            return i;
    return -1;
}

UINT CStatusBar::GetItemID(int index) const
{
    // An index out of range gives 0, the same value as ID_SEPARATOR.
    return index >= 0 && index < GetCount() ? m_panes[index].id : 0;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const
{
    ::SetRectEmpty(rect);
    if (GetSafeHwnd() && index >= 0 && index < GetCount())
        ::SendMessageA(m_hWnd, SB_GETRECT, (WPARAM)index, (LPARAM)rect);
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    id = 0;
    style = 0;
    width = 0;
    if (index < 0 || index >= GetCount())
        return;
    id = m_panes[index].id;
    style = m_panes[index].style;
    width = m_panes[index].width;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& pane = m_panes[index];
    // A new id alone needs no update, as the text is not loaded again for it.
    const BOOL changed = pane.style != style || pane.width != width;
    pane.id = id;
    pane.style = style;
    pane.width = width;
    if (changed && GetSafeHwnd())
        UpdateAllPanes(TRUE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[index].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    // An equal style ends here, so idle updates that change nothing send nothing to the window.
    if (index < 0 || index >= GetCount() || m_panes[index].style == style)
        return;
    m_panes[index].style = style;
    if (GetSafeHwnd())
        UpdateAllPanes(FALSE, TRUE);
}

CString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[index].text : CString();
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL update)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    // A null text counts as an empty one.
    const CString value(text ? text : "");
    if (m_panes[index].text == value)
        return TRUE;
    m_panes[index].text = value;
    // Without update the new text is only stored and goes out with the next pass that sends texts.
    if (update && GetSafeHwnd())
        UpdateAllPanes(FALSE, TRUE);
    return TRUE;
}

void CStatusBar::UpdateAllPanes(BOOL updateRects, BOOL updateText)
{
    const int count = GetCount();
    if (!GetSafeHwnd() || count == 0)
        return;
    const int edge = ::GetSystemMetrics(SM_CXEDGE);
    // Example with an edge of 2 and a small icon of 16: a client width of 400 and panes of 0
    // (stretching), 30 and 30 give widths 6, 36 and 36, so 322 is spare, or 304 beside a size
    // grip. The first pane grows to 310 and the right edges are 310, 346 and 382.
    if (updateRects) {
        CRect client;
        GetClientRect(&client);
        std::vector<int> widths((size_t)count);
        int fixed = 0, stretching = 0;
        for (int i = 0; i < count; ++i) {
            widths[(size_t)i] = m_panes[i].width + 3 * edge;
            fixed += widths[(size_t)i];
            if (m_panes[i].style & SBPS_STRETCH)
                ++stretching;
        }
        int spare = client.Width() - fixed;
        if (GetStyle() & SBARS_SIZEGRIP)
            spare -= ::GetSystemMetrics(SM_CXSMICON) + edge;
        // The first stretching pane takes all the spare width. With none left the panes keep their
        // widths and the last ones may run past the client area.
        for (int i = 0; i < count && stretching > 0 && spare > 0; ++i)
            if (m_panes[i].style & SBPS_STRETCH) {
                widths[(size_t)i] += spare;
                break;
            }
        std::vector<int> rights((size_t)count);
        int x = 0;
        // SB_SETPARTS expects right edges, not widths, hence the running sum.
        for (int i = 0; i < count; ++i) {
            x += widths[(size_t)i];
            rights[(size_t)i] = x;
        }
        ::SendMessageA(m_hWnd, SB_SETPARTS, (WPARAM)count, (LPARAM)rights.data());
    }
    if (updateText) {
        for (int i = 0; i < count; ++i) {
            const Pane& pane = m_panes[i];
            // The low byte carries the part's index and the bits above it the drawing flags: pane
            // 2 with SBPS_POPOUT sends 0x202.
            WPARAM kind = (WPARAM)i;
            if (pane.style & SBPS_NOBORDERS)
                kind |= SBT_NOBORDERS;
            if (pane.style & SBPS_POPOUT)
                kind |= SBT_POPOUT;
            // A disabled pane is shown blank but keeps its text in m_panes, so enabling it brings
            // the text back.
            const char* text = (pane.style & SBPS_DISABLED) ? "" : pane.text.GetString();
            ::SendMessageA(m_hWnd, SB_SETTEXTA, kind, (LPARAM)text);
        }
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CSize size = CControlBar::CalcFixedLayout(stretch, horizontal);
    if (!GetSafeHwnd())
        return size;
    // The font's height with the window's borders, never below the minimum height.
    int borders[3] = {};
    ::SendMessageA(m_hWnd, SB_GETBORDERS, 0, (LPARAM)borders);
    TEXTMETRICA tm{};
    CClientDC dc(m_hWnd);
    HFONT font = GetFontHandle();
    HGDIOBJ old =
        ::SelectObject(dc.GetSafeHdc(), font ? (HGDIOBJ)font : ::GetStockObject(DEFAULT_GUI_FONT));
    ::GetTextMetricsA(dc.GetSafeHdc(), &tm);
    ::SelectObject(dc.GetSafeHdc(), old);
    // A font 13 high with edges of 2 and a vertical border of 2 gives 13 + 4 + 4 = 21; a minimum
    // height of 24 would win over it.
    const int edges = 2 * ::GetSystemMetrics(SM_CYEDGE) + 2 * borders[1];
    size.cy = std::max<int>(tm.tmHeight + edges, m_minHeight);
    return size;
}

void CStatusBar::OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler)
{
    CStatusPaneCmdUI state(this);
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)GetCount();
    for (int i = 0; i < GetCount(); ++i) {
        const UINT id = m_panes[i].id;
        if (id == ID_SEPARATOR)
            continue;
        state.m_nID = id;
        state.m_nIndex = (UINT)i;
        // Bit 0 of GetKeyState is the toggle state, while the high bit only tells that the key is
        // held down. These panes are settled here and never reach the target.
        if (const int key = LockKeyOf(id)) {
            // The lock keys show their text while they are on.
            state.Enable((::GetKeyState(key) & 1) != 0);
            continue;
        }
        if (target)
            state.DoUpdate(target, disableIfNoHandler);
    }
}

void CStatusBar::DelayShow(BOOL show)
{
    // The two flags exclude each other, so the last call before the idle update wins.
    m_delayShow = show;
    m_delayHide = !show;
}

void CStatusBar::ApplyDelayedShow()
{
    const BOOL visible = (GetStyle() & WS_VISIBLE) != 0;
    if (m_delayHide && visible)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else if (m_delayShow && !visible)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_delayShow = FALSE;
    m_delayHide = FALSE;
}

LRESULT CStatusBar::OnIdleUpdateCmdUIBar(WPARAM wParam, LPARAM)
{
    // Must come before the visibility test, or a hidden bar waiting to be shown would return early
    // each time and stay hidden.
    ApplyDelayedShow();
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    // A child window has no owner, so the parent is then the target.
    CWnd* target = CWnd::FromHandle(::GetWindow(m_hWnd, GW_OWNER));
    if (!target || !target->GetSafeHwnd())
        target = GetParent();
    OnUpdateCmdUI(target, (BOOL)wParam);
    return 0;
}

LRESULT CStatusBar::OnSizeParentBar(WPARAM, LPARAM lParam)
{
    auto* params = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!params || !(GetStyle() & WS_VISIBLE))
        return 0;
    CRect avail(params->rect);
    CSize size = CalcFixedLayout(params->bStretch, TRUE);
    size.cx = avail.Width();
    // Limited to the height still free, so the rectangle left for the other bars cannot turn
    // inside out.
    size.cy = std::min<LONG>(size.cy, avail.Height());
    CRect target = avail;
    // With a free area from 0 to 300 and a height of 21, the bar takes 279 to 300 and leaves 0 to
    // 279 for whoever is laid out next.
    if (m_dwStyle & CBRS_STATUS_ALIGN_BOTTOM) {
        target.top = target.bottom - size.cy;
        params->rect.bottom -= size.cy;
    } else {
        target.bottom = target.top + size.cy;
        params->rect.top += size.cy;
    }
    params->sizeTotal.cy += size.cy;
    params->sizeTotal.cx = std::max<LONG>(params->sizeTotal.cx, size.cx);
    // DeferWindowPos may return a different handle, so the result must replace the old one for the
    // next bar.
    if (params->hDWP)
        params->hDWP = ::DeferWindowPos(params->hDWP, m_hWnd, nullptr, target.left, target.top,
                                        target.Width(), target.Height(),
                                        SWP_NOACTIVATE | SWP_NOZORDER);
    else
        MoveWindow(target);
    return 0;
}

// The common control paints its panes itself; the control-bar paint would leave them blank.
LRESULT CStatusBar::OnPaintBar(WPARAM, LPARAM)
{
    return Default();
}

LRESULT CStatusBar::OnSizeBar(WPARAM, LPARAM)
{
    // The control handles its new size first; then the edges follow the new client width. The
    // texts need no resending, as the control keeps them.
    const LRESULT result = Default();
    UpdateAllPanes(TRUE, FALSE);
    return result;
}

LRESULT CStatusBar::OnSetMinHeightBar(WPARAM wParam, LPARAM)
{
    // Kept for CalcFixedLayout, so the new minimum counts from the next layout on; the control is
    // told as well.
    m_minHeight = (int)wParam;
    return Default();
}
