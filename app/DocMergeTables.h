// The curve tables the document hands to a merge, made fresh for each merge.
#pragma once

#include "hdr/CHDRIFIle.h"

#include <vector>

class CPtrArray;
class CSplineCurve;


struct MergeCurveTables {
    // 65536 entries when a record has 16-bit samples, else 256; a table only for the custom
    // choices.
    MergeCurveTables(const CPtrArray& records, int weightingPreset, CSplineCurve& weightingCurve,
                     int responseMode, CSplineCurve& responseCurve);
    const float* WeightingData() const { return Weighting.empty() ? nullptr : Weighting.data(); }
    const float* ResponseData() const { return Response.empty() ? nullptr : Response.data(); }

    int Size = 256;
    std::vector<float> Weighting;
    std::vector<float> Response;
};
