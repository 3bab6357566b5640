// Ordered list of a layer's or a tone-mapping method's adjustable parameters.
#pragma once

#include "params/ParameterKind.h"
#include "platform/base/CString.h"

#include <memory>
#include <vector>

class CArchive;
class CMultiControlItems;

struct GraphParameterEntry {
    CString name;  // caption; the text for text kinds; "|"-separated options for choice kinds
    double value = 0;
    double min = 0;
    double max = 0;
    double extra = 0;  // second number, meaning by kind
    int kind = kParamSlider;
};

// An entry's position is its identity: effects read their values by position.
class CGraphParameter {
public:
    CGraphParameter() = default;
    virtual ~CGraphParameter();
    CGraphParameter(const CGraphParameter&) = delete;
    CGraphParameter& operator=(const CGraphParameter&) = delete;

    // position is the caller's running count only; the entry always goes to the end.
    int Add(int position, const char* name, double value, double min, double max, int kind,
            double extra);

    int GetCount() const { return (int)m_entries.size(); }
    const GraphParameterEntry* GetEntry(int position) const;
    double GetValue(int position) const;
    double GetExtra(int position) const;
    int IsAtMax(int position) const;
    void SetValue(int position, double value);
    void SetExtra(int position, double extra);
    CString GetName(int position) const;
    // The text of a text kind (a file, a font, typed text) lives in the name.
    void SetName(int position, const char* name);

    void RemoveAll();
    void Copy(const CGraphParameter& other);
    void CopyValues(const CGraphParameter& other);
    void Swap(CGraphParameter& other) noexcept { m_entries.swap(other.m_entries); }

    void FillControl(CMultiControlItems& control);
    void ReadControl(CMultiControlItems& control);

    // Loading reads into a fresh list and takes it over only when the whole list was read.
    void Serialize(CArchive& ar);

private:
    bool Valid(int position) const { return position >= 0 && position < GetCount(); }

    std::vector<std::unique_ptr<GraphParameterEntry>> m_entries;
};
