// The lists' shared window behaviour: painting skeleton, pointer, rubber band, wheel, type-ahead.
#include "browser/windows/CSelectorListBase.h"

#include "browser/windows/BrowserDrawing.h"
#include "resources/resource.h"
#include "ui/controls/SharedDrawing.h"
#include "ui/controls/CMemDC.h"
#include "ui/controls/ControlPlacement.h"

#include <algorithm>

namespace {

// Gives the selector lists one window that paints cells, scrolls, searches and reports choices,
// while derived classes draw the items and adjust single steps through hooks. Input handlers
// change the model and invalidate; OnPaint computes a fresh layout and draws from it. Painting
// also stores the rectangles of the track, thumb, grip and clear button, which the mouse handlers
// test later, so hits refer to what was last drawn. A press saves the old selection, and the
// release either restores it or posts the new choice to the parent. Timers are single shots that
// painting starts again while an animation is unfinished.
constexpr UINT_PTR kRubberTimer = 1;
constexpr UINT_PTR kPopOutTimer = 10;
constexpr COLORREF kBorder = RGB(120, 120, 120);

}  // namespace

BEGIN_MESSAGE_MAP(CSelectorListBase, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSELEAVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSelectorListBase::CSelectorListBase(SelectorListModel& model) : m_model(model)
{
    m_dragCursor = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_PAN_HAND));
}

CSelectorListBase::~CSelectorListBase()
{
    if (m_dragCursor)
        ::DestroyCursor(m_dragCursor);
}

// Puts the list where the placeholder control stands and hides the placeholder. Once the window
// exists, a further call only shows it again and does not move it.
BOOL CSelectorListBase::CreateInPlace(CWnd* parent, CWnd* placeholder)
{
    const CRect rc = RectInClientOf(*parent, *placeholder);
    if (!m_hWnd) {
        // The static initialiser runs once, so the window class is registered a single time
        // however many lists are created. CS_DBLCLKS is what makes Windows send double-click
        // messages at all.
        static const char* cls = [] {
            WNDCLASSA wc{};
            // Drawn whole on any new size: the scroll track sits on the right edge and the
            // search bar spans the width, so a narrower list has no uncovered part to paint.
            wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
            wc.lpfnWndProc = ::DefWindowProcA;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
            wc.lpszClassName = "ZelimSelectorList";
            ::RegisterClassA(&wc);
            return "ZelimSelectorList";
        }();
        if (CreateEx(0, cls, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, parent,
                     kListControlId))
            ShowWindow(SW_SHOW);
    } else {
        ShowWindow(SW_SHOW);
    }
    placeholder->ShowWindow(SW_HIDE);
    return m_hWnd != nullptr;
}

// Computed anew from the client area on each call. Without a window the rectangle is empty, so the
// model can still be filled or searched before the list is created.
SelectorListModel::Geometry CSelectorListBase::Geometry()
{
    CRect rc;
    if (m_hWnd)
        GetClientRect(&rc);
    return m_model.Layout(rc);
}

// Packs the code into the low word and the value into the high word, so code 2 with value 5 gives
// 0x00050002; values beyond 16 bits are cut. The message is posted, not sent, so the parent
// handles it after the current handler has finished changing the model.
void CSelectorListBase::NotifyParent(int code, int value)
{
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (parent)
        ::PostMessageA(parent, WM_HSCROLL, WPARAM(WORD(value)) << 16 | WPARAM(code & 0xFFFF), LPARAM(m_hWnd));
}

// Changes the selection without notifying the parent; only user actions do that.
void CSelectorListBase::SetCurSel(int position)
{
    m_model.SetCurSel(position, Geometry());
    if (m_hWnd)
        Invalidate();
}

void CSelectorListBase::EnsureVisible()
{
    m_model.EnsureVisible(Geometry());
    if (m_hWnd)
        Invalidate();
}

// Hides just the pop-out and leaves m_current alone. The next click that chooses an item shows it
// again.
void CSelectorListBase::HideSelection()
{
    m_model.m_popOutShown = 0;
    if (m_hWnd)
        Invalidate();
}

int CSelectorListBase::HitTest(POINT pt) { return m_model.HitTest(Geometry(), pt); }

int CSelectorListBase::ScrollByWheel(UINT, int delta)
{
    SetFocus();
    m_model.ScrollByWheel(delta, Geometry());
    Invalidate();
    return 1;
}

// Lets a caller offer the wheel to a list under the pointer. It returns 0 for a null, hidden or
// disabled list or a point outside it, so the caller can try elsewhere.
BOOL CSelectorListBase::HandleWheelAt(CSelectorListBase* list, UINT flags, int delta, POINT screenPoint)
{
    if (!list || !list->m_hWnd || !list->IsWindowVisible() || !list->IsWindowEnabled())
        return 0;
    POINT pt = screenPoint;
    ::ScreenToClient(list->m_hWnd, &pt);
    CRect rc;
    list->GetClientRect(&rc);
    if (!rc.PtInRect(pt))
        return 0;
    list->ScrollByWheel(flags, delta);
    return 1;
}

// Takes type-ahead keys before they are dispatched, and only while this very window has the focus,
// so child or neighbouring controls keep their keys.
BOOL CSelectorListBase::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || !m_model.m_typeAhead || !m_hWnd || !IsWindowEnabled() ||
        ::GetFocus() != m_hWnd)
        return FALSE;
    const bool ctrlOrAlt = ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0;
    const bool consumed = m_model.TypeKey(UINT(msg->wParam), ctrlOrAlt, Geometry());
    if (consumed)
        Invalidate();
    return consumed;
}

void CSelectorListBase::Fill(CDC* dc, const CRect& rc, COLORREF top, COLORREF bottom, COLORREF flat)
{
    if (m_model.m_flat)
        dc->FillSolidRect(rc, flat);
    else
        FillGradientRect(this, dc, rc, top, bottom, FALSE);
}

// Paints the background of one cell and leaves the text colour set for DrawItem, which must
// follow. The first match wins: current, hovered, previous, plain; so a hovered current cell still
// looks current.
void CSelectorListBase::DrawCellLook(CDC* dc, const CRect& cell, int position, bool inside)
{
    const bool enabled = IsWindowEnabled();
    if (position == m_model.m_current) {
        // Remembered for OnPaint, which draws the pop-out around this rectangle only if the cell
        // was really painted in this pass.
        m_selection = cell;
        m_selectionDrawn = true;
        if (enabled) {
            // A plain fill replaces the gradient while the thumb is dragged or when the cell is
            // cut off by the edge of the content.
            if (!m_thumbDragging && inside)
                Fill(dc, cell, RGB(131, 165, 207), RGB(93, 129, 170), RGB(74, 143, 215));
            else
                dc->FillSolidRect(cell, RGB(56, 122, 193));
        }
        dc->FrameSolidRect(cell, kBorder);
        dc->SetTextColor(enabled ? RGB(220, 220, 220) : RGB(120, 120, 120));
    } else if (position == m_model.m_hover && !m_buttonDown) {
        Fill(dc, cell, RGB(192, 197, 210), RGB(162, 167, 180), RGB(162, 167, 180));
        dc->FrameSolidRect(cell, kBorder);
        dc->SetTextColor(RGB(64, 64, 64));
    } else if (position == m_model.m_hover) {
        Fill(dc, cell, RGB(146, 180, 222), RGB(108, 144, 185), RGB(108, 144, 185));
        dc->FrameSolidRect(cell, kBorder);
        // While the button is held and dragging is off, the earlier selection stays marked, as a
        // release may return to it.
        dc->SetTextColor(RGB(220, 220, 220));
    } else if (position == m_model.m_previous && m_buttonDown && !m_model.m_dragEnabled) {
        Fill(dc, cell, RGB(192, 197, 210), RGB(162, 167, 180), RGB(162, 167, 180));
        dc->FrameSolidRect(cell, RGB(80, 80, 80));
        dc->SetTextColor(RGB(64, 64, 64));
    } else {
        dc->FrameSolidRect(cell, kBorder);
        dc->SetTextColor(enabled ? RGB(0, 0, 0) : RGB(120, 120, 120));
    }
}

// Paints in layers: rows, scroll bar, covers above and below the content, grip, pop-out, the
// derived class's extras and last the search bar. Later layers hide what overhangs from earlier
// ones, so their order matters.
void CSelectorListBase::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC memDC(&paint, &client);
    CDC* dc = &memDC;
    dc->FillSolidRect(client, kBrowserBackground);
    const auto g = m_model.Layout(client);
    // With no usable row height there is nothing to lay out, so just the background remains.
    if (g.rowHeight < 1)
        return;
    // Starts the spring back when the list has been pulled past its end. Each tick invalidates,
    // and the next paint lands here again, so the timer stops by itself once the offset is back in
    // range.
    if (m_model.OutOfRange() && !m_buttonDown)
        SetTimer(kRubberTimer, 15, nullptr);
    ScopedSelect font(dc->m_hDC, MenuFont(-10));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    const CRect content(g.content);
    const bool searching = !m_model.m_searchText.IsEmpty();
    m_selectionDrawn = false;
    // Kept across all rows on purpose: a hook that sets it at one row also moves those below.
    int shift = 0;
    for (int r = 0; r < g.rows; ++r) {
        int v = r * m_model.m_columns;
        BeforeRow(dc, g, r, shift);
        const int top = r * g.rowHeight + m_model.m_scrollOffset + content.top + shift;
        // While searching, rows past the last result get no background, except the first. With 5
        // results in 3 columns, rows 0 and 1 start at 0 and 3 and are filled; row 2 starts at 6
        // and is not.
        if (!(searching && v >= int(m_model.m_filter.size()) && r > 0))
            Fill(dc, CRect(content.left, top, content.right, top + g.rowHeight + 1), RGB(172, 177, 190),
                 kBrowserBackground, kBrowserBackground);
        for (int c = 0; c < m_model.m_columns; ++c, ++v) {
            const int index = m_model.ItemIndex(v);
            if (index < 0)
                continue;
            CRect cell(m_model.CellRect(g, v));
            cell.OffsetRect(0, shift);
            // Placed before the visibility test, so a cell moved by the derived class is judged by
            // where it will really appear.
            cell = PlaceCell(cell, v);
            if (cell.bottom <= content.top || cell.top >= content.bottom)
                continue;
            // A cell may overhang the lower edge by less than 5 pixels and still count as fully
            // inside.
            const bool inside = cell.top >= content.top && cell.bottom < content.bottom + 5;
            DrawCellLook(dc, cell, v, inside);
            DrawItem(dc, cell, index);
        }
    }
    DrawScrollBar(dc, g);
    // Partly visible rows have been drawn beyond the content, and these two fills cover the
    // overhang.
    dc->FillSolidRect(CRect(client.left, client.top, client.right, content.top), kBrowserBackground);
    dc->FillSolidRect(CRect(client.left, content.bottom, client.right, client.bottom), kBrowserBackground);
    if (m_model.m_frame)
        dc->FrameSolidRect(content, RGB(80, 80, 80));
    if (m_gripMode > 0)
        DrawSizeGrip(dc, client);
    // The pop-out of the current item.
    if (m_selectionDrawn && ShowPopOut() && !m_buttonDown && IsWindowEnabled() &&
        m_model.m_popOutSize > 0 && m_model.m_popOutShown) {
        // Holds the growth at its start while the scroll bar is in use, so it plays afresh
        // afterwards.
        if (m_scrollBarHot || m_thumbDragging)
            m_model.m_popOutStep = 0;
        const int k = m_model.PopOutGrowth();
        if (m_selection.top >= content.top && m_selection.bottom < content.bottom + 5) {
            CRect grown = m_selection;
            grown.InflateRect(k, k);
            if (!m_scrollBarHot && !m_thumbDragging)
                DrawSoftShadow(dc, grown, SelectorListModel::PopOutShadow(k));
            else
                grown.right = std::min(grown.right, m_trackRect.left + 1);
            dc->FrameSolidRect(grown, RGB(64, 64, 64));
            grown.DeflateRect(1, 1);
            const COLORREF top = m_model.m_hover == m_model.m_current ? RGB(106, 172, 243) : RGB(96, 162, 233);
            Fill(dc, grown, top, RGB(46, 112, 183), RGB(46, 112, 183));
            dc->SetTextColor(RGB(220, 220, 220));
            // The item is drawn in its normal rectangle; only the frame and background grow around
            // it.
            DrawItem(dc, m_selection, m_model.ItemIndex(m_model.m_current));
        }
        // Schedules the next growth step. The timer raises the step and repaints, which returns
        // here until the full size is reached.
        if (k < m_model.m_popOutSize && !m_buttonDown && !m_scrollBarHot && !m_thumbDragging)
            SetTimer(kPopOutTimer, 20, nullptr);
    }
    PaintExtras(dc, g);
    if (searching)
        DrawSearchBar(dc, client);
}

// Draws the track and thumb and records both rectangles for the mouse handlers. g.minOffset is the
// lowest scroll offset; when it isn't negative everything fits, and the thumb stays empty.
void CSelectorListBase::DrawScrollBar(CDC* dc, const SelectorListModel::Geometry& g)
{
    const CRect content(g.content);
    m_trackRect = CRect(content.right - 10, content.top, content.right, content.bottom);
    m_thumbRect.SetRectEmpty();
    if (g.minOffset >= 0) {
        dc->FillSolidRect(m_trackRect, RGB(112, 117, 130));
        return;
    }
    const bool enabled = IsWindowEnabled();
    dc->FillSolidRect(m_trackRect, !enabled ? kBrowserBackground
                                   : (m_scrollBarHot || m_thumbDragging) ? RGB(52, 57, 70)
                                                                         : RGB(82, 87, 100));
    if (!enabled)
        return;
    const int height = content.Height();
    // The thumb shrinks as the hidden part grows, but not below 16 pixels: a height of 200 with
    // minOffset -150 gives 50, and with -300 gives 16.
    const int t = std::max(16, height + g.minOffset);
    // Both offsets are negative, so the result is positive: with a thumb of 50 and an offset of
    // -75 out of -150, the thumb stands 75 pixels down the 150 it can travel.
    const int u = int(double(height - t) * m_model.m_scrollOffset / g.minOffset);
    const int top = int(content.top), bottom = int(content.bottom);
    // Cut at the ends of the track, since the offset can lie out of range while the list is being
    // pulled.
    m_thumbRect = CRect(m_trackRect.left, std::max(top + u, top), m_trackRect.right,
                        std::min(top + u + t, bottom));
    CRect thumb = m_thumbRect;
    thumb.DeflateRect(2, 1);
    if (thumb.Width() > 8)
        thumb.DeflateRect(1, 0);
    const COLORREF colour = m_thumbDragging ? RGB(212, 217, 230) : m_scrollBarHot ? RGB(192, 197, 210) : RGB(162, 167, 180);
    const int w = thumb.Width() + thumb.Width() % 2;
    if (w > 3)
        DrawRoundedThumb(dc, thumb, colour, 1);
    else if (thumb.bottom > thumb.top)
        dc->FillSolidRect(thumb, colour);
}

// Draws the bar over the top 16 pixels and stores the area of the Esc button, where OnLButtonDown
// clears the search.
void CSelectorListBase::DrawSearchBar(CDC* dc, const CRect& client)
{
    const bool enabled = IsWindowEnabled();
    const COLORREF barColour = enabled ? RGB(212, 217, 230) : RGB(132, 137, 150);
    m_searchBarRect = CRect(client.left + 9, client.top, client.right - 9, client.top + 16);
    FillPill(dc, m_searchBarRect, 16, barColour);
    CRect text = m_searchBarRect;
    text.InflateRect(6, 0);
    CRect clear = text;
    clear.DeflateRect(0, 1);
    clear.left = clear.right - 30;
    clear.DeflateRect(8, 1);
    dc->FillSolidRect(clear, RGB(82, 87, 100));
    DrawPixelDisc(dc, 12, clear.left, clear.top + 6, RGB(82, 87, 100));
    DrawPixelDisc(dc, 12, clear.right, clear.top + 6, RGB(82, 87, 100));
    // Undoes the earlier deflation, so the clickable area covers the rounded ends as well as the
    // middle.
    clear.InflateRect(8, 1);
    m_clearRect = clear;
    dc->SetTextColor(RGB(255, 255, 255));
    dc->DrawText("Esc", &clear, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ScopedSelect font(dc->m_hDC, MenuFont(-12));
    dc->SetTextColor(RGB(80, 80, 80));
    text.left += 5;
    dc->DrawText("Search:  ", &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    text.left += 48;
    const CString& search = m_model.m_searchText;
    // Shows the text in selected colours while m_restartSearch is set and the list has the focus.
    // The focus handlers repaint for this reason.
    if (m_model.m_restartSearch && m_hasFocus) {
        const CSize extent = dc->GetTextExtent(search, search.GetLength());
        const int top = text.top + (text.Height() - extent.cy) / 2;
        dc->FillSolidRect(CRect(text.left - 2, top + 1, text.left + extent.cx + 2, top + extent.cy), RGB(82, 87, 100));
        dc->SetTextColor(RGB(255, 255, 255));
    } else {
        dc->SetTextColor(RGB(0, 0, 0));
    }
    dc->DrawText(search, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CSelectorListBase::DrawSizeGrip(CDC* dc, const CRect& client)
{
    m_gripRect = CRect(SelectorListModel::SizeGripRect(client));
    dc->FillSolidRect(m_gripRect, m_gripState ? RGB(52, 57, 70) : RGB(82, 87, 100));
    // Two ridges across the grip, lit while the pointer is on it.
    const COLORREF ridge = m_gripState ? RGB(212, 217, 230) : RGB(162, 167, 180);
    for (int y : {m_gripRect.top + 1, m_gripRect.top + 3})
        dc->FillSolidRect(CRect(m_gripRect.left + 4, y, m_gripRect.right - 4, y + 1), ridge);
}

// Switches between the normal height and one that covers the controls below. Expanding records the
// old height and the siblings it hides, and collapsing needs both to put things back.
void CSelectorListBase::ToggleExpanded()
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    const CRect own = RectInClientOf(*parent, *this);
    if (!m_expanded) {
        CRect parentClient;
        parent->GetClientRect(&parentClient);
        m_formerHeight = own.Height();
        const int bottom = SelectorListModel::ExpandedBottom(own.top, m_gripMode, parentClient.bottom);
        m_hiddenSiblings.clear();
        for (HWND child = ::GetWindow(parent->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            // Siblings that are already hidden are not recorded, so collapsing doesn't reveal
            // controls that someone else had hidden.
            if (child == m_hWnd || !::IsWindowVisible(child))
                continue;
            RECT rc;
            ::GetWindowRect(child, &rc);
            POINT top{rc.left, rc.top};
            ::ScreenToClient(parent->m_hWnd, &top);
            // Only the sibling's top edge counts. For a list covering 100 to 400, a control
            // starting at 250 is hidden, while one starting at 90 stays even if it reaches further
            // down.
            if (top.y >= own.top && top.y <= bottom) {
                ::ShowWindow(child, SW_HIDE);
                m_hiddenSiblings.push_back(child);
            }
        }
        SetWindowPos(nullptr, 0, 0, own.Width(), std::max(bottom - int(own.top), 0),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_expanded = TRUE;
    } else {
        SetWindowPos(nullptr, 0, 0, own.Width(), m_formerHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // A sibling may have been destroyed while the list was expanded, so each handle is checked
        // before it is shown.
        for (HWND child : m_hiddenSiblings)
            if (::IsWindow(child))
                ::ShowWindow(child, SW_SHOW);
        m_hiddenSiblings.clear();
        m_expanded = FALSE;
    }
    Invalidate();
}

void CSelectorListBase::RequestLeave()
{
    // Windows reports a leave once per request. The flag avoids repeated requests, and
    // OnMouseLeave clears it so that the next one goes through.
    if (m_leaveTracking)
        return;
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    m_leaveTracking = 1;
}

// Tests the targets in a fixed order: clear button, scroll bar, grip, then items. The first three
// return early and so leave the selection unchanged.
void CSelectorListBase::OnLButtonDown(UINT, CPoint pt)
{
    if (!IsWindowEnabled())
        return;
    SetFocus();
    m_thumbDragging = m_thumbGrab = 0;
    m_gripState = 0;
    m_doubleClicked = 0;
    // Saved before anything changes, because OnLButtonUp returns to it after panning, a thumb drag
    // or a press on no item.
    m_model.m_previous = m_model.m_current;
    const auto g = Geometry();
    if (!m_model.m_searchText.IsEmpty() && m_clearRect.PtInRect(pt)) {
        m_model.m_searchText.Empty();
        m_model.m_restartSearch = 0;
        m_model.RebuildFilter(Geometry());
        Invalidate();
        return;
    }
    if (m_model.ContentScrolls(g) && m_trackRect.PtInRect(pt)) {
        m_scrollBarHot = m_thumbDragging = 1;
        if (m_thumbRect.PtInRect(pt)) {
            // The distance from pointer to thumb centre, added again during the drag so the thumb
            // doesn't jump: centre 120 and press 110 give 10.
            m_thumbGrab = m_thumbRect.CenterPoint().y - pt.y;
        } else {
            // Must use the same length rule as DrawScrollBar, or the thumb would not land under
            // the pointer. A press beside the thumb centres it there: for a track of 200 from y =
            // 0, a thumb of 50 and minOffset -150, a press at 100 gives 75 / 150 * -150 = -75.
            const int t = std::max(16, m_trackRect.Height() + g.minOffset);
            const int span = m_trackRect.Height() - t;
            if (span > 0)
                m_model.m_scrollOffset = std::clamp(
                    int(double(pt.y - t / 2 - g.content.top) / span * g.minOffset), g.minOffset, 0);
        }
        Invalidate();
        SetCapture();
        m_buttonDown = 1;
        m_pressPoint = m_lastPoint = pt;
        return;
    }
    if (m_gripMode > 0 && m_gripRect.PtInRect(pt)) {
        // Chooses nothing; the release toggles the expanded height.
        m_gripState = 2;
        SetCapture();
        Invalidate();
        return;
    }
    // Called while m_current is still the old position, so a derived class can prepare its state
    // for the press.
    OnPressItem(pt);
    const int p = m_model.HitTest(g, pt);
    if (p >= 0)
        m_model.m_rememberedCaption = m_model.GetItemCaption(p);
    if (p != m_model.m_current)
        m_model.m_popOutStep = 0;
    // May be -1 when the press hits no item; the release then restores the previous selection.
    m_model.m_current = p;
    m_buttonDown = 1;
    m_model.m_restartSearch = 1;
    m_pressPoint = m_lastPoint = pt;
    // Keeps move and release messages coming when the pointer leaves the window during a drag.
    SetCapture();
    Invalidate();
}

// Without the button it updates the hover state. With it, a thumb drag comes first, then the
// derived class, and panning is the last resort.
void CSelectorListBase::OnMouseMove(UINT flags, CPoint pt)
{
    if (!IsWindowEnabled())
        return;
    // A pressed grip stays pressed while the button is held, so a click that wanders still toggles.
    if (m_gripState == 2 && (flags & MK_LBUTTON))
        return;
    const auto g = Geometry();
    if (!m_buttonDown) {
        m_scrollBarHot = 0;
        const int gripWas = m_gripState;
        m_gripState = 0;
        if (pt.x >= m_model.m_columns * g.cellWidth && m_model.ContentScrolls(g) && m_trackRect.PtInRect(pt)) {
            m_scrollBarHot = 1;
            m_model.m_hover = -1;
            RequestLeave();
            Invalidate();
            return;
        }
        if (m_gripMode > 0 && m_gripRect.PtInRect(pt)) {
            m_gripState = 1;
            RequestLeave();
            Invalidate();
            return;
        }
        if (gripWas)
            Invalidate();
        const int hover = m_model.HitTest(g, pt);
        if (hover != m_model.m_hover) {
            m_model.m_hover = hover;
            // Taking the focus on hover lets type-ahead work without a click, as
            // PreTranslateMessage needs the focus to be here.
            if (::GetFocus() != m_hWnd)
                SetFocus();
            Invalidate();
        }
        return;
    }
    if (m_thumbDragging) {
        const int t = std::max(16, m_trackRect.Height() + g.minOffset);
        const int span = m_trackRect.Height() - t;
        // No travel means the thumb fills the track; the test also prevents a division by zero.
        if (span > 0)
            m_model.m_scrollOffset = std::clamp(
                -int(double(pt.y + m_thumbGrab - t / 2 - g.content.top) / span * (-g.minOffset)), g.minOffset, 0);
        m_lastPoint.y = pt.y;
        Invalidate();
        return;
    }
    const int dx = pt.x - m_pressPoint.x, dy = pt.y - m_pressPoint.y;
    if (OnMoveWhilePressed(pt, dx, dy))
        return;
    // Pans by the distance since the last move, without a limit, and the rubber timer pulls the
    // list back after the release. The first step includes the whole way from the press point, so
    // the list catches up with the pointer.
    if (std::abs(dy) > 4 && !m_model.m_dragEnabled) {
        m_model.m_scrollOffset += pt.y - m_lastPoint.y;
        m_lastPoint.y = pt.y;
        // Marks the press as a pan: the release then chooses nothing, and OnSetCursor keeps the
        // hand cursor.
        m_model.m_current = -1;
        ::SetCursor(m_dragCursor);
        Invalidate();
    }
}

void CSelectorListBase::OnLButtonUp(UINT, CPoint pt)
{
    if (!IsWindowEnabled())
        return;
    m_scrollBarHot = 0;
    // Copied before it is cleared, since it decides below whether the release may choose an item.
    const int thumbWasHeld = m_thumbDragging;
    m_thumbDragging = 0;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    OnRelease(pt);
    if (m_gripState == 2) {
        m_gripState = 0;
        ToggleExpanded();
        return;
    }
    if (m_buttonDown) {
        // A pan or a thumb drag ends with the old selection restored and no message to the parent.
        if (m_model.m_current == -1 || thumbWasHeld) {
            m_buttonDown = 0;
            m_model.m_current = m_model.m_previous;
            m_model.m_rememberedCaption = m_model.GetItemCaption(m_model.m_current);
            Invalidate();
            return;
        }
        if (m_model.ItemIndex(m_model.m_current) < 0) {
            m_model.m_current = m_model.m_previous;
            m_model.m_rememberedCaption = m_model.GetItemCaption(m_model.m_current);
        }
        m_model.EnsureVisible(Geometry());
        m_model.m_popOutShown = 1;
        Invalidate();
        // The parent receives the item index, not the position, so the number stays meaningful
        // while a search filters the list.
        const int index = m_model.ItemIndex(m_model.m_current);
        if (index != -1)
            NotifyParent(kListChosen, index);
    }
    m_buttonDown = 0;
}

void CSelectorListBase::OnLButtonDblClk(UINT, CPoint)
{
    if (m_model.m_current < 0) {
        m_buttonDown = 0;
        Invalidate();
        return;
    }
    // Set before the notification, so the parent can tell a double click from a single one.
    m_doubleClicked = 1;
    const int index = m_model.ItemIndex(m_model.m_current);
    if (index != -1)
        NotifyParent(kListChosen, index);
    // The release that follows a double click finds the button state cleared and posts no second
    // choice.
    m_buttonDown = 0;
}

void CSelectorListBase::OnTimer(UINT_PTR id)
{
    // Makes each timer a single shot; the next paint starts it again if the animation still has a
    // way to go.
    KillTimer(id);
    if (id == kRubberTimer) {
        m_model.RubberTick();
        Invalidate();
    } else if (id == kPopOutTimer) {
        ++m_model.m_popOutStep;
        RedrawNow();
    }
}

BOOL CSelectorListBase::OnSetCursor(CWnd*, UINT, UINT)
{
    // Returning TRUE stops the default handling, which would put the class cursor back during a
    // pan.
    if (m_buttonDown && m_model.m_current == -1 && m_dragCursor) {
        ::SetCursor(m_dragCursor);
        return TRUE;
    }
    return BOOL(Default());
}

void CSelectorListBase::OnSetFocus(CWnd*)
{
    m_hasFocus = 1;
    // Only the highlight of the search text depends on the focus, so other states need no repaint.
    if (m_model.m_restartSearch)
        Invalidate();
}

void CSelectorListBase::OnKillFocus(CWnd*)
{
    m_hasFocus = 0;
    if (m_model.m_restartSearch)
        Invalidate();
}

void CSelectorListBase::OnMouseLeave()
{
    m_leaveTracking = 0;
    m_scrollBarHot = 0;
    m_gripState = 0;
    Invalidate();
}

void CSelectorListBase::OnDestroy()
{
    KillTimer(kRubberTimer);
    KillTimer(kPopOutTimer);
    Default();
}
