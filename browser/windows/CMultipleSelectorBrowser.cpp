// The thumbnail browser's window: creation, navigation, input, scrolling and notifications.
#include "browser/windows/CMultipleSelectorBrowser.h"

#include "browser/windows/BrowserDrawing.h"
#include "browser/windows/CMultipleSelBrowserPath.h"
#include "resources/resource.h"
#include "ui/controls/ControlPlacement.h"

#include <algorithm>
#include <windowsx.h>

namespace {

// Upper limit on the waits in OnDestroy. Each one lasts up to kLoaderPollMs, so a slow decode gets
// 30 polls to finish before Stop is called.
constexpr int kDestroyWaits = 30;
constexpr int kCsidlCommonAppData = 0x23;
constexpr char kFavouritesFile[] = "browseravg.fav";

// Builds the full name of the favourites file. A folder of "C:\ProgramData" gives
// "C:\ProgramData\browseravg.fav". When the shell returns no folder, the name is rooted at the
// current drive instead.
CString FavouritesPath()
{
    CString folder = GetShellFolderPath(kCsidlCommonAppData);
    if (folder.IsEmpty())
        return CString("\\") + kFavouritesFile;
    // The empty case has already returned, so indexing the last character is valid here. The test
    // avoids a doubled separator when the folder is a drive root.
    if (folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    return folder + kFavouritesFile;
}

}  // namespace

// The right button goes through ON_MESSAGE, so its handler gets the raw parameters and unpacks the
// point itself.
BEGIN_MESSAGE_MAP(CMultipleSelectorBrowser, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
    ON_WM_SIZE()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(kBrowserThumbnailReady, OnThumbnailReady)
END_MESSAGE_MAP()

CMultipleSelectorBrowser::CMultipleSelectorBrowser()
    : m_model(SystemFileSystem()), m_source(&m_fileSource)
{
    m_dragCursor = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_PAN_HAND));
    // The file name must be set before ReadWrite, which loads the list from it.
    m_favourites.SetFile(FavouritesPath());
    m_favourites.ReadWrite(TRUE);
    m_model.m_picturesFolder = GetShellFolderPath(kCsidlMyPictures);
    m_model.m_desktopFolder = GetShellFolderPath(kCsidlDesktop);
}

CMultipleSelectorBrowser::~CMultipleSelectorBrowser()
{
    // The loader must have ended before the cache and the items go.
    Stop();
    // Members are destroyed after this body, and the loader uses several of them, so the
    // destructor must block here until the thread has gone.
    WaitUntilEnded();
    if (m_dragCursor)
        ::DestroyCursor(m_dragCursor);
}

BOOL CMultipleSelectorBrowser::CreateInPlace(CWnd* parent, CWnd* placeholder, int leftShift)
{
    CRect rc = RectInClientOf(*parent, *placeholder);
    rc.left += leftShift;
    // With a window already in place, creation is skipped and it is just shown again. The
    // rectangle and leftShift then have no effect.
    if (!m_hWnd &&
        !CreateEx(0, DefaultClassName(), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc,
                  parent, kBrowserControlId))
        return FALSE;
    // From here on the loader can post repaint requests. While the target is null it stores
    // thumbnails without posting.
    m_repaintTarget.store(m_hWnd);
    ShowWindow(SW_SHOW);
    return TRUE;
}

CSize CMultipleSelectorBrowser::Client() const
{
    CRect rc;
    if (m_hWnd)
        GetClientRect(&rc);
    return CSize(rc.Width(), rc.Height());
}

int CMultipleSelectorBrowser::HitTest(POINT pt) const { return m_model.HitTest(pt, Client().cx); }

// Packs the code into the low word and the index into the high word: a click on item 3 arrives as
// 0x00030008, with this window's handle in lParam. The message is posted, so the parent acts on it
// after the current handler has returned.
void CMultipleSelectorBrowser::NotifyParent(int code, int index)
{
    if (!m_hWnd)
        return;
    HWND parent = ::GetParent(m_hWnd);
    if (parent)
        ::PostMessageA(parent, WM_HSCROLL, WPARAM(index) << 16 | WPARAM(code & 0xFFFF),
                       LPARAM(m_hWnd));
}

// Lists a folder on the calling thread under a wait cursor. The thumbnail cache is emptied first,
// and the next paint requests what the new folder needs. The path bar is rebuilt only when a
// folder was really listed and the caller asked for it.
void CMultipleSelectorBrowser::Navigate(CString path, BOOL updatePathBar)
{
    HCURSOR old = ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)));   // wait
    m_cache.Reset();
    if (m_hWnd)
        SetFocus();
    const BrowserModel::NavigateResult result = m_model.Navigate(path);
    if (!result.listed.IsEmpty() && updatePathBar && m_pathBar) {
        m_pathBar->Rebuild(result.listed);
        m_pathBar->EnsureSelectedVisible();
    }
    if (result.notify)
        NotifyParent(kBrowserListed, 0);
    if (m_hWnd)
        Invalidate();
    ::SetCursor(old);
}

// No separator is added here, so the ".." relies on the model's current folder ending in one.
void CMultipleSelectorBrowser::FolderUp() { Navigate(m_model.CurrentFolder() + "..", TRUE); }

void CMultipleSelectorBrowser::Refresh()
{
    if (m_model.Refresh())
        NotifyParent(kBrowserListed, 0);
}

void CMultipleSelectorBrowser::RefreshToTop()
{
    if (m_model.RefreshToTop())
        NotifyParent(kBrowserListed, 0);
    if (m_hWnd)
        Invalidate();
}

int CMultipleSelectorBrowser::ScrollByWheel(UINT, int delta)
{
    if (!m_hWnd)
        return 0;
    // A zero delta counts as handled, but moves nothing and asks for no repaint.
    if ((delta & 0xFFFF) == 0)
        return 1;
    m_model.ScrollByWheel(delta);
    Invalidate();
    return 1;
}

void CMultipleSelectorBrowser::ScrollHome()
{
    m_model.ScrollHome(Client().cx);
    // The timer lets OnTimer run the model's spring step. It is not started while the button is
    // down, because a drag then controls the offset.
    if (!m_buttonDown && m_hWnd)
        SetTimer(kAnimationTimer, 15, nullptr);
    Invalidate();
}

void CMultipleSelectorBrowser::ScrollEnd()
{
    m_model.ScrollEnd(Client().cx);
    if (!m_buttonDown && m_hWnd)
        SetTimer(kAnimationTimer, 15, nullptr);
    Invalidate();
}

void CMultipleSelectorBrowser::PageUp()
{
    m_model.PageUp(Client().cx, Client().cy);
    Invalidate();
}

void CMultipleSelectorBrowser::PageDown()
{
    m_model.PageDown(Client().cx, Client().cy);
    Invalidate();
}

void CMultipleSelectorBrowser::ClearChecks()
{
    m_model.ClearChecks();
    if (m_hWnd)
        Invalidate();
}

// Takes a screen point, unlike BeginRemoveFavourite, and converts it to client coordinates for the
// favourites.
void CMultipleSelectorBrowser::AddFavourite(const CString& folder, POINT screenPoint)
{
    POINT origin = screenPoint;
    if (m_hWnd)
        ::ScreenToClient(m_hWnd, &origin);
    const auto result = m_favourites.Add(folder, Client().cy, origin);
    // No repaint is requested here for a blink: the first one comes from OnTimer, 100 ms later. A
    // newly added tab is painted straight away.
    if (result == FavouriteFolders::AddResult::Blinking && m_hWnd)
        SetTimer(kAnimationTimer, 100, nullptr);
    if (result == FavouriteFolders::AddResult::Added && m_hWnd)
        Invalidate();
}

// Starts a removal at this client point and returns FALSE if the favourites do not accept it. The
// rest is done by Tick, driven by the timer, so the tab may still be there when this returns.
BOOL CMultipleSelectorBrowser::BeginRemoveFavourite(POINT clientPoint)
{
    CRect rc;
    GetClientRect(&rc);
    if (!m_favourites.BeginRemove(clientPoint, rc.bottom))
        return FALSE;
    SetTimer(kAnimationTimer, 200, nullptr);
    return TRUE;
}

// Handles keys while the mouse is over the window. With the cursor elsewhere, the window disabled
// or a different message, the base class gets it unchanged.
BOOL CMultipleSelectorBrowser::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || !m_hWnd || !IsWindowEnabled())
        return CWnd::PreTranslateMessage(msg);
    CRect window;
    GetWindowRect(&window);
    POINT cursor;
    ::GetCursorPos(&cursor);
    if (!window.PtInRect(cursor))
        return CWnd::PreTranslateMessage(msg);
    const bool ctrlOrAlt = ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0;
    const UINT key = UINT(msg->wParam);
    const bool scrollKey = key == VK_HOME || key == VK_END;
    const bool consumed = m_model.HandleKey(key, ctrlOrAlt, window.Width(), Client().cy);
    // Home and End move with the same animation as ScrollHome and ScrollEnd, so they need the
    // timer too.
    if (scrollKey && !m_buttonDown)
        SetTimer(kAnimationTimer, 15, nullptr);
    if (consumed && (m_model.m_fileListOutput || m_model.m_folderListOutput) &&
        !m_model.CurrentFolder().IsEmpty())
        NotifyParent(kBrowserListed, 0);   // the type-ahead listed the folder again
    Invalidate();
    // A key the model did not use still causes a repaint, then goes on to normal handling.
    return consumed ? TRUE : CWnd::PreTranslateMessage(msg);
}

void CMultipleSelectorBrowser::ClosePreview()
{
    m_preview.Free();
    Invalidate();
}

// The tests run in order of priority: open preview, Esc button, star, favourites strip, scroll
// bar, grid. The first four return without setting m_buttonDown, so the matching release does
// nothing more.
void CMultipleSelectorBrowser::OnLButtonDown(UINT, CPoint pt)
{
    m_scrollBarDrag = 0;
    m_thumbGrab = 0;
    SetFocus();
    if (!m_preview.IsEmpty()) {
        ClosePreview();
        return;
    }
    // m_escRect keeps its value from the last time the search box was drawn. Without the test for
    // search text, a click there would still count after the box had gone.
    if (!m_model.m_searchText.IsEmpty() && m_escRect.PtInRect(pt)) {
        m_model.m_searchText.Empty();
        RefreshToTop();
        return;
    }
    // DrawFavourites fills this rectangle for the hot tab alone, and OnPaint empties it before
    // each drawing.
    if (m_starRect.PtInRect(pt)) {
        BeginRemoveFavourite(pt);
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    // Clicks on the strip end here even to the right of the last tab, so they never reach the
    // cells behind it.
    if (m_favourites.Count() > 0 && pt.y > rc.bottom - kFavouritesStripTabHeight) {
        const int tab = pt.x / kFavouriteTabPitch;
        if (tab >= 0 && tab < m_favourites.Count())
            Navigate(m_favourites[tab], TRUE);
        return;
    }
    m_doubleClicked = 0;
    // The Scrollable test is needed because the track rectangle is stored even when there is
    // nothing to scroll.
    if (m_model.Scrollable() && m_trackRect.PtInRect(pt)) {
        m_scrollBarHover = m_scrollBarDrag = 1;
        // An index of -1 marks a press that is not on an item. OnLButtonUp then sends no click,
        // and OnSetCursor shows the hand.
        m_model.m_currentIndex = -1;
        if (m_thumbRect.PtInRect(pt)) {
            // Keeps the distance from the pointer to the thumb's centre, so the thumb does not
            // jump when the drag begins.
            m_thumbGrab = m_thumbRect.CenterPoint().y - pt.y;
        } else {
            const int trackHeight = m_trackRect.Height();
            const int thumb = std::max(trackHeight + m_model.m_minScroll, 20);
            if (trackHeight - thumb > 0) {
                // Centres the thumb on the click. With a track of 400 and m_minScroll of -100 the
                // thumb is 300 high and can travel 100. A click at y = 200 gives (200 - 150) / 100
                // * -100, an offset of -50.
                const double offset = double(pt.y - thumb / 2) / (trackHeight - thumb) *
                                      m_model.m_minScroll;
                m_model.m_scrollOffset = std::clamp(int(offset), m_model.m_minScroll, 0);
            }
        }
        Invalidate();
        // Capture keeps the moves and the release coming here when the pointer leaves the window
        // during a drag.
        SetCapture();
        m_buttonDown = 1;
        m_pressPoint = m_lastPoint = pt;
        return;
    }
    // The pressed item is remembered and acted on at release, unless the press turns into a drag
    // first.
    m_model.m_currentIndex = m_model.m_hotIndex = HitTest(pt);
    // DrawSearchBox shows the search text highlighted while this is set.
    m_model.m_searchRestart = 1;
    m_buttonDown = 1;
    m_pressPoint = m_lastPoint = pt;
    SetCapture();
    Invalidate();
}

// The cases run in order: favourites strip, scroll bar drag, grid drag, scroll bar hover, cell
// hover. Hover state changes nothing while the preview is open.
void CMultipleSelectorBrowser::OnMouseMove(UINT, CPoint pt)
{
    if (!m_preview.IsEmpty())
        return;
    CRect rc;
    GetClientRect(&rc);
    // The favourites strip first.
    const int wasStarHover = m_starHover;
    m_starHover = 0;
    // The strip is ignored while the button is down, so a drag that crosses it goes on scrolling.
    if (m_favourites.Count() > 0 && !m_buttonDown) {
        m_starHover = m_starRect.PtInRect(pt) ? 1 : 0;
        const int tab = m_favourites.TabAt(pt, rc.bottom);
        if (tab >= 0) {
            if (tab != m_favourites.m_hotTab || m_starHover != wasStarHover)
                Invalidate();
            m_favourites.m_hotTab = tab;
            return;
        }
        if (m_starHover != wasStarHover)
            Invalidate();
    }
    m_favourites.m_hotTab = -1;

    if (m_buttonDown && m_scrollBarDrag) {
        const int trackHeight = m_trackRect.Height();
        const int thumb = std::max(trackHeight + m_model.m_minScroll, 20);
        const int free = trackHeight - thumb;
        if (free > 0) {
            // The same mapping as for a click on the track, shifted by the grab distance. With the
            // numbers used there, a thumb centred at 200 and grabbed at 190 has a grab of 10.
            // Moving to 240 gives (10 + 240 - 150) / 100 * -100, an offset of -100.
            const double offset =
                double(m_thumbGrab + pt.y - thumb / 2) / free * m_model.m_minScroll;
            m_model.m_scrollOffset = std::clamp(int(offset), m_model.m_minScroll, 0);
        }
        m_lastPoint.y = pt.y;
        m_model.m_currentIndex = -1;
        Invalidate();
        return;
    }
    if (m_buttonDown) {
        // Small movements still count as a click. A press at 200 that wanders to 203 changes
        // nothing, and because m_lastPoint has not moved, reaching 206 scrolls the full 6 pixels.
        if (std::abs(pt.y - m_pressPoint.y) < 5)
            return;
        // The offset is not clamped here, so the grid can be pulled past either end. After the
        // release, ArmTimer starts the spring that brings it back.
        m_model.m_scrollOffset += pt.y - m_lastPoint.y;
        m_lastPoint.y = pt.y;
        // Turns the press into a drag: without this the release would toggle or report the item
        // first pressed.
        m_model.m_currentIndex = -1;
        ::SetCursor(m_dragCursor);
        Invalidate();
        return;
    }
    const int wasHover = m_scrollBarHover;
    m_scrollBarHover = m_model.Scrollable() && m_trackRect.PtInRect(pt) ? 1 : 0;
    if (m_scrollBarHover) {
        m_model.m_hotIndex = -1;
        // Windows delivers WM_MOUSELEAVE once per request. The flag avoids repeated requests, and
        // OnMouseLeave clears it so that the next hover asks again.
        if (!m_leaveTracking) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
            m_leaveTracking = 1;
        }
        if (!wasHover)
            Invalidate();
        return;
    }
    if (wasHover)
        Invalidate();
    const int hot = HitTest(pt);
    // Wheel and key messages go to the window with the focus, so hovering over the grid takes it.
    if (::GetFocus() != m_hWnd)
        SetFocus();
    // Repaints only when the pointer enters another cell, not on every mouse move.
    if (hot != m_model.m_hotIndex) {
        m_model.m_hotIndex = hot;
        if (m_pathBar)
            m_pathBar->ClearHover();
        Invalidate();
    }
}

// Finishes a press that began on the grid or the scroll bar. In check-box mode it toggles the item
// and tells the parent. Otherwise a single click just repaints, and the notification waits for a
// double click.
void CMultipleSelectorBrowser::OnLButtonUp(UINT, CPoint)
{
    m_scrollBarHover = m_scrollBarDrag = 0;
    // Releases the capture only if this window holds it, so another window's capture is left
    // alone.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!m_buttonDown)
        return;
    m_buttonDown = 0;
    const int current = m_model.m_currentIndex;
    if (current == -1) {
        Invalidate();
        return;
    }
    if (m_model.m_checkBoxMode) {
        m_model.ToggleCheck(current);
        Invalidate();
        NotifyParent(kBrowserClicked, current);
    }
    Invalidate();
}

// Windows sends this in place of the second button press, so m_currentIndex still comes from the
// first. A folder is opened, and an image is reported only outside check-box mode, where the first
// click has already toggled it.
void CMultipleSelectorBrowser::OnLButtonDblClk(UINT, CPoint)
{
    const int current = m_model.m_currentIndex;
    if (current == -1) {
        m_buttonDown = 0;
        Invalidate();
        return;
    }
    m_doubleClicked = 1;
    const auto& items = m_model.Items();
    if (current >= 0 && current < int(items.size())) {
        if (items[size_t(current)].isFolder) {
            m_model.m_searchText.Empty();
            // A copy is taken because items refers to the model's own list, which navigation can
            // refill.
            const CString path = items[size_t(current)].path;
            Navigate(path, TRUE);
        } else if (!m_model.m_checkBoxMode) {
            NotifyParent(kBrowserClicked, current);
        }
    }
    // The release that follows a double click must find no press pending, or it would toggle the
    // item a second time.
    m_buttonDown = 0;
}

// A favourite under the pointer is tried first, then an open preview is closed, and only then is
// the cell's preview opened.
LRESULT CMultipleSelectorBrowser::OnRButtonDown(WPARAM, LPARAM lParam)
{
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (BeginRemoveFavourite(pt))
        return 0;
    if (!m_preview.IsEmpty()) {
        ClosePreview();
        return 0;
    }
    const int index = HitTest(pt);
    if (index >= 0 && index < int(m_model.Items().size()))
        TogglePreview(index);
    return 0;
}

void CMultipleSelectorBrowser::OnTimer(UINT_PTR id)
{
    if (id != kAnimationTimer)
        return;
    // The timer works as a single shot. The repaint requested below runs ArmTimer, which sets it
    // again as long as the spring or the favourites need another step.
    KillTimer(kAnimationTimer);
    m_model.SpringTick();
    m_favourites.Tick();
    Invalidate();
}

BOOL CMultipleSelectorBrowser::OnSetCursor(CWnd*, UINT hitTest, UINT message)
{
    // Shows the hand only once the press has lost its item, so an ordinary click keeps the normal
    // cursor.
    if (m_buttonDown && m_model.m_currentIndex == -1 && m_dragCursor) {
        ::SetCursor(m_dragCursor);
        return TRUE;
    }
    return BOOL(Default());
}

void CMultipleSelectorBrowser::OnMouseLeave()
{
    m_leaveTracking = 0;
    m_scrollBarHover = 0;
    Invalidate();
}

void CMultipleSelectorBrowser::OnSize(UINT, int cx, int)
{
    if (!m_hWnd)
        return;
    // The columns must be updated before CellWidth is read. A cell of 150 with an aspect of 0.8
    // gives thumbnails of 140 by 100, which the loader picks up on its next pass.
    m_model.UpdateColumns(cx);
    const int cell = m_model.CellWidth(cx);
    m_thumbWidth = cell - 10;
    m_thumbHeight = int(float(cell) * m_model.m_aspect) - 20;
}

// Asks the loader to stop and clears its repaint target before waiting, so it finds no window to
// post to. The waits pump messages, so the thread stays responsive. Stop is the last resort if the
// loader is still running after them.
void CMultipleSelectorBrowser::OnDestroy()
{
    RequestStop();
    m_repaintTarget.store(nullptr);
    for (int i = 0; i < kDestroyWaits && IsRunning(); ++i)
        WaitWithMessagePump(&m_thread, kLoaderPollMs);
    if (IsRunning())
        Stop();
    KillTimer(kAnimationTimer);
    Default();
}

// Invalidating only marks the window, so several thumbnails finished close together can share one
// paint.
LRESULT CMultipleSelectorBrowser::OnThumbnailReady(WPARAM, LPARAM)
{
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}
