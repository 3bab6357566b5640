// Project templates: any bytes read as a template either refuse and leave the document's look
// as it was, or give a look that saves and reads back to the same bytes.
#include "fuzz/FuzzSupport.h"

#include "app/CZELIMDoc.h"

#include <algorithm>

namespace {

constexpr int kCurvesType = 6;
constexpr int kVignetteType = 10;

// The magic, then a look that differs from a new document's in every part of the template.
fuzz::Bytes BaseLook(CZELIMDoc& doc)
{
    doc.WeightingPreset = 3;
    doc.WeightingCurve.RemoveAll();
    doc.WeightingCurve.AddPoint(0.0, 0.1);
    doc.WeightingCurve.AddPoint(1.0, 0.9);
    doc.ResponseMode = 2;
    doc.ResponseCurve.RemoveAll();
    doc.ResponseCurve.AddPoint(0.5, 0.75);
    doc.ToneMapper.SetMethod(kMethodHelix);
    doc.Layers.AddLayer(kCurvesType, -1, nullptr);
    doc.Layers.AddLayer(kVignetteType, -1, nullptr);
    return fuzz::Store([&](CArchive& ar) { doc.Serialize(ar); });
}

CZELIMDoc& Doc()
{
    static CZELIMDoc* doc = new CZELIMDoc;
    return *doc;
}

fuzz::Bytes Save(CZELIMDoc& doc)
{
    return fuzz::Store([&](CArchive& ar) { doc.Serialize(ar); });
}

// A template whose magic is wrong is reported and read no further: the reader returns normally.
bool HasMagic(const uint8_t* data, size_t size)
{
    static const char kMagic[] = {'Z', 'E', 'L', 'I', 'M', '6', ' ', ' '};
    return size >= sizeof kMagic && std::equal(kMagic, kMagic + sizeof kMagic, data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CZELIMDoc& doc = Doc();
    static const fuzz::Bytes base = BaseLook(doc);
    fuzz::Require(fuzz::Load(base, [&](CArchive& ar) { doc.Serialize(ar); }), "base look reads");
    const fuzz::Bytes before = Save(doc);

    const bool read = fuzz::Load(fuzz::Bytes(data, data + size),
                                 [&](CArchive& ar) { doc.Serialize(ar); });
    if (!read || !HasMagic(data, size)) {
        fuzz::Require(Save(doc) == before, "a refused template leaves the document as it was");
        return 0;
    }
    const fuzz::Bytes saved = Save(doc);
    fuzz::Require(fuzz::Load(saved, [&](CArchive& ar) { doc.Serialize(ar); }),
                  "a saved template reads back");
    fuzz::Require(Save(doc) == saved, "a saved template reads back to the same bytes");
    return 0;
}
