// One loaded input exposure at working size, with its alignment and aligned buffers.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

// Plain record: every buffer is a heap block (new[]) owned by the record, freed by its owner
// (mask, 8-bit, 16-bit, aligned 8-bit, aligned 16-bit) before the record is destroyed.
struct SourceImage {
    SourceImage() = default;
    ~SourceImage() = default;  // the strings only; buffers belong to the owner's clean-up
    SourceImage(const SourceImage&) = delete;
    SourceImage& operator=(const SourceImage&) = delete;

    // Clears the alignment, the buffer pointers and the texts; frees nothing. Width, Height,
    // ExposureFactor, ExposureValue and IsReference are the creator's.
    void Reset();

    int Width = 0;
    int Height = 0;
    float ExposureFactor = 0.0f;  // 2^ExposureValue
    float ExposureValue = 0.0f;   // EV relative to the nominal exposure
    int IsReference = 0;
    int Is16Bit = 0;
    BYTE* Rgb8 = nullptr;    // Width x Height x 3, rows top-down
    WORD* Rgb16 = nullptr;   // Width x Height x 3 samples
    CString FileName;
    int OffsetX = 0;
    int OffsetY = 0;
    int RotationCentreX = 0;  // from Width / 2
    int RotationCentreY = 0;  // from Height / 2
    float RotationAngle = 0.0f;  // degrees, clockwise on screen
    BYTE* GhostMask = nullptr;   // AlignedWidth x AlignedHeight, 0 none .. 255 full ghost
    CString SpareText1;
    CString SpareText2;
    BYTE* AlignedRgb8 = nullptr;   // AlignedWidth x AlignedHeight x 3
    WORD* AlignedRgb16 = nullptr;  // AlignedWidth x AlignedHeight x 3 samples
    int AlignedWidth = 0;
    int AlignedHeight = 0;
};

class CPtrArray;

// Frees the five buffers in the owner's order (mask, 8-bit, 16-bit, aligned 8-bit, aligned
// 16-bit) and nulls them; the sizes stay.
void FreeSourceBuffers(SourceImage& rec);

// The record at index i of a list of records (null where the slot is empty).
SourceImage* RecordAt(const CPtrArray& records, INT_PTR i);

// Frees every record's buffers, deletes the records and empties the list.
void DeleteSourceRecords(CPtrArray& records);

// Sets IsReference on the record with the smallest absolute ExposureValue, the first of equals,
// and returns it; the flag is never cleared on the others. Null for an empty list.
SourceImage* ChooseReference(const CPtrArray& records);

