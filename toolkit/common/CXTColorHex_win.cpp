/*
 * Keeps a chart of coloured cells in an off-screen bitmap and turns clicks and arrow keys into a
 * selected colour. The first paint builds both the bitmap and the cell list; until then the list
 * is empty. Mouse and keyboard meet in SelectAt, which hit-tests a point, stores the colour, tells
 * the parent page and repaints at once. The bitmap itself never holds the marker, which goes on
 * top of a fresh copy at each paint.
 */
#include "toolkit/common/CXTColorHex.h"

#include "toolkit/common/CXTColorDialog.h"
#include "toolkit/common/CXTMemDC.h"

CXTColorHex::~CXTColorHex()
{
    // GDI does not delete a bitmap that is still selected into a DC, so the previous one goes back
    // first. m_oldBitmap is null when no paint has built the chart.
    if (m_oldBitmap)
        m_chart.SelectObject(m_oldBitmap);
    m_chart.DeleteDC();
}

COLORREF CXTColorHex::GetNewColor() const
{
    // The dialog is looked for two levels up, above the page. If either level is absent or of
    // another class, the selection is returned, so the test in DrawMarker passes and the marker
    // shows.
    CWnd* page = GetParent();
    if (auto* dialog = dynamic_cast<CXTColorDialog*>(page ? page->GetParent() : nullptr))
        return dialog->GetNewColor();
    return m_selected;
}

void CXTColorHex::EndSheet(int result)
{
    XTEndColorSheet(this, result);
}

void CXTColorHex::FillBackground(CDC* dc, const RECT& rect)
{
    if (auto* page = dynamic_cast<CXTColorPageStandard*>(GetParent()))
        page->FillBackground(dc, rect);
    else
        dc->FillSolidRect(rect, ::GetSysColor(COLOR_BTNFACE));
}

void CXTColorHex::BuildChart(CDC* target, int width, int height)
{
    m_chart.CreateCompatibleDC(target);
    // The bitmap is made from the target's DC because a new memory DC holds a monochrome bitmap,
    // and a bitmap compatible with that would be monochrome too.
    m_chartBitmap.CreateCompatibleBitmap(target->GetSafeHdc(), width, height);
    m_oldBitmap = m_chart.SelectObject(m_chartBitmap.m_hObject);
    m_chart.SetBkMode(TRANSPARENT);
    FillBackground(&m_chart, CRect(0, 0, width, height));
    m_width = width;
    m_cells = XTBuildHexChart(width);
    for (const XTHexCell& cell : m_cells) {
        for (const POINT& p : cell.points)
            m_chart.SetPixelV(p.x, p.y, cell.colour);
        // The last cell of the colour wins, so white lands on the large cell.
        if (cell.colour == m_selected) {
            m_selection.origin = cell.origin;
            m_selection.small = cell.small;
        }
    }
}

void CXTColorHex::DrawMarker(CDC* dc)
{
    if (GetNewColor() != m_selected)
        return;
    auto draw = [dc](BOOL small, POINT origin) {
        for (const XTMarkerPixel& p : XTHexMarker(small, origin))
            dc->SetPixelV(p.pt.x, p.pt.y, p.white ? RGB(255, 255, 255) : RGB(0, 0, 0));
    };
    if (m_selected == RGB(255, 255, 255)) {
        // White has two cells and both are marked, at places worked out from the width alone: a
        // chart 200 wide gives x = 93 for the small marker and x = 9 for the large one.
        draw(TRUE, POINT{(m_width - 14) / 2, 77});
        draw(FALSE, POINT{(m_width - 182) / 2, 174});
    } else if (m_selected == 0) {
        draw(FALSE, m_selection.origin);
    } else if (IsChartColor(m_selected)) {
        draw(m_selection.small, m_selection.origin);
    }
}

void CXTColorHex::Paint(CDC* target)
{
    CRect client;
    GetClientRect(&client);
    if (!m_chart.GetSafeHdc())
        BuildChart(target, client.Width(), client.Height());
    CXTMemDC mem(target, client, ::GetSysColor(COLOR_BTNFACE));
    mem.BitBlt(0, 0, client.Width(), client.Height(), &m_chart, 0, 0, SRCCOPY);
    DrawMarker(&mem);
}

COLORREF CXTColorHex::HitTest(POINT pt)
{
    return XTHexHitTest(m_cells, pt, m_selection);
}

int CXTColorHex::FindCellByColour(COLORREF colour) const
{
    // White has two cells; the one under the selection is the current one (the large white's
    // origin lies above the y 176 that would otherwise tell them apart).
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].colour == colour && m_cells[i].origin.x == m_selection.origin.x &&
            m_cells[i].origin.y == m_selection.origin.y)
            return static_cast<int>(i);
    return XTHexFindCell(m_cells, colour, m_selection.origin.y);
}

void CXTColorHex::SelectAt(POINT pt)
{
    const COLORREF colour = HitTest(pt);
    if (colour == static_cast<COLORREF>(-1) || colour == m_selected)
        return;
    m_selected = colour;
    // SendMessage returns only after the page has handled the pick, so the repaint below compares
    // the selection with the new colour the dialog holds by then.
    if (CWnd* page = GetParent())
        page->SendMessage(WM_XTCOLOR_PICKED, colour);
    if (m_chart.GetSafeHdc()) {
        CClientDC dc(this);
        Paint(&dc);
    }
}

void CXTColorHex::SelectByIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(m_cells.size()))
        return;
    SelectAt(m_cells[index].origin);
}

BOOL CXTColorHex::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        int current = FindCellByColour(m_selected);
        // A selected colour without a cell makes the arrow keys start from the black cell. If that
        // is not found either, cell stays null and the arrows do nothing.
        if (current < 0)
            current = FindCellByColour(0);
        const XTHexCell* cell = current >= 0 ? &m_cells[current] : nullptr;
        switch (msg->wParam) {
        case VK_RETURN:
        case VK_SPACE: EndSheet(IDOK); break;
        case VK_LEFT: if (cell) SelectByIndex(cell->left); break;
        case VK_UP: if (cell) SelectByIndex(cell->up); break;
        case VK_RIGHT: if (cell) SelectByIndex(cell->right); break;
        case VK_DOWN: if (cell) SelectByIndex(cell->down); break;
        default: break;
        }
    }
    return CXTColorStatic::PreTranslateMessage(msg);
}

LRESULT CXTColorHex::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (::GetFocus() != m_hWnd)
            SetFocus();
        SelectAt(pt);
        m_tracking = TRUE;
        break;
    case WM_MOUSEMOVE:
        if (m_tracking)
            SelectAt(pt);
        break;
    case WM_LBUTTONUP: m_tracking = FALSE; break;
    case WM_LBUTTONDBLCLK: {
        const LRESULT result = CXTColorStatic::WindowProc(msg, wParam, lParam);
        SetFocus();
        // The test gets a copy, so a double click that misses the cells leaves m_selection as it
        // was and does not end the sheet.
        XTHexSelection probe = m_selection;
        if (XTHexHitTest(m_cells, pt, probe) != static_cast<COLORREF>(-1)) {
            SelectAt(pt);
            m_tracking = TRUE;
            EndSheet(IDOK);
        }
        return result;
    }
    default: break;
    }
    return CXTColorStatic::WindowProc(msg, wParam, lParam);
}
