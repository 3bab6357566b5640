// The layout of the docking stickers and the translucent previews, and the scan-line shape of
// a drawn sticker: pure arithmetic the drag context's windows follow.
#pragma once

#include "WinTypes.h"

#include <functional>
#include <vector>

// Sticker kinds: the parts a sticker shows.
constexpr int kStickerLeft = 1;
constexpr int kStickerRight = 2;
constexpr int kStickerTop = 4;
constexpr int kStickerBottom = 8;
constexpr int kStickerCentre = 16;
constexpr int kStickerCross = 15;
constexpr int kStickerCrossWithCentre = 31;
constexpr int kStickerCrossSize = 93;

// The sprite sheets' identifiers: the cross background and the sheets by colour scheme.
constexpr int kStickerCrossBitmap = 9903;
constexpr int kStickerSheetBlue = 9904;
constexpr int kStickerSheetOlive = 9905;
constexpr int kStickerSheetSilver = 9906;

// The parts in drawing and hit-test order: top, left, bottom, right, centre.
constexpr int kStickerPartOrder[5] = {kStickerTop, kStickerLeft, kStickerBottom, kStickerRight,
                                      kStickerCentre};

// The sticker table entry of a part (0-4 in part order), highlighted or not; -1 for no part.
int XTPStickerEntryOf(int part, bool highlighted);

// The region slot of a kind: 0 top, 1 left, 2 bottom, 3 right, 4 the cross (15 and 31).
int XTPStickerRegionSlot(int kind);

// The sprite sheet of a colour scheme (0 none, 1 blue, 2 olive, 3 silver).
int XTPStickerSheetOf(int scheme);

// The centre cross: 93 x 93 around the centre of target.
RECT XTPStickerCrossRect(const RECT& target);

// The four edge stickers around the docking area, in the order top, left, bottom, right.
void XTPEdgeStickerRects(const RECT& area, RECT out[4]);

// The translucent attach preview: the main window loses min(h / 2, 20) at the bottom; the
// tab window lies below it at left + 5, min(w - 5, 50) wide.
void XTPTranslucentAttachParts(const RECT& rect, RECT& main, RECT& tab);

// One stretch of set pixels on a scan line: [left, right) on row y.
struct XTPScanRun {
    int y;
    int left;
    int right;
    bool operator==(const XTPScanRun&) const = default;
};

// The runs of set pixels of a width x height image, row by row from the top.
std::vector<XTPScanRun> XTPScanLineRuns(int width, int height,
                                        const std::function<bool(int x, int y)>& isSet);

// The first part of kind, in part order, whose drawing covers the point under test; 0 for none.
int XTPStickerHitPart(int kind, const std::function<bool(int part)>& partHasPixel);
