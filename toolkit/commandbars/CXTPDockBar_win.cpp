// The dock bar window: docking and removing toolbars, the row layout over its bars and its part
// in the frame's layout.
#include "toolkit/commandbars/CXTPDockBar.h"

#include "toolkit/commandbars/CXTPDockContext.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/DockRowLayout.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPToolBarHost.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CFrameWnd.h"
#include "toolkit/common/XTPDCGuards.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CXTPDockBar, CWnd)

namespace {

// Keeps the low 16 bits, where the side and border bits lie, and XTP_CBRS_GRIPPER. Window style
// bits such as WS_CHILD stay out of m_dockStyle.
constexpr DWORD kDockStyleMask = 0x0040FFFF;

const char* DockBarClassName()
{
    // The static makes the registration run once, on the first call.
    static const char* name = XTPRegisterBarClass("XTPDockBarWindow", 0);
    return name;
}

// The row functions work on this plain array, so a change copies m_bars out, edits the copy and
// writes it back with FromDockArray. The nulls are copied too, which keeps the row ends.
XTPDockBarArray ToDockArray(const CArray<CXTPToolBar*, CXTPToolBar*>& bars)
{
    XTPDockBarArray out;
    for (INT_PTR i = 0; i < bars.GetSize(); ++i)
        out.push_back(bars[i]);
    return out;
}

void FromDockArray(const XTPDockBarArray& in, CArray<CXTPToolBar*, CXTPToolBar*>& bars)
{
    bars.RemoveAll();
    for (void* bar : in)
        bars.Add(static_cast<CXTPToolBar*>(bar));
}

// Any docked bar that shows, the menu bar included: it takes its row like a toolbar does.
BOOL IsVisibleDockedBar(CXTPToolBar* bar)
{
    // The null test comes first, so callers may pass row ends straight from the array.
    return bar && bar->IsVisible() && bar->GetSafeHwnd();
}

// A plain toolbar of a row: the expand button's popups gather only these.
BOOL IsVisibleDockedToolBar(CXTPToolBar* bar)
{
    return IsVisibleDockedBar(bar) && bar->GetType() == kBarTypeNormal;
}

}  // namespace

BEGIN_MESSAGE_MAP(CXTPDockBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINT, OnPrint)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
END_MESSAGE_MAP()

CXTPDockBar::CXTPDockInfoArray::~CXTPDockInfoArray()
{
    RemoveAllInfos();
}

void CXTPDockBar::CXTPDockInfoArray::RemoveAllInfos()
{
    // The array owns its entries: they are deleted before the pointers are dropped.
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}

CXTPDockBar::CXTPDockBar(CXTPCommandBars* commandBars) : m_commandBars(commandBars)
{
    // CalcDockLayout starts at index 1 and relies on this leading null. Two rows look like null,
    // A, B, null, C, null.
    m_bars.Add(nullptr);
}

CXTPDockBar::~CXTPDockBar()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CXTPDockBar::Create(CWnd* parent, DWORD style, UINT id)
{
    m_dockStyle = style & kDockStyleMask;
    // The whole style stays in the window style: the themes read the side there (the right
    // dock bar's 0x4100 fills it flat).
    return CreateEx(0, DockBarClassName(), "", style | WS_CHILD | WS_CLIPSIBLINGS,
                    CRect(0, 0, 0, 0), parent, id);
}

int CXTPDockBar::GetPosition() const
{
    // A top dock bar has its border at the bottom, so either bit tells the side. The tests run in
    // order: a style with both the top and the left alignment bit counts as top, and one with none
    // of the tested bits as right.
    if (m_dockStyle & (XTP_CBRS_ALIGN_TOP | XTP_CBRS_BORDER_BOTTOM))
        return 0;
    if (m_dockStyle & (XTP_CBRS_ALIGN_BOTTOM | XTP_CBRS_BORDER_TOP))
        return 1;
    if (m_dockStyle & (XTP_CBRS_ALIGN_LEFT | XTP_CBRS_BORDER_RIGHT))
        return 2;
    return 3;
}

// While a bar is being moved within the array it can stand there twice; skip passes over one of
// the two places. The result is -1 when the bar is not found.
int CXTPDockBar::FindBar(CXTPToolBar* bar, int skip) const
{
    for (int i = 0; i < GetBarCount(); ++i)
        if (i != skip && m_bars[i] == bar)
            return i;
    return -1;
}

void CXTPDockBar::RequestFrameLayout()
{
    XTPHostRecalcFrameLayout(m_commandBars, TRUE);
}

int CXTPDockBar::InsertAt(CPoint clientPoint, CXTPToolBar* bar)
{
    const BOOL horizontal = IsHorizontal();
    // Only the coordinate across the rows picks the row: y for a horizontal dock bar, x for a
    // vertical one.
    const int c = horizontal ? clientPoint.y : clientPoint.x;
    XTPDockBarArray bars = ToDockArray(m_bars);
    const int index = XTPDockArrayInsert(bars, bar, c, [this, horizontal](void* entry) {
        auto* other = static_cast<CXTPToolBar*>(entry);
        // Row ends and bars that do not show have no edge to compare, which -1 reports.
        if (!IsVisibleDockedBar(other))
            return -1;
        CRect rect;
        other->GetWindowRect(&rect);
        // The edges must be in client coordinates, like the point they are compared with.
        ScreenToClient(&rect);
        return horizontal ? (int)rect.bottom : (int)rect.right;
    });
    FromDockArray(bars, m_bars);
    return index;
}

void CXTPDockBar::MakeStretchedRows()
{
    XTPDockBarArray bars = ToDockArray(m_bars);
    // The callback reads the entry without a null test, so it may be called for bars but not for
    // row ends.
    XTPDockArraySeparateStretched(bars, [](void* entry) {
        return (static_cast<CXTPToolBar*>(entry)->GetFlags() & xtpFlagStretched) != 0;
    });
    FromDockArray(bars, m_bars);
}

void CXTPDockBar::DockCommandBar(CXTPToolBar* bar, LPCRECT screenRect)
{
    if (!bar)
        return;
    const int existing = FindBar(bar);
    if (existing >= 0) {
        // A bar that is already docked here stays put without a rectangle, or when its window
        // already has exactly that rectangle. This spares a frame layout for each such call during
        // a drag.
        if (!screenRect)
            return;
        if (bar->GetSafeHwnd()) {
            CRect window;
            bar->GetWindowRect(&window);
            if (window == CRect(*screenRect))
                return;
        }
    }
    // The new place is remembered because the bar's old entry may still be in the array.
    int inserted = -1;
    if (screenRect) {
        CRect client(*screenRect);
        if (GetSafeHwnd())
            ScreenToClient(&client);
        inserted = InsertAt(client.CenterPoint(), bar);
        // Stored in this dock bar's client coordinates; LayoutRow later reads its left or top as
        // the bar's wanted place along the row.
        if (CXTPDockContext* context = bar->GetDockContext())
            context->SetDockedRect(client);
    } else {
        XTPDockBarArray bars = ToDockArray(m_bars);
        inserted = XTPDockArrayAppend(bars, bar);
        FromDockArray(bars, m_bars);
        if (CXTPDockContext* context = bar->GetDockContext())
            context->SetDockedRect(CRect(0, 0, 0, 0));
    }
    // The window must be a child of this dock bar before the layout, because LayoutRow places it
    // in this bar's client coordinates.
    if (bar->GetSafeHwnd() && GetSafeHwnd() && ::GetParent(bar->m_hWnd) != m_hWnd)
        ::SetParent(bar->m_hWnd, m_hWnd);
    CXTPDockBar* previous = bar->GetDockBar();
    // Moving within one dock bar leaves two entries, and the old one has to go. If A was at 1 and
    // its new entry is at 4, skipping 4 removes the one at 1.
    if (previous == this) {
        XTPDockBarArray bars = ToDockArray(m_bars);
        XTPDockArrayRemove(bars, bar, inserted);
        FromDockArray(bars, m_bars);
    } else if (previous) {
        previous->RemoveCommandBar(bar);
    }
    // Must follow the removal above: RemoveCommandBar clears the pointer while it still names the
    // previous dock bar.
    bar->SetDockBar(this);
    // Runs before the layout is requested, so that the layout already sees the stretched bars in
    // their own rows.
    MakeStretchedRows();
    RequestFrameLayout();
}

BOOL CXTPDockBar::RemoveCommandBar(CXTPToolBar* bar, int skip)
{
    XTPDockBarArray bars = ToDockArray(m_bars);
    const BOOL removed = XTPDockArrayRemove(bars, bar, skip);
    FromDockArray(bars, m_bars);
    if (!removed)
        return FALSE;
    // A bar that already names another dock bar keeps that pointer.
    if (bar->GetDockBar() == this)
        bar->SetDockBar(nullptr);
    RequestFrameLayout();
    return TRUE;
}

void CXTPDockBar::GetVisibleRow(int index, CArray<CXTPToolBar*, CXTPToolBar*>& row) const
{
    row.RemoveAll();
    if (index < 0 || index >= GetBarCount())
        return;
    // Walks back to the row's first bar. In null, A, B, null, C, null the index 3 gives A and B,
    // since a null belongs to the row it ends; index 0 gives an empty row.
    int start = index;
    while (start > 0 && m_bars[start - 1])
        --start;
    std::vector<std::pair<int, CXTPToolBar*>> found;
    const BOOL horizontal = IsHorizontal();
    for (int i = start; i < GetBarCount() && m_bars[i]; ++i) {
        CXTPToolBar* bar = m_bars[i];
        if (!IsVisibleDockedToolBar(bar))
            continue;
        CRect rect;
        bar->GetWindowRect(&rect);
        found.push_back({horizontal ? (int)rect.left : (int)rect.top, bar});
    }
    // Sorted by the position on screen, not by the array order. Bars at the same coordinate keep
    // their array order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : found)
        row.Add(entry.second);
}

DWORD CXTPDockBar::BarLayoutMode(CXTPToolBar* bar) const
{
    DWORD mode = XTP_LM_HORZ | (IsHorizontal() ? XTP_LM_HORZDOCK : XTP_LM_VERTDOCK);
    if (bar->GetFlags() & xtpFlagStretched)
        mode |= XTP_LM_STRETCH;
    const BOOL customizing =
        XTPHostIsCustomizeMode(m_commandBars) && !XTPHostIsQuickCustomizeMode(m_commandBars);
    // In full customize mode the hide-wrap bit stays off, and LayoutRow then reports the bar as
    // one that can't hide; quick customizing does not change this.
    if ((bar->GetFlags() & xtpFlagHideWrap) && !customizing)
        mode |= XTP_LM_HIDEWRAP;
    return mode;
}

// Works in two passes. The first measures the bars through XTPLayoutDockRows, which may break the
// row into several; the second commits each bar's layout at its final length and moves its window.
// Positions are handled as along and across, and are turned into x and y at the end.
int CXTPDockBar::LayoutRow(CArray<CXTPToolBar*, CXTPToolBar*>& row, CPoint origin, int length,
                           HDWP* deferred)
{
    const BOOL horizontal = IsHorizontal();
    std::vector<XTPDockRowBar> bars;
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        CXTPToolBar* bar = row[i];
        XTPDockRowBar entry;
        const CRect preferred =
            bar->GetDockContext() ? bar->GetDockContext()->GetDockedRect() : CRect(0, 0, 0, 0);
        // A bar without a dock context wants place 0.
        entry.preferred = horizontal ? preferred.left : preferred.top;
        entry.canHide = (BarLayoutMode(bar) & XTP_LM_HIDEWRAP) != 0;
        bars.push_back(entry);
    }
    auto measure = [&](int index, int along) {
        CXTPToolBar* bar = row[index];
        const CSize size = bar->CalcDockingLayout(along, BarLayoutMode(bar));
        // Swapped for a vertical dock bar so that cx is along the row: a bar 24 wide and 200 high
        // is reported as 200 by 24.
        return horizontal ? size : CSize(size.cy, size.cx);
    };
    std::vector<XTPDockRowPlace> places;
    const int total = XTPLayoutDockRows(bars, length, measure, places);
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        CXTPToolBar* bar = row[i];
        const XTPDockRowPlace& place = places[(size_t)i];
        // The bar's thickness is its own row's: the bars of a row share the largest.
        int thickness = 0;
        // Bars with the same across value share a row. If two of them measure 24 and 30, both are
        // laid out with thickness 30.
        for (const XTPDockRowPlace& other : places)
            if (other.across == place.across)
                thickness = std::max<int>(thickness, other.size.cy);
        // XTP_LM_COMMIT was left out while measuring, as the lengths tried there need not be the
        // final one.
        const CSize size =
            bar->CalcDockingLayout(place.length, BarLayoutMode(bar) | XTP_LM_COMMIT, thickness);
        CRect rect = horizontal
                         ? CRect(CPoint(place.left, origin.y + place.across), size)
                         : CRect(CPoint(origin.x + place.across, place.left), size);
        if (CXTPDockContext* context = bar->GetDockContext())
            context->SetDockedPosition(GetPosition());
        if (bar->GetSafeHwnd()) {
            CRect current;
            bar->GetWindowRect(&current);
            // Brought to client coordinates to be comparable with rect; a bar already in place is
            // not moved.
            if (GetSafeHwnd())
                ScreenToClient(&current);
            if (deferred && *deferred && current != rect)
                *deferred = ::DeferWindowPos(*deferred, bar->m_hWnd, nullptr, rect.left, rect.top,
                                             rect.Width(), rect.Height(),
                                             SWP_NOACTIVATE | SWP_NOZORDER);
            else if (!deferred && current != rect)
                bar->MoveWindow(rect, FALSE);
            bar->Invalidate(FALSE);
        }
    }
    return total;
}

CSize CXTPDockBar::CalcDockLayout(int length, DWORD mode, HDWP* deferred)
{
    const BOOL horizontal = IsHorizontal();
    CSize size(0, 0);
    // Asks for more than there is along the row; OnSizeParent cuts it to the available size.
    if (mode & XTP_LM_STRETCH) {
        if (horizontal)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    int across = 0;
    CArray<CXTPToolBar*, CXTPToolBar*> row;
    BOOL anyVisible = FALSE;
    // Index 0 is the leading null. Bars are gathered until the null that ends their row, and the
    // row is laid out there.
    for (int i = 1; i < GetBarCount(); ++i) {
        CXTPToolBar* bar = m_bars[i];
        if (bar) {
            if (IsVisibleDockedBar(bar)) {
                row.Add(bar);
                anyVisible = TRUE;
            }
            continue;
        }
        // A row without a visible bar takes no room. Rows 24 and 30 thick start at 0 and 24 and
        // give a thickness of 54.
        if (anyVisible) {
            const CPoint origin = horizontal ? CPoint(0, across) : CPoint(across, 0);
            across += LayoutRow(row, origin, length, deferred);
            if (horizontal)
                size.cy = std::max<LONG>(size.cy, across);
            else
                size.cx = std::max<LONG>(size.cx, across);
        }
        row.RemoveAll();
        anyVisible = FALSE;
    }
    return size;
}

LRESULT CXTPDockBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* params = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // A hidden dock bar leaves the rectangle untouched and so takes no room in the frame.
    if (!params || !(GetStyle() & WS_VISIBLE))
        return 0;
    const BOOL horizontal = IsHorizontal();
    DWORD mode = params->bStretch ? XTP_LM_STRETCH : 0;
    if ((m_dockStyle & 0x1) && (m_dockStyle & 0x4))
        mode |= XTP_LM_HORZ | XTP_LM_MRUWIDTH;
    else
        mode |= horizontal ? XTP_LM_HORZ | XTP_LM_HORZDOCK : XTP_LM_VERTDOCK;
    CRect avail(params->rect);
    const int length = horizontal ? avail.Width() : avail.Height();
    // Without a handle the null pointer makes LayoutRow move the bars at once, as is done with the
    // dock bar itself below.
    HDWP deferred = params->hDWP;
    CSize size = CalcDockLayout(length, mode, deferred ? &deferred : nullptr);
    if (deferred)
        params->hDWP = deferred;
    size.cx = std::min<LONG>(size.cx, avail.Width());
    size.cy = std::min<LONG>(size.cy, avail.Height());
    CRect target = avail;
    // The strip is cut from params->rect so that the windows laid out next share what is left.
    // With a rectangle 600 high from 0 and a thickness of 50, a top dock bar takes 0 to 50 and the
    // rest starts at 50.
    switch (GetPosition()) {
    case 0:
        target.bottom = target.top + size.cy;
        params->rect.top += size.cy;
        break;
    case 1:
        target.top = target.bottom - size.cy;
        params->rect.bottom -= size.cy;
        break;
    case 2:
        target.right = target.left + size.cx;
        params->rect.left += size.cx;
        break;
    default:
        target.left = target.right - size.cx;
        params->rect.right -= size.cx;
        break;
    }
    // Thicknesses of dock bars add up in the total, while along their length the longest counts.
    if (horizontal) {
        params->sizeTotal.cy += size.cy;
        params->sizeTotal.cx = std::max<LONG>(params->sizeTotal.cx, size.cx);
    } else {
        params->sizeTotal.cx += size.cx;
        params->sizeTotal.cy = std::max<LONG>(params->sizeTotal.cy, size.cy);
    }
    if (params->hDWP)
        params->hDWP = ::DeferWindowPos(params->hDWP, m_hWnd, nullptr, target.left, target.top,
                                        target.Width(), target.Height(),
                                        SWP_NOACTIVATE | SWP_NOZORDER);
    else
        MoveWindow(target);
    Invalidate(FALSE);
    return 0;
}

void CXTPDockBar::OnPaint()
{
    // Built even without a paint manager: BeginPaint validates the update region, without which
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (CXTPPaintManager* paint = XTPHostPaintManager(m_commandBars))
        paint->FillDockBar(&dc, this);
}

LRESULT CXTPDockBar::OnPrint(WPARAM wParam, LPARAM lParam)
{
    HDC hdc = (HDC)wParam;
    CDC dc;
    dc.Attach(hdc);
    if (CXTPPaintManager* paint = XTPHostPaintManager(m_commandBars))
        paint->FillDockBar(&dc, this);
    // The DC belongs to the sender of the message; detaching keeps the CDC destructor from
    // deleting it.
    dc.Detach();
    if (lParam & PRF_CHILDREN) {
        for (int i = 0; i < GetBarCount(); ++i) {
            CXTPToolBar* bar = m_bars[i];
            if (!IsVisibleDockedBar(bar))
                continue;
            CRect rect;
            bar->GetWindowRect(&rect);
            ScreenToClient(&rect);
            // The origin is shifted so that the bar, which draws from its own 0,0, lands at its
            // place. The old origin is put back before the next bar, or the shifts would add up.
            POINT old{};
            ::OffsetViewportOrgEx(hdc, rect.left, rect.top, &old);
            bar->SendMessage(WM_PRINT, (WPARAM)hdc, lParam);
            ::SetViewportOrgEx(hdc, old.x, old.y, nullptr);
        }
    }
    return 0;
}

LRESULT CXTPDockBar::OnRButtonDown(WPARAM, LPARAM lParam)
{
    CPoint screen(FW_POINT(lParam));
    // The point arrives in client coordinates, while the context menu is given a screen point.
    ClientToScreen(&screen);
    XTPHostContextMenu(m_commandBars, screen);
    return 0;
}
