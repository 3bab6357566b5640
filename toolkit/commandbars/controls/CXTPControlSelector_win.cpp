// The grid selector: cells picked by the mouse, growing while dragged out with the button held.
#include "toolkit/commandbars/controls/CXTPControlSelector.h"

#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"

#include <algorithm>

// Draws a grid of cells and turns the mouse position into a number of columns and rows. Mouse
// moves go through CellsAt to SetSelectedSize, which stores the choice, repaints and notifies the
// site; releasing the button fixes it in m_result and executes. When the mouse leaves with the
// button held, SetSelected enlarges m_grid and lays the bar out again, with m_growing keeping
// OnCalcDynamicSize from resetting the grid.
IMPLEMENT_RUNTIMECLASS(CXTPControlSelector, CXTPControl, VERSIONABLE_SCHEMA | 8,
                       &CXTPControlSelector::CreateObject)
CObject* CXTPControlSelector::CreateObject()
{
    return new CXTPControlSelector;
}

namespace {

constexpr int kSelectorHighlight = 13;
constexpr int kSelectorHighlightText = 14;
constexpr int kSelectorWindow = 5;
constexpr int kSelectorCellText = 46;
constexpr int kSelectorCellFrame = 43;

}  // namespace

CXTPControlSelector::CXTPControlSelector() = default;

CSize CXTPControlSelector::GetSize(CDC*)
{
    // Uses the grid as currently shown, so growth takes effect at the next layout; 5 by 4 cells of
    // 28 give 140 by 112.
    return CSize(m_grid.cx * m_itemSize.cx, m_grid.cy * m_itemSize.cy);
}

void CXTPControlSelector::Draw(CDC* dc)
{
    CXTPPaintManager* paint = GetPaintManager();
    for (int i = 0; i < m_grid.cx; ++i) {
        for (int j = 0; j < m_grid.cy; ++j) {
            CRect cell(m_controlRect.left + i * m_itemSize.cx, m_controlRect.top + j * m_itemSize.cy,
                       m_controlRect.left + (i + 1) * m_itemSize.cx,
                       m_controlRect.top + (j + 1) * m_itemSize.cy);
            cell.DeflateRect(1, 1);
            COLORREF text;
            if (i < m_selectedSize.cx && j < m_selectedSize.cy) {
                dc->FillSolidRect(cell, GetXtremeColor(kSelectorHighlight));
                text = GetXtremeColor(kSelectorHighlightText);
            } else {
                dc->FillSolidRect(cell, GetXtremeColor(kSelectorWindow));
                text = paint ? paint->GetColor(kSelectorCellText) : 0;
            }
            if (paint)
                dc->FrameSolidRect(cell, paint->GetColor(kSelectorCellFrame));
            DrawItem(dc, cell, text);
        }
    }
}

void CXTPControlSelector::DrawItem(CDC*, CRect, COLORREF) {}

void CXTPControlSelector::OnCalcDynamicSize(DWORD)
{
    if (m_growing)
        return;
    m_selectedSize = CSize(0, 0);
    m_grid = m_itemsCount;
    // Forced because the size was just set to zero and would otherwise count as unchanged, leaving
    // the site without news of the reset.
    SetSelectedSize(m_selectedSize, TRUE);
}

CSize CXTPControlSelector::CellsAt(CPoint point) const
{
    CSize cells(0, 0);
    // The comparison is strict and the count stops at the grid's edge. With left 0, width 28 and 5
    // columns, x = 0 gives 0, 1 and 28 give 1, 29 gives 2, and 500 gives 5.
    for (int i = 0; i < m_grid.cx; ++i)
        if (m_controlRect.left + i * m_itemSize.cx < point.x)
            ++cells.cx;
    for (int j = 0; j < m_grid.cy; ++j)
        if (m_controlRect.top + j * m_itemSize.cy < point.y)
            ++cells.cy;
    return cells;
}

void CXTPControlSelector::OnMouseMove(CPoint point)
{
    SetSelectedSize(CellsAt(point), FALSE);
}

LRESULT CXTPControlSelector::SetSelectedSize(CSize size, BOOL force)
{
    if (size == m_selectedSize && !force)
        return 0;
    m_selectedSize = size;
    InvalidateParent();
    CWnd* site = m_parent ? m_parent->GetSite() : nullptr;
    if (!site || !site->GetSafeHwnd())
        return 0;
    // Lives on the stack, so the receiver must not keep the pointer after the call. The new
    // selection is already stored and can be read through pControl.
    XTP_CONTROL_NOTIFY notify{};
    notify.hdr.idFrom = (UINT_PTR)m_id;
    notify.hdr.code = kNotifySelectorChange;
    notify.pControl = this;
    return site->SendMessage(UWM_CONTROL_EXECUTE, (WPARAM)m_id, (LPARAM)&notify);
}

void CXTPControlSelector::OnLButtonUp(CPoint)
{
    if (m_selectedSize == CSize(0, 0))
        return;
    // Saved before OnExecute so that a handler can read the choice with GetResult; a later layout
    // clears only the selection.
    m_result = m_selectedSize;
    OnExecute();
}

BOOL CXTPControlSelector::SetSelected(int selected)
{
    if (selected == kSelectedNone && m_parent && m_parent->GetSafeHwnd()) {
        CPoint point;
        ::GetCursorPos(&point);
        m_parent->ScreenToClient(&point);
        const BOOL held = ::GetKeyState(VK_LBUTTON) < 0;
        CSize grid = m_grid;
        // With left 0, right 140 and width 28, a mouse at 150 gives 150 / 28 + 1 = 6 columns,
        // limited by m_itemsMax.
        if (held && point.x > m_controlRect.right)
            grid.cx = std::min<int>(m_itemsMax.cx, (point.x - m_controlRect.left) / m_itemSize.cx + 1);
        if (held && point.y > m_controlRect.bottom)
            grid.cy = std::min<int>(m_itemsMax.cy, (point.y - m_controlRect.top) / m_itemSize.cy + 1);
        if (grid == m_grid) {
            SetSelectedSize(CSize(0, 0), FALSE);
        } else {
            m_grid = grid;
            SetSelectedSize(m_selectedSize, TRUE);
            // The order matters: the layout reads the enlarged m_grid, the flag stops it from
            // resetting that grid, and only afterwards can OnMouseMove select the new cells.
            m_growing = TRUE;
            m_parent->OnRecalcLayout();
            m_growing = FALSE;
            OnMouseMove(point);
        }
    }
    return CXTPControl::SetSelected(selected);
}

void CXTPControlSelector::Copy(CXTPControl* source, BOOL recursive)
{
    CXTPControl::Copy(source, recursive);
    if (source && source->IsKindOf(RUNTIME_CLASS(CXTPControlSelector))) {
        auto* selector = static_cast<CXTPControlSelector*>(source);
        // Only the setup is copied; selection and result stay, and m_grid takes on m_itemsCount at
        // the next ordinary layout.
        m_itemsCount = selector->m_itemsCount;
        m_itemsMax = selector->m_itemsMax;
        m_itemSize = selector->m_itemSize;
    }
}

CXTPControl* CXTPControlSelector::Clone(BOOL recursive)
{
    return CXTPControl::Clone(recursive);
}
