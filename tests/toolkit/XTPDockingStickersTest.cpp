// The sticker layout, the translucent attach preview, the scan-line shape of a drawn sticker
// and the order in which a sticker's parts answer a hit.
#include "toolkit/docking/XTPDockingStickers.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(XTPDockingStickersTest, CrossAndEdgeStickerRectangles)
{
    // The cross is 93 x 93 with its left and top at the centre - 46, odd sizes rounding down.
    struct Case {
        RECT target;
        RECT cross;
    } cases[] = {
        {{0, 0, 200, 100}, {54, 4, 147, 97}},
        {{100, 50, 301, 151}, {154, 54, 247, 147}},
        {{-40, -40, 0, 0}, {-66, -66, 27, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.left);
        EXPECT_TRUE(SameRect(XTPStickerCrossRect(c.target), c.cross));
    }

    RECT edges[4];
    XTPEdgeStickerRects(RECT{10, 20, 410, 320}, edges);
    const RECT expected[4] = {{189, 36, 232, 66}, {26, 149, 56, 192}, {189, 274, 232, 304},
                              {364, 149, 394, 192}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameRect(edges[i], expected[i]));
    }
    // The edge stickers have exactly the sizes of their sprites (43 x 30 and 30 x 43).
    EXPECT_EQ(edges[0].right - edges[0].left, 43);
    EXPECT_EQ(edges[0].bottom - edges[0].top, 30);
    EXPECT_EQ(edges[1].right - edges[1].left, 30);
    EXPECT_EQ(edges[1].bottom - edges[1].top, 43);
}

TEST(XTPDockingStickersTest, TranslucentAttachPreviewGivesTheBottomToTheTab)
{
    struct Case {
        RECT rect;
        RECT main, tab;
    } cases[] = {
        {{0, 0, 200, 300}, {0, 0, 200, 280}, {5, 280, 55, 300}},
        {{10, 10, 40, 30}, {10, 10, 40, 20}, {15, 20, 40, 30}},
        {{0, 0, 100, 41}, {0, 0, 100, 21}, {5, 21, 55, 41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.bottom);
        RECT mainPart, tabPart;
        XTPTranslucentAttachParts(c.rect, mainPart, tabPart);
        EXPECT_TRUE(SameRect(mainPart, c.main));
        EXPECT_TRUE(SameRect(tabPart, c.tab));
        // Together they cover the original height exactly.
        EXPECT_EQ(tabPart.bottom, c.rect.bottom);
        EXPECT_EQ(tabPart.top, mainPart.bottom);
    }
}

TEST(XTPDockingStickersTest, TableEntriesSlotsAndSheets)
{
    const int parts[5] = {kStickerTop, kStickerLeft, kStickerBottom, kStickerRight, kStickerCentre};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(XTPStickerEntryOf(parts[i], false), i);
        EXPECT_EQ(XTPStickerEntryOf(parts[i], true), i + 5);
    }
    EXPECT_EQ(XTPStickerEntryOf(0, false), -1);
    EXPECT_EQ(XTPStickerEntryOf(kStickerCross, false), -1);

    EXPECT_EQ(XTPStickerRegionSlot(kStickerTop), 0);
    EXPECT_EQ(XTPStickerRegionSlot(kStickerLeft), 1);
    EXPECT_EQ(XTPStickerRegionSlot(kStickerBottom), 2);
    EXPECT_EQ(XTPStickerRegionSlot(kStickerRight), 3);
    EXPECT_EQ(XTPStickerRegionSlot(kStickerCross), 4);
    EXPECT_EQ(XTPStickerRegionSlot(kStickerCrossWithCentre), 4);

    EXPECT_EQ(XTPStickerSheetOf(0), 9904);
    EXPECT_EQ(XTPStickerSheetOf(1), 9904);
    EXPECT_EQ(XTPStickerSheetOf(2), 9905);
    EXPECT_EQ(XTPStickerSheetOf(3), 9906);
}

TEST(XTPDockingStickersTest, ScanLineRunsFollowTheSetPixels)
{
    // A 7 x 4 picture: a diamond-like shape with a hole and a row with two stretches.
    const char* rows[] = {
        "...#...",
        ".#####.",
        "##.#.##",
        ".......",
    };
    const auto runs = XTPScanLineRuns(7, 4, [&](int x, int y) { return rows[y][x] == '#'; });
    const std::vector<XTPScanRun> expected = {
        {0, 3, 4}, {1, 1, 6}, {2, 0, 2}, {2, 3, 4}, {2, 5, 7},
    };
    EXPECT_EQ(runs, expected);

    // Every pixel the runs cover is set and every set pixel is covered.
    std::set<std::pair<int, int>> covered;
    for (const XTPScanRun& r : runs)
        for (int x = r.left; x < r.right; ++x)
            covered.insert({x, r.y});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(covered.count({x, y}) == 1, rows[y][x] == '#') << x << "," << y;

    EXPECT_TRUE(XTPScanLineRuns(0, 5, [](int, int) { return true; }).empty());
    EXPECT_TRUE(XTPScanLineRuns(4, 4, [](int, int) { return false; }).empty());
    const auto full = XTPScanLineRuns(3, 2, [](int, int) { return true; });
    EXPECT_EQ(full, (std::vector<XTPScanRun>{{0, 0, 3}, {1, 0, 3}}));
}

TEST(XTPDockingStickersTest, HitPartsAnswerInTheirOrder)
{
    // Every part covers the point: the first present part in top, left, bottom, right, centre
    // order answers.
    auto all = [](int) { return true; };
    EXPECT_EQ(XTPStickerHitPart(kStickerCrossWithCentre, all), kStickerTop);
    EXPECT_EQ(XTPStickerHitPart(kStickerLeft | kStickerRight | kStickerCentre, all), kStickerLeft);
    EXPECT_EQ(XTPStickerHitPart(kStickerRight | kStickerBottom, all), kStickerBottom);
    EXPECT_EQ(XTPStickerHitPart(kStickerCentre, all), kStickerCentre);

    // Parts missing from the kind are never asked; the cross without a centre cannot attach.
    std::vector<int> asked;
    auto onlyCentre = [&](int part) {
        asked.push_back(part);
        return part == kStickerCentre;
    };
    EXPECT_EQ(XTPStickerHitPart(kStickerCross, onlyCentre), 0);
    EXPECT_EQ(asked, (std::vector<int>{kStickerTop, kStickerLeft, kStickerBottom, kStickerRight}));
    EXPECT_EQ(XTPStickerHitPart(kStickerCrossWithCentre, onlyCentre), kStickerCentre);
    EXPECT_EQ(XTPStickerHitPart(kStickerRight, [](int) { return false; }), 0);
}
