// The source record's reset, buffer release and the reference choice.
#include "image/SourceImage.h"

#include "platform/base/CPtrArray.h"

#include <cmath>

// Manages the life of source records kept as untyped pointers in a list. Reset only forgets
// buffers, so a record that still owns some must go through FreeSourceBuffers first.
// DeleteSourceRecords does that for each record before deleting it, and ChooseReference marks one
// of them.
void SourceImage::Reset()
{
    Is16Bit = 0;
    Rgb8 = nullptr;
    Rgb16 = nullptr;
    FileName.Empty();
    OffsetX = 0;
    OffsetY = 0;
    RotationCentreX = 0;
    RotationCentreY = 0;
    RotationAngle = 0.0f;
    GhostMask = nullptr;
    SpareText1.Empty();
    SpareText2.Empty();
    AlignedRgb8 = nullptr;
    AlignedRgb16 = nullptr;
    AlignedWidth = 0;
    AlignedHeight = 0;
}

void FreeSourceBuffers(SourceImage& rec)
{
    delete[] rec.GhostMask;
    // Nulling each pointer lets a second call do nothing, as delete[] accepts null.
    rec.GhostMask = nullptr;
    delete[] rec.Rgb8;
    rec.Rgb8 = nullptr;
    delete[] rec.Rgb16;
    rec.Rgb16 = nullptr;
    delete[] rec.AlignedRgb8;
    rec.AlignedRgb8 = nullptr;
    delete[] rec.AlignedRgb16;
    rec.AlignedRgb16 = nullptr;
}

SourceImage* RecordAt(const CPtrArray& records, INT_PTR i)
{
    return static_cast<SourceImage*>(records.GetAt(i));
}

void DeleteSourceRecords(CPtrArray& records)
{
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        SourceImage* rec = RecordAt(records, i);
        if (!rec)
            continue;
        FreeSourceBuffers(*rec);
        delete rec;
    }
    records.RemoveAll();
}

SourceImage* ChooseReference(const CPtrArray& records)
{
    SourceImage* best = nullptr;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        SourceImage* rec = RecordAt(records, i);
        // The strict comparison keeps the earlier record on a tie: values -2, 1, -1 select the 1.
        if (rec && (!best || std::fabs(rec->ExposureValue) < std::fabs(best->ExposureValue)))
            best = rec;
    }
    if (best)
        best->IsReference = 1;
    return best;
}
