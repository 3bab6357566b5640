// The path bar's window: painting the rows and routing the mouse to its tree.
#include "browser/windows/CMultipleSelBrowserPath.h"

#include "browser/windows/BrowserDrawing.h"
#include "browser/windows/CMultipleSelectorBrowser.h"
#include "resources/resource.h"
#include "ui/controls/SharedDrawing.h"
#include "ui/controls/CMemDC.h"
#include "ui/controls/ControlPlacement.h"

#include <algorithm>
#include <commctrl.h>
#include <windowsx.h>

namespace {

// Puts a PathBarTree on screen. The tree holds the rows, scroll offset, hover, highlight and drag
// state; this window paints them, supplies the client size and forwards the mouse. A press goes to
// Press, movement with the button down to Move, and Release returns the folder that m_owner is
// then told to open. Painting also records m_starRect, which the mouse handlers test afterwards.
// UpdateMinOffset runs before painting, pressing and wheel scrolling, because the limit depends on
// the current height.
constexpr UINT_PTR kTreeRubberTimer = 1;
constexpr UINT kIconsBitmap = 283;
constexpr int kIconWidth = 20;
constexpr int kIconHeight = 11;
constexpr COLORREF kTreeLine = RGB(127, 132, 145);

// Each level adds 16 to every channel: 148, 153, 166 at depth 2 becomes 180, 185, 198. The cap
// matters because RGB keeps only a byte per channel: 166 at depth 6 would be 262 and wrap round to
// 6.
COLORREF Lighter(int r, int g, int b, int depth)
{
    const int add = 16 * depth;
    return RGB(std::min(255, r + add), std::min(255, g + add), std::min(255, b + add));
}

}  // namespace

BEGIN_MESSAGE_MAP(CMultipleSelBrowserPath, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMultipleSelBrowserPath::CMultipleSelBrowserPath() : m_tree(SystemFileSystem())
{
    m_dragCursor = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_PAN_HAND));
    m_tree.m_picturesFolder = GetShellFolderPath(kCsidlMyPictures);
    m_tree.m_desktopFolder = GetShellFolderPath(kCsidlDesktop);
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr),
                                                       MAKEINTRESOURCEA(kIconsBitmap), IMAGE_BITMAP,
                                                       0, 0, LR_CREATEDIBSECTION));
    // Magenta becomes the transparent colour. The image list keeps its own copy, so the bitmap can
    // be deleted at once. If loading or creation fails, m_icons stays null and DrawRow leaves the
    // icons out.
    if (bitmap) {
        m_icons = ImageList_Create(kIconWidth, kIconHeight, ILC_COLOR24 | ILC_MASK, 4, 0);
        if (m_icons)
            ImageList_AddMasked(m_icons, bitmap, RGB(255, 0, 255));
        ::DeleteObject(bitmap);
    }
}

CMultipleSelBrowserPath::~CMultipleSelBrowserPath()
{
    if (m_icons)
        ImageList_Destroy(m_icons);
    if (m_dragCursor)
        ::DestroyCursor(m_dragCursor);
}

// A second call only shows the existing window again. A positive rightEdge replaces the
// placeholder's right side; 0 keeps the placeholder's rectangle.
BOOL CMultipleSelBrowserPath::Create(CWnd* parent, CWnd* placeholder, int rightEdge)
{
    if (!m_hWnd) {
        CRect rc = RectInClientOf(*parent, *placeholder);
        if (rightEdge > 0)
            rc.right = rightEdge;
        if (!CreateEx(0, DefaultClassName(), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc,
                      parent, kPathBarControlId))
            return FALSE;
    }
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CMultipleSelBrowserPath::LoadStarImages()
{
    m_starOn.LoadFile(ProgramFolder() + "\\star1.cme", kFileTypePng, 0);
    m_starOff.LoadFile(ProgramFolder() + "\\star2.cme", kFileTypePng, 0);
}

// The window is asked only if it exists, which lets SetFolder fill the tree before Create.
CSize CMultipleSelBrowserPath::Client() const
{
    CRect rc;
    if (m_hWnd)
        GetClientRect(&rc);
    return CSize(rc.Width(), rc.Height());
}

// The order counts: the rows must be rebuilt before the selected one can be found, and the offset
// starts from 0 so that the old folder's scrolling does not carry over.
void CMultipleSelBrowserPath::SetFolder(const CString& folder)
{
    m_tree.Rebuild(folder);
    m_tree.m_scrollOffset = 0;
    EnsureSelectedVisible();
    if (m_hWnd)
        Invalidate();
}

void CMultipleSelBrowserPath::EnsureSelectedVisible()
{
    m_tree.EnsureSelectedVisible(Client().cy);
    if (m_hWnd)
        Invalidate();
}

void CMultipleSelBrowserPath::ClearHover()
{
    // Nothing was hovered, so the repaint is spared.
    if (m_tree.m_hover == -1)
        return;
    m_tree.m_hover = -1;
    Invalidate();
}

// Returns 0 only when there is no window; a wheel message with delta 0 still counts as handled.
BOOL CMultipleSelBrowserPath::HandleWheel(UINT flags, int delta, POINT screenPoint)
{
    if (!m_hWnd)
        return 0;
    ScrollByWheel(flags, delta, screenPoint);
    return 1;
}

void CMultipleSelBrowserPath::ScrollByWheel(UINT, int delta, POINT screenPoint)
{
    if (delta == 0)
        return;
    POINT pt = screenPoint;
    ::ScreenToClient(m_hWnd, &pt);
    // The height may have changed since the last paint, so the limit is refreshed before the tree
    // moves its offset.
    m_tree.UpdateMinOffset(Client().cy);
    m_tree.ScrollByWheel(delta, pt.y);
    Invalidate();
}

BOOL CMultipleSelBrowserPath::OnMouseWheel(UINT flags, short delta, CPoint pt)
{
    ScrollByWheel(flags, delta, pt);
    return TRUE;
}

void CMultipleSelBrowserPath::OnPaint()
{
    // Constructing the paint context validates the window; without it Windows would keep sending
    // WM_PAINT.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC memDC(&paint, &client);
    CDC* dc = &memDC;
    dc->FillSolidRect(client, kBrowserBackground);
    ScopedSelect font(dc->m_hDC, MenuFont(-11));
    dc->SetBkMode(TRANSPARENT);
    m_tree.UpdateMinOffset(client.bottom);
    // Springs an over-scrolled list back in steps: each tick stops the timer, moves the list and
    // repaints, and this paint sets the timer again while the list is still out of range. With the
    // button held it is not started, so a drag can keep the list beyond its end.
    if (m_tree.OutOfRange() && !m_tree.m_buttonDown)
        SetTimer(kTreeRubberTimer, 15, nullptr);
    // Only the highlighted row sets this rectangle again, so once that row is scrolled out of view
    // no click can hit its star.
    m_starRect.SetRectEmpty();
    for (int row = 0; row < m_tree.Count(); ++row) {
        const int top = row * kPathRowHeight + m_tree.m_scrollOffset;
        // Rows wholly above or below the client area are skipped; a partly visible row is still
        // drawn in full.
        if (top + kPathRowHeight <= client.top || top >= client.bottom)
            continue;
        DrawRow(dc, row, CRect(client.left, top, client.right, top + kPathRowHeight));
    }
    if (m_tree.Scrollable()) {
        const CRect track(client.right - kPathScrollBarWidth, 0, client.right, client.bottom);
        const bool active = m_tree.m_scrollBarHot || m_tree.m_thumbHeld;
        dc->FillSolidRect(track, active ? RGB(72, 77, 90) : RGB(92, 97, 110));
        CRect thumb(m_tree.ThumbRect(client.Width(), client.Height()));
        thumb.DeflateRect(3, 1);
        const COLORREF colour = m_tree.m_thumbHeld     ? RGB(212, 217, 230)
                                : m_tree.m_scrollBarHot ? RGB(192, 197, 210)
                                                        : RGB(162, 167, 180);
        DrawRoundedThumb(dc, thumb, colour, 1);
    }
}

// Highlight wins over hover when a row has both. Without an owner no row counts as a favourite.
void CMultipleSelBrowserPath::DrawRow(CDC* dc, int row, const CRect& band)
{
    const CString& entry = m_tree.Entry(row);
    const int depth = PathBarTree::Depth(entry);
    const bool favourite = m_owner && m_owner->IsFavourite(m_tree.FolderOf(row));
    if (row == m_tree.m_highlighted) {
        FillGradientRect(this, dc, band, RGB(169, 202, 243), RGB(68, 121, 183), FALSE);
        dc->SetTextColor(RGB(255, 255, 225));
        // In a band ending at 200 the star takes 182 to 200; with a scroll bar it moves to 170 to
        // 188. The rectangle is set even if no star image was loaded, so the spot still takes
        // clicks.
        m_starRect = CRect(band.right - 18, band.top, band.right, band.bottom);
        if (m_tree.Scrollable())
            m_starRect.OffsetRect(-12, 0);
        if (!m_starOn.IsEmpty()) {
            // The unlit star appears only when the folder is no favourite and the pointer is
            // elsewhere; hovering already shows the lit one.
            const CISImageEx& star = (!m_overStar && !favourite) ? m_starOff : m_starOn;
            if (!star.IsEmpty())
                star.Draw(dc->m_hDC, m_starRect.TopLeft(), 0);
        }
    } else if (row == m_tree.m_hover) {
        FillGradientRect(this, dc, band, Lighter(162, 167, 180, depth), Lighter(152, 157, 170, depth), FALSE);
        dc->SetTextColor(RGB(0, 0, 0));
    } else {
        FillGradientRect(this, dc, band, Lighter(148, 153, 166, depth), Lighter(132, 137, 150, depth), FALSE);
        dc->SetTextColor(RGB(0, 0, 0));
    }
    CRect text = band;
    // At depth 2 the icon starts 24 pixels into the band and the text at 44, after the icon's 20.
    text.left += 4 + 10 * depth;
    if (m_icons) {
        const int y = band.top + (band.Height() - kIconHeight) / 2;
        ImageList_Draw(m_icons, m_tree.IconIndex(row, favourite), dc->m_hDC, text.left, y, ILD_TRANSPARENT);
    }
    text.left += kIconWidth;
    dc->DrawText(m_tree.DisplayText(row), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Tree lines.
    const bool lastOfLevel = row == m_tree.Count() - 1 || PathBarTree::Depth(m_tree.Entry(row + 1)) < depth;
    // One vertical line per ancestor level: depth 2 gives lines at 7 and 17. The innermost one
    // also gets a 5 pixel branch to the right at 8 below the top, and on the last row of its level
    // it stops there, forming a corner. The outer lines always run the full height, to join the
    // next row's.
    for (int j = 0; j < depth; ++j) {
        const int x = band.left + 7 + 10 * j;
        const bool last = j == depth - 1;
        const int bottom = last && lastOfLevel ? band.top + 8 : band.bottom;
        dc->FillSolidRect(CRect(x, band.top, x + 1, bottom), kTreeLine);
        if (last)
            dc->FillSolidRect(CRect(x, band.top + 8, x + 5, band.top + 9), kTreeLine);
    }
}

void CMultipleSelBrowserPath::OnLButtonDown(UINT, CPoint pt)
{
    m_tree.m_thumbHeld = 0;
    // The star is tested first and returns before the tree sees the press, so the click neither
    // captures the mouse nor opens a folder.
    if (m_starRect.PtInRect(pt) && m_tree.m_highlighted >= 0 && m_tree.m_highlighted < m_tree.Count()) {
        if (m_owner) {
            POINT screen = pt;
            ::ClientToScreen(m_hWnd, &screen);
            m_owner->AddFavourite(m_tree.FolderOf(m_tree.m_highlighted), screen);
            Invalidate();
        }
        return;
    }
    const CSize client = Client();
    m_tree.UpdateMinOffset(client.cy);
    m_tree.Press(pt, client.cx, client.cy);
    // With capture, moves and the release still arrive when the pointer leaves this narrow window
    // during a drag.
    SetCapture();
    RedrawNow();
}

void CMultipleSelBrowserPath::OnMouseMove(UINT, CPoint pt)
{
    const CSize client = Client();
    // During a press the tree alone follows the pointer; star, scroll bar and hover feedback wait
    // until the button is up.
    if (m_tree.m_buttonDown) {
        m_tree.Move(pt, client.cy);
        // Windows sends no WM_SETCURSOR while the mouse is captured, so the drag cursor has to be
        // set here.
        if (m_tree.DragCursor())
            ::SetCursor(m_dragCursor);
        Invalidate();
        return;
    }
    const int over = m_starRect.PtInRect(pt) ? 1 : 0;
    if (over != m_overStar) {
        m_overStar = over;
        Invalidate();
    }
    if (m_tree.Scrollable() && pt.x >= client.cx - kPathScrollBarWidth) {
        m_tree.m_scrollBarHot = 1;
        // One request is enough until WM_MOUSELEAVE arrives; the flag keeps each further move from
        // asking again.
        if (!m_leaveTracking) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
            m_leaveTracking = 1;
        }
        Invalidate();
        return;
    }
    // The offset is negative once the list is scrolled down: the pointer at 10 with offset -30 is
    // 40 pixels into the list. Below the last row the result is Count() or more, which matches no
    // row when painting.
    const int hover = (pt.y - m_tree.m_scrollOffset) / kPathRowHeight;
    if (hover != m_tree.m_hover) {
        m_tree.m_hover = hover;
        Invalidate();
    }
}

void CMultipleSelBrowserPath::OnLButtonUp(UINT, CPoint pt)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    const CString folder = m_tree.Release(pt);
    // An empty result means the press did not end in a folder to open.
    if (!folder.IsEmpty() && m_owner)
        m_owner->Navigate(folder, FALSE);
    Invalidate();
}

// A right click on the highlighted row does the same as a click on its star; on other rows it does
// nothing.
LRESULT CMultipleSelBrowserPath::OnRButtonDown(WPARAM, LPARAM lParam)
{
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const int row = (pt.y - m_tree.m_scrollOffset) / kPathRowHeight;
    if (m_owner && row == m_tree.m_highlighted && row >= 0 && row < m_tree.Count()) {
        POINT screen = pt;
        ::ClientToScreen(m_hWnd, &screen);
        m_owner->AddFavourite(m_tree.FolderOf(row), screen);
        Invalidate();
    }
    return 0;
}

void CMultipleSelBrowserPath::OnTimer(UINT_PTR id)
{
    // Stopped on every tick; the repaint below decides whether another one is needed.
    KillTimer(id);
    if (id == kTreeRubberTimer) {
        m_tree.RubberTick();
        Invalidate();
    }
}

BOOL CMultipleSelBrowserPath::OnSetCursor(CWnd*, UINT, UINT)
{
    // Returning TRUE ends the processing here; the default would put the class cursor back.
    if (m_tree.DragCursor() && m_dragCursor) {
        ::SetCursor(m_dragCursor);
        return TRUE;
    }
    return BOOL(Default());
}

void CMultipleSelBrowserPath::OnMouseLeave()
{
    // Windows drops the tracking request once it has sent this message, so the flag must be
    // cleared for the next one.
    m_leaveTracking = 0;
    m_tree.m_scrollBarHot = 0;
    Invalidate();
}

void CMultipleSelBrowserPath::OnDestroy()
{
    KillTimer(kTreeRubberTimer);
    Default();
}
