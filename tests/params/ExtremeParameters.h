// Parameter lists pushed to the ends of their ranges, and the check that a picture made with
// them holds valid levels only: shared by the tests that run every effect layer and every
// tone-mapping method at its extreme settings.
#pragma once

#include "image/CQuickBitmap.h"
#include "params/CGraphParameter.h"

struct PictureSize {
    int width, height;
};

// Entry position (-1: every entry) at its minimum or maximum. The pads' second number goes to
// 0 or 1 and a point's to the entry's range end as well; buttons, texts, captions and the file
// list keep their defaults.
inline void SetParametersToExtreme(CGraphParameter& list, int position, bool maximum)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (position >= 0 && i != position)
            continue;
        const GraphParameterEntry* e = list.GetEntry(i);
        if (!IsRangedParameterKind(e->kind))
            continue;
        list.SetValue(i, maximum ? e->max : e->min);
        const int kind = e->kind % kParamReadOnlyOffset;
        if (kind == kParamSpherePad || kind == kParamColorPad)
            list.SetExtra(i, maximum ? 1.0 : 0.0);
        else if (kind == kParamPoint)
            list.SetExtra(i, maximum ? e->max : e->min);
    }
}

// How many channel levels of the picture lie outside 0..255.99 (a NaN counts).
inline int LevelsOutsideRange(const CQuickBitmap& picture)
{
    int bad = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            double c[3];
            picture.GetPixel(x, y, c[0], c[1], c[2]);
            for (double v : c)
                bad += !(v >= 0.0 && v < 256.0);
        }
    return bad;
}
