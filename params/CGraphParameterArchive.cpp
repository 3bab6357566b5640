// CGraphParameter's archive form: count, then name, value, min, max, extra, kind, reserved.
#include "params/CGraphParameter.h"

#include "platform/base/CArchive.h"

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
        e->kind = kind;
        loaded.m_entries.push_back(std::move(e));
    }
    Swap(loaded);
}
