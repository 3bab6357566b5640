// The popup bar's layouts (menu, toolbar, scrolled), its drawing and its scrolling by hover.
#include "toolkit/commandbars/CXTPPopupBar.h"

#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/ControlRowLayout.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/controls/CXTPControl.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/XTPDCGuards.h"

#include <algorithm>
#include <vector>

// Sizes and places a popup's items, either all in one column or as a scrolled part of the list,
// and draws the scroll arrows and the tear-off gripper over the base bar's picture. Both menu
// layouts measure through a CLayoutPass, which supplies the DC and margins and marks the bar as
// being laid out. Hovering over an arrow area starts a timer; its ticks move m_firstVisible or
// m_endPosition by one and lay the items out again from that end. Drawing and hit tests read the
// rectangles that the last layout stored, so a layout has to come first.
BEGIN_MESSAGE_MAP(CXTPPopupBar, CXTPCommandBar)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
    ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivateMessage)
END_MESSAGE_MAP()

namespace {

constexpr int kPopupToolBarLayout = 0x142;
constexpr int kScrollArrowColour = 18;

}  // namespace

// A measuring DC: the bar's window, or the screen before the window exists.
class PopupMeasureDC {
public:
    // The window is kept with the DC because ReleaseDC must be given the same window that GetDC
    // was.
    explicit PopupMeasureDC(HWND window) : m_window(window), m_hdc(::GetDC(window))
    {
        m_dc.Attach(m_hdc);
    }
    ~PopupMeasureDC()
    {
        // Detached first, so that the wrapper no longer holds the handle when it goes back to the
        // window.
        m_dc.Detach();
        ::ReleaseDC(m_window, m_hdc);
    }
    // A copy would release the same DC a second time.
    PopupMeasureDC(const PopupMeasureDC&) = delete;
    PopupMeasureDC& operator=(const PopupMeasureDC&) = delete;
    CDC* get() { return &m_dc; }

private:
    HWND m_window;
    HDC m_hdc;
    CDC m_dc;
};

namespace {

// Selects the font for this one control, since the paint manager's choice depends on whether it is
// the default item. The guard lives until GetSize has returned, so the size matches that font.
CSize MeasureControl(CDC* dc, CXTPPaintManager* paint, CXTPCommandBar* bar,
                     CXTPControl* control)
{
    CXTPFontDC font(dc, paint ? paint->GetCommandBarFont(bar, control->GetDefaultItem()) : nullptr);
    return control->GetSize(dc);
}

}  // namespace

LRESULT CXTPPopupBar::OnMouseActivateMessage(WPARAM, LPARAM)
{
    // Clicking a popup never takes the activation from the window that has it.
    return MA_NOACTIVATE;
}

// The measuring DC, the paint manager's margins and its separator height.
class CXTPPopupBar::CLayoutPass {
public:
    // While m_inLayout is set, DelayLayout returns at once, so a control that changes while being
    // measured cannot start a second layout inside this one. The destructor writes FALSE rather
    // than an earlier value, so passes must not be nested.
    explicit CLayoutPass(CXTPPopupBar* bar)
        : m_bar(bar), m_measure(bar->m_hWnd), paint(bar->GetPaintManager())
    {
        m_bar->m_inLayout = TRUE;
        dc = m_measure.get();
        separatorHeight = paint ? paint->DrawCommandBarSeparator(dc, bar, nullptr, FALSE).cy : 0;
        margins = paint ? paint->GetCommandBarBorders(bar) : CRect(0, 0, 0, 0);
        gripperHeight = bar->TearOffGripperHeight(dc);
        // The gripper is counted as part of the top margin: with a border of 2 and a gripper of 7,
        // items start at 9 and the gripper later gets the strip from 2 to 9.
        margins.top += gripperHeight;
    }
    ~CLayoutPass() { m_bar->m_inLayout = FALSE; }
    CLayoutPass(const CLayoutPass&) = delete;
    CLayoutPass& operator=(const CLayoutPass&) = delete;

private:
    CXTPPopupBar* m_bar;
    PopupMeasureDC m_measure;

public:
    CXTPPaintManager* paint;
    CDC* dc = nullptr;
    int separatorHeight = 0;
    CRect margins;
    int gripperHeight = 0;
};

// Works in two passes: the first stacks the visible items and finds the widest, the second
// stretches them all to that width. The result is the whole window's size, margins included;
// length has no influence on it.
CSize CXTPPopupBar::CalcDynamicLayout(int length, DWORD mode)
{
    const CLayoutPass pass(this);
    CDC* dc = pass.dc;
    CXTPPaintManager* paint = pass.paint;
    const int separatorHeight = pass.separatorHeight;
    const CRect margins = pass.margins;
    // List placeholders regenerate their entries at every layout.
    for (int i = GetControlCount() - 1; i >= 0; --i)
        if (CXTPControl* control = GetControl(i))
            control->OnCalcDynamicSize(mode);
    UpdateExpandingState();
    // Done before measuring, because the shortcut texts belong to the controls whose sizes are
    // about to be taken.
    UpdateShortcuts();

    RECT workArea{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    // One very long caption must not stretch the popup across the screen: a work area ending at
    // 1920 caps an item at 640.
    const int widthLimit = workArea.right / 3;
    int y = margins.top, widest = 0;
    BOOL anyVisible = FALSE;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* control = GetControl(i);
        control->SetWrap(FALSE);
        // Drops the marks of an earlier scrolled layout, as this layout places the full list and
        // AdjustPosition decides afresh whether to scroll.
        control->SetHideFlags(control->GetHideFlags() & ~kHideScroll);
        if (!control->IsVisible())
            continue;
        // A separator needs a visible item above it, so a group at the very top gets none. With a
        // top margin of 3, items 20 high and a separator of 5, a second item that begins a group
        // starts at 28.
        if (control->GetBeginGroup() && anyVisible)
            y += separatorHeight;
        anyVisible = TRUE;
        CSize size = MeasureControl(dc, paint, this, control);
        size.cx = std::min<int>(size.cx, widthLimit);
        control->SetRect(CRect(margins.left, y, margins.left + size.cx, y + size.cy));
        y += size.cy;
        widest = std::max<int>(widest, size.cx);
    }
    // The common width is known only after all items are measured: widths of 80 and 120 both end
    // up as 120, which makes the highlight and the hit area span the column.
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* control = GetControl(i);
        if (!control->IsVisible())
            continue;
        CRect rect = control->GetRect();
        rect.right = rect.left + widest;
        control->SetRect(rect);
    }
    m_tearOffGripper = pass.gripperHeight
                           ? CRect(margins.left, margins.top - pass.gripperHeight,
                                   margins.left + widest, margins.top)
                           : CRect();
    (void)length;
    // An empty popup still gets a usable window, with kMinimumWidth standing in for the height of
    // the items.
    return CSize(margins.left + margins.right + std::max<int>(widest, kMinimumWidth),
                 anyVisible ? y + margins.bottom : kMinimumWidth + margins.bottom);
}

// Fits the items into a window size that is already decided. Callers set m_firstVisible and pass
// FALSE to lay out from the top, or set m_endPosition, one past the last item wanted, and pass
// TRUE to lay out from the bottom.
void CXTPPopupBar::LayoutScrolled(CSize size, BOOL fromBottom, BOOL redraw)
{
    const CLayoutPass pass(this);
    CDC* dc = pass.dc;
    CXTPPaintManager* paint = pass.paint;
    const int separatorHeight = pass.separatorHeight;
    const CRect margins = pass.margins;
    std::vector<ScrollItem> items((size_t)GetControlCount());
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* control = GetControl(i);
        // Ignores kHideScroll, which is this method's own mark; otherwise an item once scrolled
        // out could never come back.
        items[i].visible = (control->GetHideFlags() & ~kHideScroll) == 0;
        items[i].group = control->GetBeginGroup();
        if (items[i].visible)
            items[i].height = MeasureControl(dc, paint, this, control).cy;
    }
    const ScrollLayout out = LayoutScrolledItems(items, m_firstVisible, m_endPosition, fromBottom,
                                                 size, margins, separatorHeight);
    const int width = size.cx - margins.left - margins.right;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* control = GetControl(i);
        const int hide = control->GetHideFlags();
        control->SetHideFlags(items[i].scrolledOut ? hide | kHideScroll : hide & ~kHideScroll);
        // Items scrolled out keep their old rectangle, so kHideScroll has to be checked before
        // that rectangle is used.
        if (items[i].visible && !items[i].scrolledOut)
            control->SetRect(CRect(margins.left, items[i].top, margins.left + width,
                                   items[i].top + items[i].height));
    }
    // Both ends are stored whichever one was given, so that the next timer tick can move either of
    // them.
    m_firstVisible = out.first;
    m_endPosition = out.end;
    m_scrollUp.rect = out.scrollUp;
    m_scrollDown.rect = out.scrollDown;
    m_tearOffGripper = pass.gripperHeight
                           ? CRect(margins.left, margins.top - pass.gripperHeight,
                                   margins.left + width, margins.top)
                           : CRect();
    if (redraw && GetSafeHwnd())
        Invalidate(FALSE);
}

void CXTPPopupBar::DrawCommandBar(CDC* dc)
{
    CXTPCommandBar::DrawCommandBar(dc);
    CXTPPaintManager* paint = GetPaintManager();
    if (!paint)
        return;
    const COLORREF colour = GetXtremeColor(kScrollArrowColour);
    // An empty rectangle means there is no arrow at this end. Around a centre of (50, 10) the
    // points are (50, 13), (53, 10) and (47, 10), which point down.
    if (m_scrolling && !m_scrollDown.rect.IsRectEmpty()) {
        const CPoint c = m_scrollDown.rect.CenterPoint();
        paint->Triangle(dc, CPoint(c.x, c.y + 3), CPoint(c.x + 3, c.y), CPoint(c.x - 3, c.y),
                        colour);
    }
    if (m_scrolling && !m_scrollUp.rect.IsRectEmpty()) {
        const CPoint c = m_scrollUp.rect.CenterPoint();
        paint->Triangle(dc, CPoint(c.x, c.y - 3), CPoint(c.x + 3, c.y), CPoint(c.x - 3, c.y),
                        colour);
    }
    if (HasTearOffGripper() && GetControlCount() > 0)
        paint->DrawTearOffGripper(dc, m_tearOffGripper, m_gripperHot, TRUE);
}

void CXTPPopupBar::TrackScrollArea(ScrollArea& area, CPoint point)
{
    if (!area.rect.IsRectEmpty() && area.rect.PtInRect(point)) {
        // An open submenu is closed first, because the item it hangs from is about to move.
        SetPopuped(-1);
        // Setting a running timer again would restart its delay, and a mouse that keeps moving
        // would then hold off the scrolling.
        if (!area.running) {
            SetTimer(area.timerId, kScrollDelay);
            area.running = area.timerId;
        }
    } else if (area.running) {
        KillTimer(area.running);
        area.running = 0;
    }
}

void CXTPPopupBar::OnMouseMove(UINT flags, CPoint point)
{
    CXTPCommandBar* parent = GetParentCommandBar();
    CRect client;
    GetClientRect(&client);
    // On its way here the pointer may have crossed other items of the parent; this selects again
    // the one that opened this popup.
    if (parent && m_controlPopup && client.PtInRect(point) &&
        parent->GetSelectedIndex() != m_controlPopup->GetIndex())
        parent->SetSelected(m_controlPopup->GetIndex(), FALSE);
    if (m_scrolling) {
        // The ids must be in place before TrackScrollArea, which starts its timer with them.
        m_scrollDown.timerId = kTimerScrollDown;
        m_scrollUp.timerId = kTimerScrollUp;
        TrackScrollArea(m_scrollDown, point);
        TrackScrollArea(m_scrollUp, point);
    }
    TrackTearOffGripper(point);
    CXTPCommandBar::OnMouseMove(flags, point);
}

void CXTPPopupBar::OnTimer(UINT_PTR id)
{
    CRect client;
    GetClientRect(&client);
    if (id == kTimerScrollDown) {
        if (m_endPosition < GetControlCount()) {
            ++m_endPosition;
            LayoutScrolled(client.Size(), TRUE, TRUE);
        }
        // Tested after the layout, which rewrites m_endPosition, so the timer stops on the tick
        // that reaches the end. Clearing running lets a later hover start it again.
        if (m_endPosition >= GetControlCount()) {
            KillTimer(kTimerScrollDown);
            m_scrollDown.running = 0;
        }
    } else if (id == kTimerScrollUp) {
        if (m_firstVisible > 0) {
            --m_firstVisible;
            LayoutScrolled(client.Size(), FALSE, TRUE);
        }
        if (m_firstVisible <= 0) {
            KillTimer(kTimerScrollUp);
            m_scrollUp.running = 0;
        }
    } else if (id == kTimerTearOffGripper) {
        OnTearOffTimer();
    }
    CXTPCommandBar::OnTimer(id);
}

// Leaves the arrangement to the controls collection and only adds the gripper to the top border: a
// border of 2 and a gripper of 6 put the buttons at 8 and the gripper between 2 and 8.
CSize CXTPPopupToolBar::CalcDynamicLayout(int, DWORD)
{
    PopupMeasureDC measure(m_hWnd);
    const int gripper = TearOffGripperHeight(measure.get());
    CRect borders = m_borders;
    borders.top += gripper;
    UpdateShortcuts();
    const CSize size =
        m_controls->CalcDynamicSize(measure.get(), 0, kPopupToolBarLayout, borders);
    m_tearOffGripper = gripper ? CRect(borders.left, borders.top - gripper,
                                       size.cx - borders.left, borders.top)
                               : CRect();
    return size;
}
