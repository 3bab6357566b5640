// Ghost masks in their two forms: the fourth byte of the editor's 32-bit pair images and the
// records' GhostMask planes; building the pairs, the mask commands and the hand-over.
#pragma once

#include "WinTypes.h"

#include <memory>
#include <vector>

class CISImageEx;
class CPtrArray;
class IYesNoSink;
struct SourceImage;

constexpr int kMaskKeepAbove = 10;  // a pair hands over its mask only with a value above this
constexpr int kFeatherRadius = 10;
extern const char* const kCopyMergeQuestion;

// A 32-bit image with pixels: what every mask operation needs.
bool IsPairImage(const CISImageEx* image);

// Index of the reference pair: the last record with IsReference, else 0; -1 without records.
int ReferencePairIndex(const CPtrArray& records);
// The size every pair image gets: the reference's aligned size, or its working size before it
// has aligned buffers. 0 x 0 without records.
void PairImageSize(const CPtrArray& records, int& width, int& height);

// One pair image of width x height from the record, centred with its edges repeated: colours
// from the aligned 8-bit buffer (else the high bytes of the aligned 16-bit one, else the source
// buffers), mask bytes from GhostMask where it lies over aligned colours, else 0.
bool BuildPairImage(const SourceImage& rec, int width, int height, CISImageEx& pair);
// One pair image per record, in record order. False when memory runs out.
bool BuildPairImages(const CPtrArray& records, std::vector<std::unique_ptr<CISImageEx>>& pairs);

void ClearMask(CISImageEx* pair);
void FeatherMask(CISImageEx* pair);
// Adds the current pair's mask to every other pair except the reference, saturating at 255,
// after the user said Yes. True when the masks were merged.
bool CopyMergeMask(const std::vector<CISImageEx*>& pairs, int referenceIndex, int currentIndex,
                   IYesNoSink* ask);
// The editor's half of the hand-over: the reference pair never carries a mask.
void PrepareMasks(CISImageEx* referencePair);
// The document's half for one record: its GhostMask becomes the pair's mask at the record's
// aligned size when any value is above 10, else it is freed.
void HandOverMask(const CISImageEx* pair, SourceImage& rec);
void HandOverMasks(const std::vector<CISImageEx*>& pairs, const CPtrArray& records);
