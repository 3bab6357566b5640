// Parameter lists: access by position, control exchange and archive form.
#include "params/CGraphParameter.h"

#include "params/CMultiControlItems.h"

#include <algorithm>

namespace {

// Keeps parameter entries in order and gives access to them by position, with neutral answers for
// positions outside the list. FillControl sends the entries to the control's items and ReadControl
// takes edited numbers and texts back, matching the two by position alone, so the list must keep
// its order between the calls. Copy replaces the whole list, while CopyValues moves only the
// settings into entries that already exist.
constexpr int kMaxNameFromControl = 511;

// For kinds not listed, such as the quadratic slider, ReadControl leaves the entry's extra alone
// although the control works out a position there.
bool CarriesExtraFromControl(int kind)
{
    return kind == kParamGammaSlider || kind == kParamLogSlider || kind == kParamPointPad ||
           kind == kParamSpherePad || kind == kParamColorPad;
}

}  // namespace

CGraphParameter::~CGraphParameter()
{
    RemoveAll();
}

int CGraphParameter::Add(int, const char* name, double value, double min, double max, int kind,
                         double extra)
{
    // The value is stored as given, without being held to min and max.
    auto entry = std::make_unique<GraphParameterEntry>();
    entry->name = name;
    entry->value = value;
    entry->min = min;
    entry->max = max;
    entry->extra = extra;
    entry->kind = kind;
    m_entries.push_back(std::move(entry));
    return GetCount() - 1;
}

const GraphParameterEntry* CGraphParameter::GetEntry(int position) const
{
    // Each entry has its own allocation, so the pointer survives later calls of Add, but not
    // RemoveAll.
    return Valid(position) ? m_entries[position].get() : nullptr;
}

double CGraphParameter::GetValue(int position) const
{
    return Valid(position) ? m_entries[position]->value : 0.0;
}

double CGraphParameter::GetExtra(int position) const
{
    return Valid(position) ? m_entries[position]->extra : 0.0;
}

int CGraphParameter::IsAtMax(int position) const
{
    return Valid(position) && m_entries[position]->value == m_entries[position]->max ? 1 : 0;
}

void CGraphParameter::SetValue(int position, double value)
{
    if (!Valid(position))
        return;
    GraphParameterEntry& e = *m_entries[position];
    if (!(value >= e.min))  // below the range, or not a number
        value = e.min;
    // Tested last, so max wins should min lie above it.
    if (value > e.max)
        value = e.max;
    e.value = value;
}

void CGraphParameter::SetExtra(int position, double extra)
{
    if (Valid(position))
        m_entries[position]->extra = extra;
}

CString CGraphParameter::GetName(int position) const
{
    return Valid(position) ? m_entries[position]->name : CString("Nop");
}

void CGraphParameter::SetName(int position, const char* name)
{
    if (Valid(position))
        m_entries[size_t(position)]->name = name ? name : "";
}

void CGraphParameter::RemoveAll()
{
    m_entries.clear();
}

void CGraphParameter::Copy(const CGraphParameter& other)
{
    // RemoveAll would otherwise empty the very list about to be read.
    if (&other == this)
        return;
    RemoveAll();
    for (const auto& e : other.m_entries)
        m_entries.push_back(std::make_unique<GraphParameterEntry>(*e));
}

void CGraphParameter::CopyValues(const CGraphParameter& other)
{
    const int count = std::min(GetCount(), other.GetCount());
    for (int i = 0; i < count; ++i) {
        GraphParameterEntry& mine = *m_entries[i];
        const GraphParameterEntry& theirs = *other.m_entries[i];
        if (mine.kind != theirs.kind)
            continue;
        mine.value = theirs.value;
        // For other kinds the name is a caption or an option list, which stays this list's own.
        if (IsTextParameterKind(mine.kind))
            mine.name = theirs.name;
        if (IsExtraParameterKind(mine.kind))
            mine.extra = theirs.extra;
    }
}

void CGraphParameter::FillControl(CMultiControlItems& control)
{
    control.SetItemCount(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        GraphParameterEntry& e = *m_entries[i];
        if (e.kind == kParamButtonRow)
            e.value = 0;
        control.SetItem(i, e.name, e.value, e.min, e.max, e.kind, e.extra);
    }
    // Setting the count again applies the enabling rules, which need the values and extras just
    // filled in; SetItem by itself marks its item as enabled.
    control.SetItemCount(GetCount());
}

void CGraphParameter::ReadControl(CMultiControlItems& control)
{
    const int count = std::min(GetCount(), control.GetItemCount());
    for (int i = 0; i < count; ++i) {
        GraphParameterEntry& e = *m_entries[i];
        if (e.kind == kParamHidden)
            continue;
        const double before = e.value;
        e.value = control.GetItemValue(i);
        // The press is now held in the entry; clearing the item keeps the next read from taking it
        // again.
        if (e.kind == kParamButtonRow)
            control.SetItemValue(i, 0);
        const int itemKind = control.GetItemKind(i);
        if (IsTextParameterKind(itemKind)) {
            const CString label = control.GetItemLabel(i);
            e.name = label.GetLength() > kMaxNameFromControl ? label.Left(kMaxNameFromControl)
                                                             : label;
        }
        // A slider's position follows from its value: a press that left the value keeps the
        // entry as it was, whatever position the control worked out when it was filled.
        const bool derivedPosition = itemKind == kParamGammaSlider || itemKind == kParamLogSlider;
        // A pad can move in its second number alone, so its extra is taken even when the value is
        // unchanged.
        if (CarriesExtraFromControl(itemKind) && !(derivedPosition && e.value == before))
            e.extra = control.GetItemExtra(i);
    }
}
