// Ghost detection on one pair: where the other exposure, mapped to the reference's brightness,
// differs from the reference, as a soft mask in the pair image's fourth byte.
#pragma once

#include "WinTypes.h"

class CISImageEx;

constexpr int kGhostSecondBlur = 10;  // radius of the mask's soft edge
constexpr int kGhostKeepAbove = 20;   // re-threshold: above this becomes 255
constexpr int kGhostDropBelow = 6;    // below this becomes 0

// The element of rank (count - 1) / 2, found by partitioning in place.
BYTE QuickSelect(BYTE* values, int count);
// Every entry by the median of its 9 neighbours, indexes clamped to the ends.
void MedianFilter9(BYTE* values, int length);

// Learns, per channel, which reference value each value of the other exposure shows: the
// first occurrence stores the reference value, every later one moves the entry halfway toward
// it; a stored 0 counts as unset. Both grids 4 bytes per pixel, `pixels` long, row by row.
void LearnTransferTables(const BYTE* reference, const BYTE* other, size_t pixels,
                         BYTE tables[3][256]);

// reference and current: 4 bytes per pixel (red, green, blue, mask), rows packed, same size.
// Writes the mask bytes of current; true when any is non-zero. False and nothing changed for a
// missing image or when memory runs out.
bool DetectGhosts(const BYTE* reference, BYTE* current, int width, int height, int scope,
                  int maskShape, int threshold);
// The same over 32-bit pair images of equal size.
bool DetectGhosts(const CISImageEx* reference, CISImageEx* current, int scope, int maskShape,
                  int threshold);
