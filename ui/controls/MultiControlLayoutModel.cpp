// The layout pass: where every shown item goes, its recorded rectangle, the lowest scroll
// offset and the scroll strip. Painting and hit tests both use what it records.
#include "ui/controls/MultiControlModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Reduces a kind to its base code, so a read-only variant (base plus kParamReadOnlyOffset) is laid
// out exactly like its editable form.
int McLayoutKind(int index, const MultiControlItem& item)
{
    return index < CMultiControlItems::kSlotCount ? item.kind % kParamReadOnlyOffset : kParamHidden;
}

RECT McMakeRect(int l, int t, int r, int b)
{
    return RECT{l, t, r, b};
}

}  // namespace

// The comparisons are exact: 10 gives style 1, while 10.5 gives the plain style 0.
int CMultiControlModel::SliderStyle(double extra)
{
    if (extra == 10)
        return 1;
    if (extra == 20)
        return 2;
    if (extra == 30)
        return 3;
    if (extra == 40)
        return 4;
    return 0;
}

// Looks at the first "&" only, so "A|B&" is doubled but "A&B&" is not.
bool CMultiControlModel::IsDoubleButtonRow(const CString& label)
{
    const int amp = label.Find('&');
    return amp >= 0 && amp == label.GetLength() - 1;
}

CString CMultiControlModel::SplitPart(const CString& label, int index)
{
    const CString rest = SplitRest(label, index);
    const int bar = rest.Find('|');
    return bar < 0 ? rest : rest.Left(bar);
}

// Skips index separators and stops early when they run out. For "a|b|c", index 1 gives "b|c" and
// index 5 gives "c"; index 0 gives the whole label.
CString CMultiControlModel::SplitRest(const CString& label, int index)
{
    int start = 0;
    for (int j = 0; j < index; ++j) {
        const int bar = label.Find('|', start);
        if (bar < 0)
            return label.Mid(start);
        start = bar + 1;
    }
    return label.Mid(start);
}

// Besides filling m_layout, the pass writes each shown item's rect and may change m_scrollOffset
// and a slider's value. The returned reference is to m_layout, so the next pass overwrites it.
const MultiControlLayout& CMultiControlModel::LayOut(const RECT& client,
                                                     const MultiControlMeasure& measure)
{
    // Offsets run from m_lowestScroll up to 0. The lower limit used here comes from the previous
    // pass, because this one finds its own only after placing the items.
    if (m_scrollOffset < m_lowestScroll)
        m_scrollOffset = m_lowestScroll;
    if (m_scrollOffset > 0)
        m_scrollOffset = 0;

    MultiControlLayout& out = m_layout;
    out = MultiControlLayout{};
    const int count = std::clamp(GetItemCount(), 0, kSlotCount);
    const int y0 = m_scrollOffset + 7 + client.top;
    int pos = 0;
    for (int i = 0; i < count; ++i) {
        MultiControlItem& item = Item(i);
        const int k = McLayoutKind(i, item);
        // The right-clicked item gives up 20 more pixels, exactly the width of the selection
        // button placed at its right edge below.
        const int margin = i == m_rightClickItem ? 35 : 15;
        const int W = client.right - margin;
        const int Y = y0 + pos;
        const int T = Y - 5;
        int pitch = 0;
        RECT rect{};
        switch (k) {
        case kParamSlider:
            // On a symmetric range such as -1 to 1, a value of 0.004 becomes exactly 0.
            if (item.minimum == -item.maximum && item.value > -0.01 && item.value < 0.01)
                item.value = 0;
            if (SliderStyle(item.extra) == 1) {
                rect = McMakeRect(0, Y + 6, W, Y + 17);
                pitch = 32;
            } else {
                rect = McMakeRect(0, Y + 7, W, Y + 22);
                pitch = kSliderPitch;
            }
            break;
        case kParamQuadraticSlider:
        case kParamGammaSlider:
        case kParamLogSlider:
            rect = McMakeRect(0, Y + 7, W, Y + 22);
            pitch = kSliderPitch;
            break;
        case kParamCheckBox:
        case kParamMasterCheckBox:
        case kParamRangeCheckBox: {
            rect = McMakeRect(0, T, W, T + 20);
            // This kind is read raw, so both check box variants are tested. A following check box
            // sits flush at 20; anything else, or the end of the list, leaves a gap of 5.
            const int next = i + 1 < count ? Item(i + 1).kind : -1;
            pitch = next == kParamCheckBox || next == kParamCheckBox + kParamReadOnlyOffset ? 20 : 25;
            break;
        }
        case kParamSpacer:
            // A spacer's maximum is its height in pixels, and no gap is added.
            rect = McMakeRect(0, T, W, (int)(T + item.maximum));
            pitch = rect.bottom - rect.top;
            break;
        case kParamButtonRow: {
            const bool twice = IsDoubleButtonRow(item.label);
            rect = McMakeRect(0, T, W, T + (twice ? 40 : 20));
            pitch = twice ? 50 : 30;
            break;
        }
        case kParamCaption:
            rect = McMakeRect(0, T, W, T + 15);
            pitch = 25;
            break;
        case kParamNote: {
            CString text = item.label;
            // Works on a copy, so the item's label keeps its "|" separators.
            text.Replace("|", "\r\n");
            const int h = measure ? measure(text, client.right) : 0;
            rect = McMakeRect(0, T, W, T + h + 15);
            pitch = h + 25;
            break;
        }
        case kParamPointPad:
        case kParamSpherePad:
        case kParamColorPad:
            // Pads are square, so their height follows the width: with client.right at 215, W is
            // 200 and the pitch 210.
            rect = McMakeRect(0, T, W, T + W);
            pitch = W + 10;
            break;
        case kParamPoint:
            rect = McMakeRect(0, T, W, T + 20);
            pitch = 30;
            break;
        case kParamOptionList: {
            // There is one row more than maximum: 3 gives four rows, 68 pixels high with a pitch
            // of 78.
            const int n = (int)item.maximum;
            rect = McMakeRect(0, T, W, T + 17 * (n + 1));
            pitch = 17 * (n + 1) + 10;
            break;
        }
        case kParamOptionRow:
            rect = McMakeRect(0, T, W, T + 17);
            pitch = 27;
            // Extras 50 to 69 name a target item, so 53 means item 3. The link exists only while
            // the row is held, and the target is checked against count after the loop.
            if (item.extra >= 50 && item.extra < 70 && i == m_pressedItem) {
                out.linkSource = i;
                out.linkTarget = (int)(item.extra - 50);
            }
            break;
        case kParamColor:
        case kParamFileChooser:
        case kParamTextField:
        case kParamIntegerField:
            rect = k == kParamTextField ? McMakeRect(item.extra == 10 ? 0 : 60, T, W, T + 15)
                   : k == kParamIntegerField ? McMakeRect(100, T, W, T + 15)
                                             : McMakeRect(0, T, W, T + 15);
            pitch = 25;
            break;
        case kParamFileList: {
            const int L = (int)(kFileRowHeight * item.extra);
            rect = McMakeRect(0, T, W, T + L + 20);
            pitch = L + 30;
            break;
        }
        case kParamChoiceList:
            rect = McMakeRect(0, T, W, T + 20);
            pitch = 26;
            break;
        case kParamFontChoice:
            rect = McMakeRect(0, T, W, T + 20);
            pitch = 25;
            break;
        case kParamTextBox: {
            const int measured = measure ? measure(item.label, client.right) : 0;
            // Without a measuring function the box still gets the minimum height of 40.
            const int h = std::max(40, measured);
            rect = McMakeRect(0, T, W, T + h);
            pitch = h + 10;
            break;
        }
        default:  // hidden and unknown codes take no room
            break;
        }
        item.rect = rect;
        // Hidden items are recorded too, with pitch 0, so a row's index equals its item's index.
        out.rows.push_back(MultiControlRow{Y, T, W, pitch});
        if (i == m_rightClickItem)
            out.selectionButton = McMakeRect(W, rect.top, W + 20, rect.bottom);
        pos += pitch;
    }
    out.totalHeight = pos;
    if (out.linkTarget < 0 || out.linkTarget >= count)
        out.linkSource = out.linkTarget = -1;

    m_lowestScroll = std::min(0, (int)client.bottom - pos);
    if (m_lowestScroll < 0) {
        out.hasStrip = true;
        out.strip = McMakeRect(client.right - 12, client.top, client.right, client.bottom);
        const int height = client.bottom - client.top;
        // With a height of 300 and a lowest offset of -120, the thumb is 180 high; at offset -60
        // its top is 120 * 60 / 120 = 60. Offset and limit are both negative or zero, so the
        // quotient is not negative.
        const int th = std::max(16, height + m_lowestScroll);
        const int top = std::max(0, (int)((double)(height - th) * m_scrollOffset / m_lowestScroll));
        const int bottom = std::min(top + th, height);
        out.thumb = McMakeRect(out.strip.left, top, out.strip.right, bottom);
    }
    return out;
}
