// Input rules: clicks by kind, drags, the pad rule, the wheel and its timer, typed numbers,
// the scroll strip and the editors' results.
#include "ui/controls/MultiControlModel.h"

#include "params/NumberText.h"
#include "platform/base/NumberCasts.h"

#include <algorithm>
#include <cmath>

namespace {

// A choice item's last index comes from a file or a plug-in: far more than a list can show.
constexpr int kMostChoices = 4096;

int McInputKind(const MultiControlItem& item)
{
    return item.kind % kParamReadOnlyOffset;
}

bool McInRect(const RECT& r, POINT p)
{
    // The right and bottom edges are outside, so two adjoining rectangles never both claim a
    // point.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool McIsSliderKind(int kind)
{
    return kind == kParamSlider || kind == kParamLogSlider || kind == kParamGammaSlider ||
           kind == kParamQuadraticSlider;
}

bool McIsPadCode(int kind)
{
    return kind == kParamPointPad || kind == kParamSpherePad || kind == kParamColorPad;
}

// Kept within an item's range the way its value mapping does it: raised to the minimum, then
// lowered to the maximum (no precondition on the bounds' order).
double McKeepIn(double v, double minimum, double maximum)
{
    if (v < minimum)
        v = minimum;
    if (v > maximum)
        v = maximum;
    return v;
}

// Pads narrower than this have no span to map the mouse onto.
constexpr int kMcMinPadWidth = 21;

}  // namespace

bool CMultiControlModel::IsItemInteractive(int index) const
{
    // The index is tested first, so callers may pass -1 for "no item".
    return index >= 0 && index < kSlotCount && HostWindowEnabled() && IsItemInteractiveState(index);
}

// Packs the pressed item's value into the high word and the code into the low word: value 3.7 with
// code 5 gives 0x00030005. Only 16 bits of the value survive, and once m_pressedItem has been
// cleared the high word is 0.
WPARAM CMultiControlModel::NotifyWParam(int code) const
{
    const int value = m_pressedItem >= 0 && m_pressedItem < kSlotCount
                          ? TruncateToInt(Item(m_pressedItem).value)
                          : 0;
    return ((WPARAM)(WORD)value << 16) | (WORD)code;
}

// Maps the mouse onto a pad with a margin of 10 pixels on each side. On a pad 120 wide, 60 pixels
// from its left edge is (60 - 10) / 100 = 0.5 of the range. Returns false and changes nothing when
// the pad is too small.
bool CMultiControlModel::SetPadPoint(int index, POINT pt, bool ctrl)
{
    MultiControlItem& item = Item(index);
    const RECT& r = item.rect;
    const int spanX = r.right - r.left - 20;
    const int spanY = r.bottom - r.top - 20;
    // Guarantees spans of at least 1 for the divisions below.
    if (r.right - r.left < kMcMinPadWidth || r.bottom - r.top < kMcMinPadWidth)
        return false;
    const double range = item.maximum - item.minimum;
    const double fx = (double)(pt.x - r.left - 10) / spanX;
    const double fy = (double)(pt.y - r.top - 10) / spanY;
    if (!ctrl) {
        // Positions outside the pad are allowed and end at the range's limits, so a drag may leave
        // the pad.
        item.value = McKeepIn(item.minimum + range * fx, item.minimum, item.maximum);
        item.extra = McKeepIn(item.minimum + range * fy, item.minimum, item.maximum);
    } else {
        // With Ctrl only the fraction moves: 3.2 with the mouse halfway across becomes 3.5. The
        // limit of 0.999 keeps the far edge from reaching the next whole number.
        const double ffx = std::clamp(fx, 0.0, 0.999);
        const double ffy = std::clamp(fy, 0.0, 0.999);
        item.value = McKeepIn(std::trunc(item.value) + ffx, item.minimum, item.maximum);
        item.extra = McKeepIn(std::trunc(item.extra) + ffy, item.minimum, item.maximum);
    }
    return true;
}

// Centres the strip's thumb on y. Offsets run from m_lowestScroll (negative) up to 0. For height
// 200 and lowest -100 the thumb and the track are 100 each, and y = 100 gives (100 - 50) / 100 *
// -100 = -50.
void CMultiControlModel::StripScroll(int y)
{
    const RECT client = HostClientRect();
    const int height = client.bottom - client.top;
    const int th = std::max(16, height + m_lowestScroll);
    const int track = height - th;
    // No track means nothing to scroll, and it would be a division by zero.
    if (track > 0) {
        const int offset = (int)((double)(y - th / 2) / track * m_lowestScroll);
        m_scrollOffset = std::clamp(offset, m_lowestScroll, 0);
    }
}

// Records the press point and the value at that moment. SetSliderFromDrag measures each move from
// this pair and not from the previous move, so rounding does not add up.
void CMultiControlModel::StartDrag(int index, POINT pt)
{
    MultiControlItem& item = Item(index);
    const int kind = McInputKind(item);
    m_dragging = 1;
    item.pressPoint = item.lastDragPoint = pt;
    // These kinds are dragged by the position held in extra and not by their value;
    // SetItemPosition takes the new position later.
    const bool positioned = item.kind == kParamQuadraticSlider || item.kind == kParamGammaSlider ||
                            item.kind == kParamLogSlider;
    m_dragStartValue = positioned ? item.extra : item.value;
    // Sliders with these extra values jump to the mouse on the press itself: 50 pixels into a
    // 200-pixel slider of range 0 to 100 gives 25. The drag then starts from that new value.
    if (kind == kParamSlider && (item.extra == 20 || item.extra == 40)) {
        const double range = item.maximum - item.minimum;
        const int width = std::max(1, (int)(item.rect.right - item.rect.left));
        item.value = McKeepIn(item.minimum + (pt.x - item.rect.left) * range / width,
                                item.minimum, item.maximum);
        item.pressPoint = item.lastDragPoint = pt;
        m_dragStartValue = item.value;
        HostNotify(kNotifyChanging);
        HostRepaintNow();
    }
    HostCapture();
}

// Here extra is the number of rows that fit. With 100 files, 20 rows and a list 200 high the thumb
// is 40; a mouse 120 below the top gives 100 / 160 * 81 = 50.6, so row 50 comes first.
void CMultiControlModel::FileListScrollTo(int index, int y)
{
    const MultiControlItem& item = Item(index);
    const int n = (int)m_fileList.size();
    const int v = SaturateToInt(item.extra);
    if (n - v <= 0)
        return;
    const int listTop = item.rect.top;
    // The bottom 20 pixels hold the browse button and are not part of the list.
    const int listHeight = item.rect.bottom - item.rect.top - 20;
    const int th = (int)((double)v / n * listHeight);
    if (listHeight - th <= 0)
        return;
    // The extra 1 makes up for truncation, so the last position is reached before the very end of
    // the track; the clamp removes the excess.
    const int first = (int)((double)(y - th / 2 - listTop) / (listHeight - th) * (n - v + 1));
    m_firstVisibleFile = std::clamp(first, 0, n - v);
}

// Expects m_pressedItem to be i already. Kinds that leave it set get their closing notification
// from LButtonUp; those that open an editor or popup clear it, so that the release reports nothing
// and the editor's result does.
void CMultiControlModel::ClickItem(int i, POINT pt)
{
    MultiControlItem& item = Item(i);
    const RECT& r = item.rect;
    const int kind = McInputKind(item);
    // Pad codes are compared whole, the other kinds with the read-only offset stripped.
    switch (McIsPadCode(item.kind) ? (int)item.kind : kind) {
    case kParamSpacer:
        break;
    case kParamFileChooser:
        if (pt.x >= r.right - 20 && pt.x < r.right) {
            // Set before the repaint so that the button can be drawn as pressed while the file
            // dialog is open.
            m_browseButtonItem = i;
            HostRepaintNow();
            BrowseForFile(SaturateToInt(item.extra));
            m_browseButtonItem = m_pressedItem = -1;
            HostRepaintNow();
            HostNotify(kNotifyDone);
        }
        break;
    case kParamFileList: {
        const RECT list{r.left, r.top, r.right, r.bottom - 20};
        if (McInRect(list, pt)) {
            if (pt.x >= r.right - 10) {
                const int n = (int)m_fileList.size();
                if (n - SaturateToInt(item.extra) > 0) {
                    FileListScrollTo(i, pt.y);
                    // Tells LButtonUp that this press scrolled the list, so the release sends no
                    // notification.
                    m_dragging = 1;
                    HostRepaintNow();
                    HostCapture();
                }
            } else {
                // Counted from the first row actually drawn, m_firstDrawnFile, and not from the
                // scroll target m_firstVisibleFile.
                const int row = (pt.y - list.top) / kFileRowHeight + m_firstDrawnFile;
                if (row >= 0 && row < (int)m_fileList.size()) {
                    item.value = row;
                    item.label = m_fileList[row];
                    HostRepaintNow();
                    HostNotify(kNotifyDone);
                }
            }
        } else if (McInRect(RECT{r.right - 20, r.bottom - 15, r.right, r.bottom}, pt)) {
            m_browseButtonItem = i;
            HostRepaintNow();
            BrowseForFile(100);
            item.value = -1;
            m_browseButtonItem = m_pressedItem = -1;
            HostRepaintNow();
            HostNotify(kNotifyDone);
        }
        break;
    }
    case kParamPointPad:
    case kParamSpherePad:
    case kParamColorPad:
        if (!SetPadPoint(i, pt, HostCtrlDown())) {
            m_pressedItem = -1;  // nothing to map the press onto
            break;
        }
        HostNotify(kNotifyChanging);
        HostRepaintNow();
        StartDrag(i, pt);
        break;
    case kParamColor:
        if (pt.x >= r.right - 85 && pt.x < r.right) {
            // Remembered for ColorChosen, which gets only the colour and has to find the item
            // here.
            m_colorPopupItem = i;
            HostOpenColorPopup(i, RECT{r.right - 85, r.top, r.right, r.bottom});
            m_pressedItem = -1;
        }
        break;
    case kParamTextField:
    case kParamTextBox: {
        // EditDone accepts a result only for the item noted here.
        m_editItem = i;
        RECT box = r;
        if (kind == kParamTextField) {
            box.top -= 2;
            box.bottom += 2;
        }
        m_pressedItem = -1;
        HostOpenEdit(i, box, item.label, false, kind == kParamTextBox && item.maximum > 0);
        break;
    }
    case kParamIntegerField: {
        m_editItem = i;
        CString text;
        text.Format("%d", TruncateToInt(item.value));
        m_pressedItem = -1;
        HostOpenEdit(i, RECT{r.left, r.top - 2, r.right, r.bottom + 2}, text, true, false);
        break;
    }
    case kParamChoiceList:
        m_comboItem = i;
        // With extra 1 two spin buttons of 15 pixels each sit left of the last 17 pixels. The left
        // one lowers the value, no further than 0, and the right one raises it up to the maximum.
        // LButtonUp resets m_spinState and sends the closing notification.
        if (item.extra == 1 && pt.x >= r.right - 47 && pt.x < r.right - 17) {
            if (pt.x < r.right - 32) {
                m_spinState = 1;
                item.value = std::max(0.0, item.value - 1);
            } else {
                m_spinState = 2;
                item.value = std::min(item.maximum, item.value + 1);
            }
            HostNotify(kNotifyChanging);
            HostRepaintNow();
        } else {
            const int n = ClampedInt(item.maximum, 0, kMostChoices);
            std::vector<CString> texts;
            const CString& label = item.label;
            int start = 0;
            // Splits the label at '|' into at most n + 1 texts and skips empty ones, which take no
            // index: "A||B|C" with maximum 2 gives A, B and C.
            for (int c = 0; c < label.GetLength() && (int)texts.size() < n + 1; ++c) {
                if (label[c] == '|' && c > start) {
                    texts.push_back(label.Mid(start, c - start));
                    start = c + 1;
                } else if (label[c] == '|') {
                    start = c + 1;
                }
            }
            if ((int)texts.size() < n + 1 && start < label.GetLength())
                texts.push_back(label.Mid(start));
            m_pressedItem = -1;
            HostOpenCombo(i, r, texts, TruncateToInt(item.value));
        }
        break;
    case kParamFontChoice:
        m_comboItem = i;
        // The fonts are loaded when a font list is first opened, and again only if the list is
        // still empty.
        if (m_fontList.empty())
            HostLoadFontList();
        m_pressedItem = -1;
        HostOpenCombo(i, r, m_fontList, TruncateToInt(item.value));
        break;
    case kParamCheckBox:
    case kParamMasterCheckBox:
    case kParamRangeCheckBox:
        // Any value other than the maximum, also one in between, switches to the maximum.
        item.value = item.value == item.maximum ? item.minimum : item.maximum;
        // Other items' enabled states can depend on this box, so they are updated before the
        // repaint.
        UpdateEnabledStates();
        HostRepaintNow();
        break;
    case kParamButtonRow: {
        const int b = std::max(1, ClampedInt(item.maximum, 0, kMostChoices));
        // The whole-number width can leave a few pixels at the right that belong to no button.
        // With three buttons on 100 pixels each is 33 wide, and a click at 99 keeps the old value.
        // Values count from 1.
        const int bw = (r.right - r.left) / b;
        for (int j = 0; j < b; ++j)
            if (pt.x >= r.left + j * bw && pt.x < r.left + (j + 1) * bw)
                item.value = j + 1;
        HostRepaintNow();
        break;
    }
    case kParamPoint:
        HostRepaintNow();
        StartDrag(i, pt);
        break;
    case kParamOptionList: {
        const int n = ClampedInt(item.maximum, 0, kMostChoices);
        const int height = std::max(1, (int)(r.bottom - r.top));
        // The list has n + 1 rows: with maximum 3 and height 80, a click 45 pixels down gives 45 /
        // 80 * 4 = 2.25, so row 2.
        int j = std::max(0, (int)((double)(pt.y - r.top) / height * (n + 1)));
        if (j >= item.maximum)
            j = n;
        item.value = j;
        HostRepaintNow();
        break;
    }
    case kParamOptionRow: {
        const int n = ClampedInt(item.maximum, 0, kMostChoices);
        const int sw = std::max(1, (int)(r.right - r.left) / (std::max(n, 0) + 1));
        int j = std::max(0, (int)(pt.x - r.left) / sw);
        if (j >= item.maximum)
            j = n;
        item.value = j;
        HostRepaintNow();
        break;
    }
    default:
        StartDrag(i, pt);
        break;
    }
}

void CMultiControlModel::LButtonDown(POINT pt)
{
    HostSetFocus();
    // While a number is being typed, a press only closes the box and is used up; it does not reach
    // the item under the mouse.
    if (m_typedItem >= 0) {
        SetActiveItem(m_typedItem);
        HostNotify(kNotifyDone);
        m_typedItem = -1;
        HostRepaintNow();
        return;
    }
    // Forgets earlier editors and popups, so a late result from one of them finds index -1 and is
    // ignored.
    m_typedItem = m_colorPopupItem = m_editItem = m_comboItem = m_pressedItem = -1;
    m_browseButtonItem = -1;
    m_thumbGrab = 0;
    if (m_dragging)
        return;

    const RECT client = HostClientRect();
    // The strip is there only when the content is taller than the window. It is tested before the
    // items, so it wins where they overlap.
    if (m_lowestScroll < 0 && McInRect(RECT{client.right - 12, client.top, client.right, client.bottom}, pt)) {
        m_overStrip = m_draggingThumb = 1;
        const RECT& thumb = m_layout.thumb;
        if (McInRect(thumb, pt))
            m_thumbGrab = (thumb.top + thumb.bottom) / 2 - pt.y;
        else
            StripScroll(pt.y);
        HostCapture();
        HostRepaintNow();
        return;
    }

    if (m_rightClickItem >= 0) {
        // This button belongs to the item picked by RButtonDown. A press elsewhere drops that pick
        // and then goes on as a normal click.
        if (McInRect(m_layout.selectionButton, pt)) {
            SetActiveItem(m_rightClickItem);
            m_rightClickItem = -1;
            HostNotify(kNotifyDone);
            HostRepaint();
            return;
        }
        m_rightClickItem = -1;
    }

    const int count = std::clamp(GetItemCount(), 0, kSlotCount);
    for (int i = 0; i < count; ++i) {
        MultiControlItem& item = Item(i);
        const RECT& r = item.rect;
        // A slider's number box lies above its rectangle, 17 to 3 pixels over the top edge, so it
        // has to be tested before the rectangle test skips the item.
        if (IsItemInteractive(i) && McIsSliderKind(McInputKind(item)) &&
            McInRect(RECT{r.right - 40, r.top - 17, r.right, r.top - 3}, pt)) {
            HostSetFocus();
            StartTyping(i);
            HostRepaint();
            return;
        }
        if (!McInRect(r, pt))
            continue;
        SetActiveItem(i);
        // An item that takes no input still becomes the active one, but the search goes on to the
        // items after it.
        if (!IsItemInteractive(i))
            continue;
        m_pressedItem = i;
        ClickItem(i, pt);
        return;
    }
}

// Turns the distance from the press point into a value: with range 100 and width 200, 50 pixels
// add 25 to the starting value.
void CMultiControlModel::SetSliderFromDrag(int i, POINT pt)
{
    MultiControlItem& item = Item(i);
    const double range = item.maximum - item.minimum;
    const int width = std::max(1, (int)(item.rect.right - item.rect.left + 1));
    double next = range / width * (pt.x - item.pressPoint.x) + m_dragStartValue;
    if (item.kind == kParamSlider) {
        // Wide ranges move in whole numbers, ranges from 99 in tenths (25.37 becomes 25.3). The
        // starting value is cut the same way, so an unmoved mouse compares equal below and sends
        // nothing.
        if (range >= 250) {
            next = std::trunc(next);
            m_dragStartValue = std::trunc(m_dragStartValue);
        } else if (range >= 99) {
            next = std::trunc(next * 10) / 10;
            m_dragStartValue = std::trunc(m_dragStartValue * 10) / 10;
        }
        if (next == m_dragStartValue)
            return;
        next = McKeepIn(next, item.minimum, item.maximum);
        item.value = next;
        // The thousands in extra say how many following items are linked: 2000 copies the value to
        // the next two. Those that are not plain sliders are passed over but still counted.
        if (item.extra > 999) {
            const int linked = ClampedInt(std::floor(item.extra * 0.001), 0, kSlotCount);
            for (int k = 1; k <= linked && i + k < kSlotCount; ++k)
                if (Item(i + k).kind == kParamSlider)
                    Item(i + k).value = next;
        }
    } else {
        if (next == m_dragStartValue)
            return;
        SetItemPosition(i, McKeepIn(next, item.minimum, item.maximum));
    }
    HostNotify(kNotifyChanging);
    HostRepaintNow();
}

void CMultiControlModel::MouseMove(POINT pt)
{
    // A drag on an item comes first; the strip is looked at only when no item is being dragged.
    if (m_dragging && m_pressedItem >= 0 && m_pressedItem < kSlotCount) {
        MultiControlItem& item = Item(m_pressedItem);
        item.lastDragPoint = pt;
        const RECT& r = item.rect;
        // An item without an area offers nothing to measure the mouse against.
        if (r.right > r.left && r.bottom > r.top) {
            // Compares the full kind, so the read-only forms fall to the default and do not move.
            switch (item.kind) {
            case kParamFileList:
                FileListScrollTo(m_pressedItem, pt.y);
                HostRepaintNow();
                break;
            case kParamSlider:
            case kParamQuadraticSlider:
            case kParamGammaSlider:
            case kParamLogSlider:
                SetSliderFromDrag(m_pressedItem, pt);
                break;
            case kParamPointPad:
            case kParamSpherePad:
            case kParamColorPad:
                if (SetPadPoint(m_pressedItem, pt, HostCtrlDown())) {
                    HostNotify(kNotifyChanging);
                    HostRepaintNow();
                }
                break;
            default:
                break;
            }
        }
        return;
    }
    if (m_draggingThumb) {
        const RECT client = HostClientRect();
        const int height = client.bottom - client.top;
        const int th = std::max(16, height + m_lowestScroll);
        const int track = height - th;
        if (track > 0) {
            // The same mapping as StripScroll, with the grab distance added.
            const int offset = (int)((double)(m_thumbGrab + pt.y - th / 2) / track * m_lowestScroll);
            m_scrollOffset = std::clamp(offset, m_lowestScroll, 0);
        }
        HostRepaint();
        return;
    }
    const RECT client = HostClientRect();
    const int over = m_lowestScroll < 0 &&
                     McInRect(RECT{client.right - 12, client.top, client.right, client.bottom}, pt);
    // Repaints only when the mouse enters or leaves the strip, not on each move.
    if (over != m_overStrip) {
        m_overStrip = over;
        HostRepaint();
    }
}

void CMultiControlModel::LButtonUp()
{
    HostReleaseCapture();
    m_spinState = 0;
    if (m_pressedItem >= 0 && m_pressedItem < kSlotCount) {
        MultiControlItem& item = Item(m_pressedItem);
        // Releasing on a point item opens it as a pad and sends no notification. The next release
        // on a pressed item, the pad itself included, turns it back into a point.
        if (item.kind == kParamPoint) {
            m_expandedPointItem = m_pressedItem;
            item.kind = kParamPointPad;
            HostRepaintNow();
            const RECT client = HostClientRect();
            if (item.rect.bottom + 5 > client.bottom) {
                // Scrolls up by the overhang plus 5 pixels: with the window ending at 300 and the
                // pad at 340 the offset changes by -45.
                m_scrollOffset += client.bottom - item.rect.bottom - 5;
                HostRepaintNow();
            }
        } else {
            const bool listScroll = item.kind % kParamReadOnlyOffset == kParamFileList && m_dragging;
            if (m_expandedPointItem >= 0 && m_expandedPointItem < kSlotCount) {
                Item(m_expandedPointItem).kind = kParamPoint;
                HostRepaintNow();
            }
            m_expandedPointItem = -1;
            if (!listScroll)
                HostNotify(kNotifyDone);
        }
    }
    m_overStrip = m_draggingThumb = 0;
    // Cleared only here, because the test for a list scroll above still needs m_dragging.
    m_dragging = 0;
    m_dragStartValue = 0;
    m_pressedItem = -1;
    HostRepaint();
}

// Returns false only when the control is not active. In right-click mode a first click picks an
// item, for which LButtonDown then accepts the selection button, and a second click cancels the
// pick.
bool CMultiControlModel::RButtonDown(POINT pt)
{
    if (!IsActive())
        return false;
    if (m_rightClickMode) {
        if (m_rightClickItem >= 0) {
            m_rightClickItem = -1;
            HostRepaint();
            return true;
        }
        const int count = std::clamp(GetItemCount(), 0, kSlotCount);
        for (int i = 0; i < count; ++i) {
            // The loop does not stop at a hit, so the later of two overlapping items is picked.
            if (McInRect(Item(i).rect, pt)) {
                m_rightClickItem = i;
                SetActiveItem(i);
            }
        }
        HostRepaint();
    }
    return true;
}

void CMultiControlModel::WheelStep(int delta, POINT pt)
{
    // A notch ends the typing as a click does, and then moves the value on from the typed
    // number: the box would otherwise stay open over a value it no longer shows.
    FinishTyping();
    m_wheelItem = -1;
    const int count = std::clamp(GetItemCount(), 0, kSlotCount);
    for (int i = 0; i < count; ++i) {
        MultiControlItem& item = Item(i);
        if (!McInRect(item.rect, pt))
            continue;
        const int kind = McInputKind(item);
        if (kind == kParamSlider) {
            const double range = item.maximum - item.minimum;
            // One notch moves a slider by a hundredth of its range.
            const double step = range <= 0 ? 0.1 : range * 0.01;
            if (delta == 0)
                return;
            const double before = item.value;
            const double next = McKeepIn(delta < 0 ? before + step : before - step, item.minimum,
                                           item.maximum);
            item.value = next;
            m_wheelItem = i;
            HostRepaintNow();
            // A notch at the range's limit changes nothing, so it neither notifies nor restarts
            // the timer.
            if (next != before) {
                if (m_liveWheelNotify)
                    HostNotify(kNotifyChanging);
                // Each effective notch restarts the count, so a run of notches ends in a single
                // closing notification from TimerTick.
                m_wheelTicks = 0;
                HostStartTimer();
            }
            return;
        }
        if (kind == kParamFileList) {
            // The highest first row that still fills the list, or 0 when all files fit.
            const int last = std::max(0, (int)m_fileList.size() - SaturateToInt(item.extra));
            m_firstVisibleFile = std::clamp(m_firstVisibleFile + (delta < 0 ? 1 : delta > 0 ? -1 : 0), 0, last);
            HostRepaintNow();
            return;
        }
    }
    // Reached when no plain slider or file list under the mouse took the notch; the whole control
    // then scrolls by 30 pixels.
    if (m_lowestScroll < 0) {
        HostSetFocus();
        const int moved = m_scrollOffset + (delta > 0 ? 30 : delta < 0 ? -30 : 0);
        m_scrollOffset = std::clamp(moved, m_lowestScroll, 0);
        HostRepaint();
    }
}

void CMultiControlModel::TimerTick(UINT_PTR id)
{
    if (id != kWheelTimer) {
        HostRepaint();
        return;
    }
    ++m_wheelTicks;
    // The eleventh tick after the last notch ends the wheel input and reports the final value.
    if (m_wheelTicks > 10) {
        HostKillTimer();
        m_wheelItem = -1;
        HostNotify(kNotifyDone);
        m_wheelTicks = 0;
    }
    HostRepaintNow();
}

// Each accepted key updates the item's value at once, so the value follows the text. Other keys,
// and characters beyond the sixth, add nothing but are still reported as used.
bool CMultiControlModel::TypeKey(char ch)
{
    if (IsTypedChar(ch)) {
        // The first key after opening or selecting replaces the whole text; later ones append.
        if (m_replaceOnKey) {
            m_typedText.Empty();
            m_replaceOnKey = 0;
        }
        if (m_typedText.GetLength() < 6)
            m_typedText += ch;
        SetItemValue(m_typedItem, LeadingDecimal(m_typedText));
    }
    HostRepaint();
    return true;
}

bool CMultiControlModel::IsTypedChar(char ch)
{
    return (ch >= '0' && ch <= '9') || ch == '.' || ch == '-';
}

char CMultiControlModel::TypedCharOfKey(UINT vk, char ch)
{
    constexpr UINT kNumpad0 = 0x60, kNumpad9 = 0x69, kSubtract = 0x6D, kDecimal = 0x6E;
    // Keypad keys are recognised by key code, whatever character came with them: 0x65 gives '5'.
    if (vk >= kNumpad0 && vk <= kNumpad9)
        return char('0' + (vk - kNumpad0));
    if (vk == kSubtract)
        return '-';
    if (vk == kDecimal)
        return '.';
    return ch;
}

bool CMultiControlModel::IsShortcut(UINT vk, char ch) const
{
    // A key that types a number types, also where the program has a key for it ("-" and the
    // keypad's 0 and 1 zoom): with a value to type into, it is the number's. With Ctrl held it
    // types nothing and is the program's.
    if (IsTypedChar(ch) && !HostCtrlDown())
        return false;
    return HostIsShortcut(vk, ch);
}

// Opens the number box on an item. The value saved here is what Escape and Ctrl+Z restore and what
// FinishTyping compares with, so it must be taken before the first typed key changes the item.
void CMultiControlModel::StartTyping(int index)
{
    m_typedItem = index;
    SetActiveItem(index);
    m_valueBeforeTyping = Item(index).value;
    m_typedText = FormatItemValue(index);
    m_replaceOnKey = 1;
}

// Closes the box and leaves the typed value in place. Telling the parent is up to the caller.
void CMultiControlModel::EndTyping()
{
    m_typedText.Empty();
    SetActiveItem(m_typedItem);
    m_typedItem = -1;
}

// Returns true when the key was used here and false when the program should handle it.
bool CMultiControlModel::KeyDown(UINT vk, char ch)
{
    constexpr UINT kReturn = 0x0D, kBack = 0x08, kEscape = 0x1B, kControl = 0x11;
    // Translated first, so the shortcut test and the typing below both see keypad digits as
    // characters.
    ch = TypedCharOfKey(vk, ch);
    if (m_typedItem >= 0) {
        if (vk == 'Z' && HostCtrlDown()) {
            // Undoes the typing, not the document: the box shows its value from before again.
            SetItemValue(m_typedItem, m_valueBeforeTyping);
            m_typedText = FormatItemValue(m_typedItem);
            m_replaceOnKey = 1;
        } else if (vk == 'A' && HostCtrlDown()) {
            m_replaceOnKey = 1;
        } else if (vk == kReturn) {
            EndTyping();
            HostNotify(kNotifyDone);
        } else if (IsShortcut(vk, ch)) {
            // The box closes as Enter would and the key goes on to run its command, which must
            // find the typed value already in place: the parent hears of it before.
            EndTyping();
            HostRepaint();
            HostNotifyNow(kNotifyDone);
            return false;
        } else if (vk == kBack) {
            if (!m_typedText.IsEmpty())
                m_typedText.Truncate(m_typedText.GetLength() - 1);
            // Deleting the last character sets the value to 0 and leaves the box open.
            SetItemValue(m_typedItem, m_typedText.IsEmpty() ? 0.0 : LeadingDecimal(m_typedText));
        } else if (vk == kEscape) {
            SetItemValue(m_typedItem, m_valueBeforeTyping);
            m_typedText.Empty();
            m_typedItem = -1;
            HostNotify(kNotifyDone);
        } else {
            return TypeKey(ch);
        }
        HostRepaint();
        return true;
    }
    // Ctrl and the keys pressed with it are the program's shortcuts (Ctrl+Z after a drag undoes
    // the drag), as are the keys of its other shortcuts that type no number; they start no
    // typing.
    const int active = GetActiveItem();
    // Typing starts only on the active item, and only if it takes input and is one of the four
    // slider kinds.
    const bool typable = active >= 0 && active < std::min(GetItemCount(), (int)kSlotCount) &&
                         IsItemInteractive(active) && McIsSliderKind(McInputKind(Item(active)));
    // Ctrl+A shows what it selects: the box opens highlighted, as a click on it opens it.
    if (vk == 'A' && HostCtrlDown() && typable) {
        StartTyping(active);
        HostRepaint();
        return true;
    }
    if (vk == kControl || HostCtrlDown() || IsShortcut(vk, ch))
        return false;
    if (typable && vk != kEscape) {
        StartTyping(active);
        // The key that opens the box is also its first character and replaces the old number.
        return TypeKey(ch);
    }
    return false;
}

// Returns whether a box was open, not whether the value changed. The parent is told only of a
// change, and at once.
bool CMultiControlModel::FinishTyping()
{
    if (m_typedItem < 0 || m_typedItem >= kSlotCount)
        return false;
    // Must be worked out before EndTyping, which resets m_typedItem.
    const bool changed = Item(m_typedItem).value != m_valueBeforeTyping;
    EndTyping();
    HostRepaint();
    if (changed)
        HostNotifyNow(kNotifyDone);
    return true;
}

// Unlike FinishTyping, this notifies even when the value is unchanged.
void CMultiControlModel::FocusLost()
{
    if (m_typedItem < 0)
        return;
    EndTyping();
    HostNotify(kNotifyDone);
    HostRepaint();
}

// Normally a closed editor is always reported. While m_endingForCommand is set only a real change
// is, and immediately, so that the command finds the parent up to date.
void CMultiControlModel::ReportEditorResult(bool changed)
{
    if (!m_endingForCommand)
        HostNotify(kNotifyDone);
    else if (changed)
        HostNotifyNow(kNotifyDone);
}

void CMultiControlModel::EditDone(int index, const char* text)
{
    // A field opened over items that were set again since reports to none of them.
    if (index != m_editItem || index < 0 || index >= std::min(GetItemCount(), (int)kSlotCount))
        return;
    MultiControlItem& item = Item(index);
    const CString labelBefore = item.label;
    const double valueBefore = item.value;
    const int kind = McInputKind(item);
    if (kind == kParamTextField || kind == kParamTextBox) {
        CString label(text);
        item.label = label.GetLength() > kMaxLabelLength ? label.Left(kMaxLabelLength) : label;
    } else if (kind == kParamIntegerField) {
        double n = std::trunc(LeadingInteger(text ? text : ""));
        // The limits are cut to whole numbers too: with maximum 9.8 an entry of 12 becomes 9. The
        // minimum is applied last and wins if the limits cross.
        if (n > std::trunc(item.maximum))
            n = std::trunc(item.maximum);
        if (n < std::trunc(item.minimum))
            n = std::trunc(item.minimum);
        item.value = n;
    }
    HostRepaintNow();
    ReportEditorResult(item.label != labelBefore || item.value != valueBefore);
}

void CMultiControlModel::ComboDone(int n)
{
    // A list opened over items that were set again since reports to none of them.
    const int i = m_comboItem;
    if (i < 0 || i >= std::min(GetItemCount(), (int)kSlotCount))
        return;
    MultiControlItem& item = Item(i);
    const CString labelBefore = item.label;
    const double valueBefore = item.value;
    const int kind = McInputKind(item);
    // Raises an index below the range, such as -1 for no choice, to the item's minimum.
    n = std::max(n, TruncateToInt(item.minimum));
    if (kind == kParamChoiceList)
        n = std::min(n, TruncateToInt(item.maximum));
    if (kind == kParamFontChoice) {
        // An empty font list gives -1 here; the label is then left alone.
        n = std::min(n, (int)m_fontList.size() - 1);
        if (n >= 0)
            item.label = m_fontList[n];
    }
    item.value = n;
    HostRepaintNow();
    ReportEditorResult(item.label != labelBefore || item.value != valueBefore);
}

void CMultiControlModel::ColorChosen(COLORREF colour)
{
    const int i = m_colorPopupItem;
    if (i < 0 || i >= std::min(GetItemCount(), (int)kSlotCount))
        return;
    // Goes through unsigned so that the stored number is never negative; a double holds each
    // 32-bit colour exactly.
    Item(i).value = (double)(unsigned)colour;
    HostRepaintNow();
    HostNotify(kNotifyDone);
}
