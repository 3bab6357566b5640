// Item definitions, value mappings of the non-linear sliders and the enabling rules.
#include "params/CMultiControlItems.h"

#include "platform/base/NumberCasts.h"

#include <cmath>
#include <cstdlib>

namespace {

// Holds the items of a parameter control and converts between an item's value and its slider
// position. SetItem stores range, kind and extra first and then calls SetItemValue, which for the
// non-linear sliders replaces extra with the position; SetItemPosition goes the other way.
// SetItemCount belongs after the items are filled, because UpdateEnabledStates reads their values
// and extras to decide which ones are enabled.
int BaseKind(int kind)
{
    return kind % kParamReadOnlyOffset;
}

bool ValidSlot(int index)
{
    return index >= 0 && index < CMultiControlItems::kSlotCount;
}

}  // namespace

CMultiControlItems::CMultiControlItems()
{
    m_items[0].label = "Default";
}

void CMultiControlItems::SetItem(int index, const char* label, double value, double minimum,
                                 double maximum, int kind, double extra)
{
    // These refer to items by index and are reset even when the index is rejected below.
    m_rightClickItem = -1;
    m_typedItem = -1;
    m_colorPopupItem = m_editItem = m_comboItem = -1;
    m_expandedPointItem = -1;
    m_valueBeforeTyping = 0;
    if (!ValidSlot(index))
        return;

    MultiControlItem& item = m_items[index];
    // An empty range would make SetItemValue divide by zero for a log slider; 5 to 5 becomes 4.9
    // to 5.
    if (maximum == minimum)
        minimum = maximum - 0.1;
    item.minimum = minimum;
    item.maximum = maximum;
    item.extra = extra;
    if (kind == kParamGammaSlider) {
        item.minimum = 0;
        item.maximum = 10;
    }
    CString text(label);
    item.label = text.GetLength() > kMaxLabelLength ? text.Left(kMaxLabelLength) : text;
    item.kind = (BYTE)kind;
    item.enabled = 1;

    // Needs kind, range and extra in place. A linked slider also writes to the items after it, but
    // filling the items in ascending order then gives those their own values.
    SetItemValue(index, kind == kParamButtonRow ? 0.0 : value);

    if (kind == kParamFileChooser) {
        item.value = 0;
        item.maximum = 1;
        item.minimum = 0;
    }
    if (kind == kParamFileList) {
        // SetItemValue held the number to the range passed in; here it is an index into
        // m_fileList, with -1 for no file.
        item.value = value;
        item.minimum = 0;
        item.maximum = 0;
        m_firstVisibleFile = 0;
        m_firstDrawnFile = 0;
        CString shown = BuildTextureList(item.label);
        item.label = shown.GetLength() > kMaxLabelLength ? shown.Left(kMaxLabelLength) : shown;
        SelectFileByName(index);
        item.maximum = (double)m_fileList.size();
        if (item.value > item.maximum - 1)
            item.value = -1;
    }
}

void CMultiControlItems::SetItemCount(int count)
{
    if (count < kSlotCount)
        m_itemCount = count;
    UpdateEnabledStates();
}

void CMultiControlItems::SetItemValue(int index, double v)
{
    if (!ValidSlot(index))
        return;
    MultiControlItem& item = m_items[index];
    if (v < item.minimum)
        v = item.minimum;
    if (v > item.maximum)
        v = item.maximum;
    const double range = item.maximum - item.minimum;

    switch (item.kind) {
    case kParamLogSlider:
        item.value = v;
        // The fraction t of the range becomes log10(0.1 + 9.9t), which runs from -1 to 1 and is
        // then scaled to the range; the 0.1 keeps the logarithm finite at the minimum. On 0 to
        // 100, a value of 50 sits at about 85.
        item.extra =
            item.minimum + range * (std::log10(0.1 + 9.9 * (v - item.minimum) / range) + 1) / 2;
        break;
    case kParamGammaSlider:
        // 1 / v below needs a nonzero v; 1 sits at position 5, the middle of 0 to 10.
        if (v == 0)
            v = 1;
        item.value = v;
        item.extra = item.minimum + range * (std::log10(1 / v) + 1) / 2;
        break;
    case kParamQuadraticSlider: {
        const double r = item.maximum == item.minimum ? 1.0 : range;
        item.value = v;
        // On 0 to 100, a value of 25 sits at 50.
        item.extra = item.minimum + r * std::sqrt((v - item.minimum) / r);
        break;
    }
    default:
        item.value = v;
        if (item.kind == kParamButtonRow)
            item.value = 0;
        if (item.kind == kParamSlider && item.extra > 999) {
            // A linked slider hands each new value to the next few plain sliders.
            const int linked = ClampedInt(std::floor(item.extra * 0.001), 0, kSlotCount);
            // The thousands in extra count the followers: 2500 reaches the next two items. They
            // get v directly, without their own range being applied and without linking further.
            for (int k = 1; k <= linked; ++k) {
                const int next = index + k;
                if (next < kSlotCount && m_items[next].kind == kParamSlider)
                    m_items[next].value = v;
            }
        }
        break;
    }
}

void CMultiControlItems::SetItemPosition(int index, double p)
{
    if (!ValidSlot(index))
        return;
    MultiControlItem& item = m_items[index];
    if (p < item.minimum)
        p = item.minimum;
    if (p > item.maximum)
        p = item.maximum;
    item.extra = p;
    const double range = item.maximum == item.minimum ? 1.0 : item.maximum - item.minimum;
    const double t = (p - item.minimum) / range;
    const double c = (t - 0.5) * 2;

    switch (item.kind) {
    case kParamLogSlider: {
        // The inverse of the mapping in SetItemValue, with 0.101... as 1/9.9. Rounding to
        // hundredths comes before scaling: on 0 to 100, position 50 gives c = 0, r = 100 and a
        // value of about 9.09.
        const double r = std::floor(std::pow(10.0, c) * 100 + 0.5);
        item.value = (r * 0.01 - 0.1) * 0.10101010101010101 * range + item.minimum;
        break;
    }
    case kParamGammaSlider: {
        // Position 0 gives 10, 5 gives 1 and 10 gives 0.1, rounded to hundredths.
        const double r = std::floor(100 / std::pow(10.0, c) + 0.5);
        item.value = r * 0.01;
        break;
    }
    case kParamQuadraticSlider:
        item.value = t * t * range + item.minimum;
        break;
    default:
        item.value = p;
        break;
    }
}

double CMultiControlItems::GetItemValue(int index) const
{
    return ValidSlot(index) ? m_items[index].value : 0.0;
}

double CMultiControlItems::GetItemExtra(int index) const
{
    return ValidSlot(index) ? m_items[index].extra : 0.0;
}

int CMultiControlItems::GetItemKind(int index) const
{
    return ValidSlot(index) ? m_items[index].kind : 0;
}

CString CMultiControlItems::GetItemLabel(int index) const
{
    return ValidSlot(index) ? m_items[index].label : CString();
}

int CMultiControlItems::TakeButtonPress(int& button)
{
    if (ValidSlot(m_activeItem) && m_items[m_activeItem].kind == kParamButtonRow) {
        const int index = m_activeItem;
        // Cleared so that one press is reported once; an active item of another kind is left as it
        // is.
        m_activeItem = -1;
        button = SaturateToInt(m_items[index].value);
        return index;
    }
    button = -1;
    return -1;
}

bool CMultiControlItems::IsItemInteractiveState(int index) const
{
    return m_active && index >= 0 && index < kSlotCount && m_items[index].kind != kParamHidden &&
           m_items[index].enabled && m_items[index].kind < kParamReadOnlyOffset;
}

bool CMultiControlItems::IsChecked(int index) const
{
    return ValidSlot(index) && m_items[index].value == m_items[index].maximum;
}

void CMultiControlItems::UpdateEnabledStates()
{
    const int count = m_itemCount < 0 ? 0 : m_itemCount;
    for (int i = 0; i < count && i < kSlotCount; ++i)
        m_items[i].enabled = 1;

    // Goes upwards, so a later box overrides an earlier one for items both govern. A box that is
    // itself disabled still applies its rule.
    for (int i = 0; i < count && i < kSlotCount; ++i) {
        const MultiControlItem& item = m_items[i];
        const int kind = BaseKind(item.kind);
        const bool checked = IsChecked(i);
        if (kind == kParamMasterCheckBox) {
            if (i >= kSlotCount - 1)
                continue;
            // A negative extra reverses the box: the items after it are enabled while it is
            // unchecked.
            const BYTE on = (checked && item.extra >= 0) || (!checked && item.extra < 0);
            for (int j = i + 1; j < count && j < kSlotCount; ++j)
                m_items[j].enabled = on;
            continue;
        }
        if (kind != kParamRangeCheckBox && kind != kParamCheckBox)
            continue;
        // The size of extra is a one-based item number, 4 meaning index 3. The clamp ends one past
        // the last valid number, so larger ones are skipped instead of landing on the last slot.
        const int k = ClampedInt(std::fabs(item.extra), 0, kSlotCount + 1);
        if (k == 0 || k - 1 == i || k > kSlotCount)
            continue;
        const BYTE on = (checked && item.extra > 0) || (!checked && item.extra < 0);
        if (kind == kParamCheckBox) {
            m_items[k - 1].enabled = on;
        } else {
            // A range box at index 2 with extra 5 governs indices 3 and 4; a target before the box
            // leaves the loop empty.
            for (int j = i + 1; j <= k - 1; ++j)
                m_items[j].enabled = on;
        }
    }
}

CString CMultiControlItems::FormatItemValue(int index) const
{
    CString text;
    if (index < 0 || index >= m_itemCount)
        return text;
    const MultiControlItem& item = m_items[index < kSlotCount ? index : 0];
    const int kind = index < kSlotCount ? BaseKind(item.kind) : kParamHidden;
    const char* twoOrThree = item.maximum - item.minimum > 1 ? "%.2f" : "%.3f";
    switch (kind) {
    case kParamSlider:
        // A slider from 0 to 10 shows 2.5 as 2.50, one from 0 to 1 shows 0.25 as 0.250, and one
        // reaching 100 shows whole numbers.
        if (item.extra == 1 || item.maximum >= 100)
            text.Format("%d", SaturateToInt(item.value));
        else
            text.Format(twoOrThree, item.value);
        break;
    case kParamQuadraticSlider:
    case kParamGammaSlider:
    case kParamLogSlider:
        text.Format(twoOrThree, item.value);
        break;
    default:
        break;
    }
    return text;
}

void CMultiControlItems::SelectFileByName(int index)
{
    if (!ValidSlot(index))
        return;
    MultiControlItem& item = m_items[index];
    // Case is ignored by comparing lowered copies, so the stored label and list keep theirs.
    // Without a match the value stays as it was.
    CString name = item.label;
    name.MakeLower();
    for (size_t j = 0; j < m_fileList.size(); ++j) {
        CString entry = m_fileList[j];
        entry.MakeLower();
        if (entry.Compare(name) != 0)
            continue;
        const int found = (int)j;
        item.value = found;
        const int rows = ClampedInt(item.extra, 0, int(m_fileList.size()));
        // With 10 rows and 100 files, a match at 98 outside the view gives 93, which the next test
        // holds to 90; a match at 2 gives -3, held to 0.
        if (found < m_firstVisibleFile || found > m_firstVisibleFile + rows)
            m_firstVisibleFile = found - rows / 2;
        if (m_firstVisibleFile > (int)m_fileList.size() - rows)
            m_firstVisibleFile = (int)m_fileList.size() - rows;
        if (m_firstVisibleFile < 0)
            m_firstVisibleFile = 0;
        return;
    }
}

CString CMultiControlItems::BuildTextureList(const CString& path)
{
    m_fileList.clear();
    return path;
}
