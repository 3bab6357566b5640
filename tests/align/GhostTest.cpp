// Ghost detection and the ghost masks: thresholds, the learnt transfer tables, pair images built
// from the records, the mask commands and the hand-over to the records.
#include "align/GhostDetect.h"
#include "align/GhostMasks.h"

#include "tests/align/AlignTestSupport.h"
#include "image/CISImageEx.h"
#include "platform/base/IYesNoSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

using namespace aligntest;

namespace {

struct Answer : IYesNoSink {
    bool yes;
    int asked = 0;
    std::string text;
    explicit Answer(bool y) : yes(y) {}
    bool AskYesNo(const char* t) override
    {
        ++asked;
        text = t;
        return yes;
    }
};

std::unique_ptr<CISImageEx> Pair(int w, int h, BYTE colour, BYTE mask)
{
    auto p = std::make_unique<CISImageEx>();
    EXPECT_EQ(p->Create(UINT(w), UINT(h), 32), kImageOk);
    BYTE* px = p->GetPixels();
    for (int i = 0; i < w * h; ++i)
        px[4 * i] = px[4 * i + 1] = px[4 * i + 2] = colour, px[4 * i + 3] = mask;
    return p;
}

BYTE& MaskAt(CISImageEx& p, int x, int y)
{
    return p.GetPixels()[(size_t(y) * p.Width + x) * 4 + 3];
}

// An 80 x 80 pair, grid-sized so the resampling keeps every value: every grey level except v
// appears with equal values in both images; a 20 x 20 block shows v in the current image over
// reference value v + step. The tables then map v to v + 1 (its neighbours' median), so the
// summed difference there is 3 x (step - 1).
void TablePair(int v, int step, CISImageEx& a, CISImageEx& b)
{
    a.Create(80, 80, 32);
    b.Create(80, 80, 32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            int g = (y * 80 + x) % 256;
            if (g == v)
                g = v + 8;
            const bool ghost = x >= 30 && x < 50 && y >= 30 && y < 50;
            BYTE* pa = a.GetPixels() + (size_t(y) * 80 + x) * 4;
            BYTE* pb = b.GetPixels() + (size_t(y) * 80 + x) * 4;
            pa[0] = pa[1] = pa[2] = BYTE(ghost ? v + step : g);
            pb[0] = pb[1] = pb[2] = BYTE(ghost ? v : g);
            pa[3] = 0;
            pb[3] = 77;  // a painted mask that detection replaces
        }
}

}  // namespace

TEST(GhostDetectTest, QuickSelectAndMedianFilter)
{
    std::mt19937 rng(3);
    for (int count : {1, 2, 3, 9, 10, 31}) {
        for (int round = 0; round < 50; ++round) {
            std::vector<BYTE> v(static_cast<size_t>(count));
            for (BYTE& x : v)
                x = BYTE(rng() % (round % 2 ? 4 : 256));  // many ties every other round
            std::vector<BYTE> sorted = v;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(QuickSelect(v.data(), count), sorted[size_t(count - 1) / 2]) << count;
        }
    }
    BYTE t[12] = {9, 0, 0, 0, 0, 50, 50, 50, 50, 50, 0, 7};
    MedianFilter9(t, 12);
    // Clamped ends: index 0 sees 9 five times and four 0s, index 1 four 9s, four 0s and a 50.
    EXPECT_EQ(t[0], 9);
    EXPECT_EQ(t[1], 9);
    EXPECT_EQ(t[4], 9);   // 9, four 0s, four 50s
    EXPECT_EQ(t[5], 50);
    EXPECT_EQ(t[7], 50);
    EXPECT_EQ(t[11], 7);
}

TEST(GhostDetectTest, TransferTablesAverageTowardEachNewValue)
{
    // Channel 0 of the other exposure shows 7 four times over reference values 100, 50, 50, 0;
    // channel 1 shows 9 first over 0, then over 80; channel 2 shows 3 once over 200.
    const BYTE ref[] = {100, 0, 200, 0, 50, 80, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0};
    const BYTE other[] = {7, 9, 3, 0, 7, 9, 1, 0, 7, 1, 1, 0, 7, 1, 1, 0};
    BYTE t[3][256];
    std::memset(t, 0xEE, sizeof t);
    LearnTransferTables(ref, other, 4, t);
    EXPECT_EQ(t[0][7], 31);  // 100, then (100 + 50) / 2 = 75, (75 + 50) / 2 = 62, (62 + 0) / 2
    EXPECT_EQ(t[1][9], 80);  // the first 0 counted as unset: 80, then (80 + 80) / 2
    EXPECT_EQ(t[2][3], 200);
    EXPECT_EQ(t[0][8], 0);  // never seen
}

TEST(GhostDetectTest, SummedDifferenceMustExceedTheThreshold)
{
    const int v = 100;
    const struct {
        int step, threshold;
        bool marked;
    } cases[] = {{51, 150, false}, {52, 150, true}, {21, 60, false}, {22, 60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " T" << c.threshold);
        CISImageEx a, b;
        TablePair(v, c.step, a, b);
        EXPECT_EQ(DetectGhosts(&a, &b, 80, 3, c.threshold), c.marked);
        EXPECT_EQ(MaskAt(b, 40, 40) == 255, c.marked);
        EXPECT_EQ(MaskAt(b, 2, 2), 0);  // the painted 77 is gone everywhere
        for (int i = 0; i < 80 * 80; ++i) {
            const BYTE m = b.GetPixels()[4 * i + 3];
            ASSERT_FALSE(m >= 1 && m <= 5) << i;
        }
    }
}

TEST(GhostDetectTest, FindsAnObjectInAnotherExposure)
{
    const Scene scene(4);
    const int w = 300, h = 200;
    auto a = Pair(w, h, 0, 0), b = Pair(w, h, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* pa = a->GetPixels() + (size_t(y) * w + x) * 4;
            BYTE* pb = b->GetPixels() + (size_t(y) * w + x) * 4;
            const bool person = x >= 200 && x < 260 && y >= 60 && y < 140;
            for (int c = 0; c < 3; ++c) {
                pa[c] = Expose(scene.At(x, y), 1.0);
                pb[c] = person ? BYTE(40 + 60 * c) : Expose(scene.At(x, y), 0.25);
            }
        }
    ASSERT_TRUE(DetectGhosts(a.get(), b.get(), 150, 40, 150));
    EXPECT_EQ(MaskAt(*b, 230, 100), 255);
    EXPECT_EQ(MaskAt(*b, 40, 40), 0);
    EXPECT_EQ(MaskAt(*b, 100, 150), 0);
    EXPECT_EQ(MaskAt(*a, 230, 100), 0);  // the reference is only read

    // No reference, no current, or images of different sizes: nothing happens.
    auto small = Pair(10, 10, 0, 9);
    EXPECT_FALSE(DetectGhosts(nullptr, b.get(), 150, 40, 150));
    EXPECT_FALSE(DetectGhosts(a.get(), nullptr, 150, 40, 150));
    EXPECT_FALSE(DetectGhosts(a.get(), small.get(), 150, 40, 150));
    EXPECT_EQ(MaskAt(*small, 5, 5), 9);
}

TEST(GhostMasksTest, PairImagesAreBuiltAtTheReferenceSize)
{
    Record ref(6, 4, 0), other(4, 4, 1), raw(6, 4, 2), blank(6, 4, -1);
    std::fill_n(ref.Make8(), ref.Samples(), BYTE(50));
    ref->IsReference = 1;  // not aligned: its source buffer is the reference frame
    // A record aligned at another size, with a mask: centred and edge-repeated.
    other->AlignedWidth = 4, other->AlignedHeight = 4;
    other->AlignedRgb8 = new BYTE[48];
    other->GhostMask = new BYTE[16];
    for (int i = 0; i < 16; ++i)
        other->AlignedRgb8[3 * i] = other->AlignedRgb8[3 * i + 1] = other->AlignedRgb8[3 * i + 2] =
            BYTE(i), other->GhostMask[i] = BYTE(100 + i);
    // A RAW record with only a 16-bit aligned buffer; a record with nothing at all.
    raw->AlignedWidth = 6, raw->AlignedHeight = 4;
    raw->AlignedRgb16 = new WORD[72];
    std::fill_n(raw->AlignedRgb16, 72, WORD(0xAB12));
    CPtrArray list;
    ListOf({&ref, &other, &raw, &blank}, list);
    EXPECT_EQ(ReferencePairIndex(list), 0);
    std::vector<std::unique_ptr<CISImageEx>> pairs;
    ASSERT_TRUE(BuildPairImages(list, pairs));
    ASSERT_EQ(pairs.size(), 4u);
    for (const auto& p : pairs) {
        EXPECT_EQ(p->Width, 6u);
        EXPECT_EQ(p->Height, 4u);
    }
    EXPECT_EQ(pairs[0]->GetPixels()[0], 50);
    EXPECT_EQ(MaskAt(*pairs[0], 3, 2), 0);
    // Column 0 repeats the other record's column 0, column 1 is its column 0, column 5 its 3.
    EXPECT_EQ(pairs[1]->GetPixels()[(1 * 6 + 0) * 4], 4);
    EXPECT_EQ(pairs[1]->GetPixels()[(1 * 6 + 1) * 4], 4);
    EXPECT_EQ(pairs[1]->GetPixels()[(1 * 6 + 5) * 4], 7);
    EXPECT_EQ(MaskAt(*pairs[1], 2, 1), 105);
    EXPECT_EQ(pairs[2]->GetPixels()[0], 0xAB);
    EXPECT_EQ(MaskAt(*pairs[2], 0, 0), 0);
    EXPECT_EQ(pairs[3]->GetPixels()[5], 0);
    EXPECT_EQ(MaskAt(*pairs[3], 5, 3), 0);

    // Back at the hand-over the other record gets its mask in its own 4 x 4 frame.
    MaskAt(*pairs[1], 2, 1) = 200;
    HandOverMask(pairs[1].get(), *other.rec);
    ASSERT_NE(other->GhostMask, nullptr);
    EXPECT_EQ(other->GhostMask[1 * 4 + 1], 200);
    EXPECT_EQ(other->GhostMask[3 * 4 + 3], 115);
}

TEST(GhostMasksTest, HandOverKeepsOnlyMasksAboveTen)
{
    Record ref(3, 2, 0), a(3, 2, 1), b(3, 2, 2);
    for (Record* r : {&ref, &a, &b}) {
        (*r)->AlignedWidth = 3, (*r)->AlignedHeight = 2;
        (*r)->GhostMask = new BYTE[6]();
    }
    ref->IsReference = 1;
    auto pr = Pair(3, 2, 0, 200), pa = Pair(3, 2, 0, 10), pb = Pair(3, 2, 0, 3);
    MaskAt(*pb, 2, 1) = 11;
    std::vector<CISImageEx*> pairs{pr.get(), pa.get(), pb.get()};
    CPtrArray list;
    ListOf({&ref, &a, &b}, list);
    PrepareMasks(pairs[size_t(ReferencePairIndex(list))]);
    HandOverMasks(pairs, list);
    EXPECT_EQ(ref->GhostMask, nullptr);  // the reference's painted mask never arrives
    EXPECT_EQ(a->GhostMask, nullptr);    // largest value 10
    ASSERT_NE(b->GhostMask, nullptr);    // one 11 keeps the whole plane
    EXPECT_EQ(b->GhostMask[0], 3);
    EXPECT_EQ(b->GhostMask[5], 11);
}

TEST(GhostMasksTest, CopyMergeSaturatesAndSparesReferenceAndCurrent)
{
    auto ref = Pair(4, 3, 1, 50), cur = Pair(4, 3, 1, 100), x = Pair(4, 3, 1, 200),
         y = Pair(4, 3, 1, 0), odd = Pair(5, 3, 1, 7);
    std::vector<CISImageEx*> pairs{ref.get(), cur.get(), x.get(), y.get(), odd.get()};
    Answer no(false);
    EXPECT_FALSE(CopyMergeMask(pairs, 0, 1, &no));
    EXPECT_EQ(no.asked, 1);
    EXPECT_EQ(no.text.rfind("Copy/Merge\nThis option can copy", 0), 0u);
    EXPECT_EQ(MaskAt(*x, 0, 0), 200);
    EXPECT_FALSE(CopyMergeMask(pairs, 0, 1, nullptr));

    Answer yes(true);
    ASSERT_TRUE(CopyMergeMask(pairs, 0, 1, &yes));
    EXPECT_EQ(MaskAt(*x, 3, 2), 255);
    EXPECT_EQ(MaskAt(*y, 3, 2), 100);
    EXPECT_EQ(MaskAt(*ref, 0, 0), 50);
    EXPECT_EQ(MaskAt(*cur, 0, 0), 100);
    EXPECT_EQ(MaskAt(*odd, 0, 0), 7);  // another size is left alone
    EXPECT_EQ(x->GetPixels()[0], 1);    // colours untouched
}

TEST(GhostMasksTest, ClearAndFeather)
{
    auto p = Pair(40, 30, 9, 0);
    FeatherMask(p.get());
    for (int i = 0; i < 40 * 30; ++i)
        ASSERT_EQ(p->GetPixels()[4 * i + 3], 0);
    MaskAt(*p, 20, 15) = 255;
    FeatherMask(p.get());
    EXPECT_GT(MaskAt(*p, 20, 15), 0);
    EXPECT_LT(MaskAt(*p, 20, 15), 255);
    EXPECT_GT(MaskAt(*p, 25, 15), 0);
    EXPECT_EQ(MaskAt(*p, 35, 15), 0);
    EXPECT_EQ(p->GetPixels()[0], 9);
    ClearMask(p.get());
    EXPECT_EQ(MaskAt(*p, 20, 15), 0);
    ClearMask(nullptr);
    FeatherMask(nullptr);
}
