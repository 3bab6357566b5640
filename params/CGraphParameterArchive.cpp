// CGraphParameter's archive form: count, then name, value, min, max, extra, kind, reserved.
#include "params/CGraphParameter.h"

#include "platform/base/CArchive.h"

#include <cmath>

namespace {

double HeldTo(double v, double lo, double hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

void CGraphParameter::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)GetCount();
        for (const auto& e : m_entries) {
            ar << e->name;
            ar << e->value << e->min << e->max << e->extra;
            ar << (int)e->kind << (int)0;
        }
        return;
    }

    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    CGraphParameter loaded;
    for (int i = 0; i < count; ++i) {
        auto e = std::make_unique<GraphParameterEntry>();
        int kind = 0, reserved = 0;
        ar >> e->name;
        ar >> e->value >> e->min >> e->max >> e->extra;
        ar >> kind >> reserved;
        // Every number reaches an integer cast somewhere (a slider, a pixel loop).
        if (!std::isfinite(e->value) || !std::isfinite(e->min) || !std::isfinite(e->max) ||
            !std::isfinite(e->extra))
            AfxThrowArchiveException(CArchiveException::badIndex);
        e->kind = kind;
        loaded.m_entries.push_back(std::move(e));
    }
    Swap(loaded);
}

void CGraphParameter::HoldToRanges(const CGraphParameter& built)
{
    for (int i = 0; i < GetCount(); ++i) {
        GraphParameterEntry& e = *m_entries[i];
        const GraphParameterEntry* own = built.GetEntry(i);
        if (own && IsRangedParameterKind(own->kind)) {
            // The reader takes the number at this position as its own kind says.
            e.kind = own->kind;
            e.min = own->min;
            e.max = own->max;
        } else if (!IsRangedParameterKind(e.kind)) {
            continue;
        }
        if (e.min > e.max)
            e.max = e.min;
        e.value = HeldTo(e.value, e.min, e.max);
        const int base = e.kind >= kParamReadOnlyOffset ? e.kind - kParamReadOnlyOffset : e.kind;
        if (base == kParamSpherePad || base == kParamColorPad)
            e.extra = HeldTo(e.extra, 0.0, 1.0);
        else if (base == kParamPoint)
            e.extra = HeldTo(e.extra, e.min, e.max);
    }
    // A short list: the reader would find 0 where it expects a value of its range.
    for (int i = GetCount(); i < built.GetCount(); ++i)
        m_entries.push_back(std::make_unique<GraphParameterEntry>(*built.GetEntry(i)));
}
