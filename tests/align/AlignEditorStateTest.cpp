// The editor state: pair list and reference, selection and storing, preview crops with their
// median and contrast stretch, and the three compositions with the ghost tint.
#include "align/AlignEditorState.h"

#include "tests/align/AlignTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

using namespace aligntest;

namespace {

// A record whose pixel (x, y) is (x, y, x + y) modulo 256.
Record Ramp(int w, int h, float ev = 0.0f, const char* name = "C:\\a.jpg")
{
    Record r(w, h, ev, name);
    BYTE* p = r.Make8();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* q = p + (size_t(y) * w + x) * 3;
            q[0] = BYTE(x), q[1] = BYTE(y), q[2] = BYTE(x + y);
        }
    return r;
}

void FillCrop(std::vector<BYTE>& crop, BYTE r, BYTE g, BYTE b)
{
    for (size_t i = 0; i + 2 < crop.size(); i += 3)
        crop[i] = r, crop[i + 1] = g, crop[i + 2] = b;
}

}  // namespace

TEST(AlignEditorStateTest, PairsListEveryRecordAgainstTheReference)
{
    Record a(4, 4, -2, "C:\\shots\\a.jpg"), b(4, 4, 0, "C:\\shots\\b.jpg"),
        c(4, 4, 2, "C:\\shots\\c.jpg");
    CPtrArray list;
    ListOf({&a, &b, &c}, list);
    AlignEditorState s;
    s.SourceImages = &list;
    s.SelectedPair = 3;
    s.BuildPairs();
    EXPECT_EQ(s.Reference, b.rec.get());
    EXPECT_EQ(b->IsReference, 1);
    EXPECT_EQ(a->IsReference, 0);
    ASSERT_EQ(s.PairNames.size(), 2u);
    EXPECT_STREQ(s.PairNames[0], "b + a");
    EXPECT_STREQ(s.PairNames[1], "b + c");
    EXPECT_EQ(s.PairImages[0], a.rec.get());
    EXPECT_EQ(s.PairImages[1], c.rec.get());
    EXPECT_EQ(s.SelectedPair, 0);

    const struct {
        const char* path;
        const char* title;
    } names[] = {{"C:\\x\\x.y.jpg", "x.y"}, {"plain.tif", "plain"}, {"C:\\dir.d\\noext", "noext"}};
    for (const auto& n : names)
        EXPECT_STREQ(PairTitle(n.path), n.title);
}

TEST(AlignEditorStateTest, SelectionStoresThePreviousAlignment)
{
    Record ref = Ramp(30, 20), a = Ramp(30, 20, 1), b = Ramp(30, 20, 2);
    b->OffsetX = 4, b->OffsetY = -3, b->RotationAngle = 1.5f, b->RotationCentreX = 7;
    CPtrArray list;
    AlignEditorState s;
    OpenEditor(s, list, {&ref, &a, &b}, 10, 8);
    ASSERT_TRUE(s.SelectImage());
    EXPECT_EQ(s.Current, a.rec.get());
    s.OffsetX = 9;
    s.RotationAngle = -0.25;
    s.SelectedPair = 1;
    ASSERT_TRUE(s.SelectImage());
    EXPECT_EQ(a->OffsetX, 9);
    EXPECT_FLOAT_EQ(a->RotationAngle, -0.25f);
    EXPECT_EQ(s.OffsetX, 4);
    EXPECT_EQ(s.OffsetY, -3);
    EXPECT_DOUBLE_EQ(s.RotationAngle, 1.5);
    EXPECT_EQ(s.RotationCentreX, 7);
    // The current crop is cut around the image centre.
    EXPECT_EQ(s.CurrentCrop[0], 15 - 5);
    EXPECT_EQ(s.CurrentCrop[1], 10 - 4);
    s.SelectedPair = 5;
    EXPECT_FALSE(s.SelectImage());
    s.SelectedPair = -1;
    EXPECT_FALSE(s.SelectImage());
}

TEST(AlignEditorStateTest, FullCropRepeatsEdgesFastCropLeavesBlack)
{
    Record img = Ramp(20, 10);
    AlignEditorState s;
    s.AllocateCrops(8, 4);
    s.CropX = -12;  // origin x = -12 + 20 / 2 - 8 / 2 = -6, left of the image
    s.CropImages(img.rec.get(), nullptr, false);
    // Columns 0..6 repeat source column 0.
    for (int c = 0; c <= 6; ++c)
        EXPECT_EQ(s.ReferenceCrop[size_t(c) * 3 + 1], 3) << c;  // row 0 of the crop is image row 3
    EXPECT_EQ(s.ReferenceCrop[7 * 3], 1);
    s.CropImages(img.rec.get(), nullptr, true);
    for (int c = 0; c <= 5; ++c)
        EXPECT_EQ(s.ReferenceCrop[size_t(c) * 3 + 1], 0) << c;
    EXPECT_EQ(s.ReferenceCrop[6 * 3 + 1], 3);

    // The 16-bit fast crop still repeats edges.
    Record raw(20, 10);
    WORD* p = raw.Make16();
    for (size_t i = 0; i < raw.Samples(); ++i)
        p[i] = 0x4000;
    s.CropImages(raw.rec.get(), nullptr, true);
    EXPECT_EQ(s.ReferenceCrop[0], 0x40);
}

// The stretch's choice of low and high: levels at or under 5% of the peak are ignored, the peak
// taken among the levels that are not clipped (6 ... 249). Each case lists its histogram as
// (level, count) pairs and the levels that must map to 0 and 255.
TEST(AlignEditorStateTest, StretchIgnoresRareLevelsAndClippedPeaks)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> levels;
        int low, high;
    } cases[] = {
        {"a peak of 1000 ignores levels of 50 or fewer",
         {{100, 1000}, {40, 50}, {60, 51}, {220, 50}, {180, 300}}, 60, 180},
        {"a flat grey: range 10", {{90, 500}}, 90, 90},
        {"a flat clipped white", {{255, 500}}, 255, 255},
        {"a flat black", {{0, 500}}, 0, 0},
        {"the commonest level just inside the clip keeps its cut",
         {{249, 10000}, {254, 9000}, {100, 501}, {60, 500}}, 100, 254},
        {"the commonest level 6 keeps its cut", {{6, 10000}, {2, 9000}, {80, 501}, {200, 500}},
         2, 80},
        {"a clipped white peak leaves the texture under it",
         {{253, 20000}, {254, 30000}, {255, 25000}, {30, 300}, {120, 300}, {200, 300}}, 30, 255},
        {"the commonest level 250 is clipped", {{250, 10000}, {249, 600}, {100, 501}, {60, 500}},
         60, 250},
        {"a clipped black peak leaves the texture over it",
         {{0, 30000}, {1, 20000}, {5, 9000}, {40, 300}, {220, 300}}, 0, 220},
        {"nothing but clipped levels", {{0, 9000}, {255, 100}}, 0, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int hist[256] = {};
        int minGrey = 255, maxGrey = 0;
        for (const auto& [level, count] : c.levels) {
            hist[level] = count;
            minGrey = std::min(minGrey, level);
            maxGrey = std::max(maxGrey, level);
        }
        BYTE table[256];
        BrightnessStretchTable(hist, minGrey, maxGrey, table);
        const int range = std::max(c.high - c.low, 10);
        for (int v = 0; v < 256; ++v) {
            SCOPED_TRACE(v);
            ASSERT_EQ(table[v], BYTE(std::clamp(float(v - c.low) * (255.0f / float(range)), 0.0f,
                                                255.0f)));
        }
    }
    // The worked values: 120 lies 60 over low in a range of 120; a flat grey's midpoint.
    int hist[256] = {};
    hist[100] = 1000, hist[60] = 51, hist[180] = 300;
    BYTE table[256];
    BrightnessStretchTable(hist, 60, 180, table);
    EXPECT_EQ(table[120], 127);
    int flat[256] = {};
    flat[90] = 500;
    BrightnessStretchTable(flat, 90, 90, table);
    EXPECT_EQ(table[95], 127);
    EXPECT_EQ(table[100], 255);
}

TEST(AlignEditorStateTest, MediansOfEvenAndOddCounts)
{
    int h[256] = {};
    for (int v : {10, 20, 30, 40})
        ++h[v];
    EXPECT_EQ(HistogramMedian(h, 4), 25);
    ++h[50];
    EXPECT_EQ(HistogramMedian(h, 5), 30);

    // The crop median in XOR mode, with no stretch applied.
    Record img(2, 2);
    BYTE* p = img.Make8();
    const BYTE grey[] = {10, 20, 30, 40};
    for (int i = 0; i < 4; ++i)
        p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = grey[i];
    AlignEditorState s;
    s.XorMode = 1;
    s.AutoBrightness = 1;
    s.AllocateCrops(2, 2);
    s.CropImages(img.rec.get(), img.rec.get(), false);
    EXPECT_EQ(s.ReferenceMedian, 25);  // a grey's luminance is the grey itself
    EXPECT_EQ(s.CurrentMedian, 25);
    EXPECT_EQ(s.ReferenceCrop[0], 10);
}

TEST(AlignEditorStateTest, CompositionModesAndGhostTint)
{
    Record ref = Ramp(16, 12), cur = Ramp(16, 12, 1);
    AlignEditorState s;
    s.Reference = ref.rec.get();
    s.Current = cur.rec.get();
    s.AllocateCrops(16, 12);
    std::vector<BYTE> display(16 * 12 * 3);

    FillCrop(s.ReferenceCrop, 255, 0, 0);
    FillCrop(s.CurrentCrop, 0, 0, 0);
    AlignPreviewInfo info = s.RenderPreview(display.data(), 16, 12);
    EXPECT_EQ(display[0], 127);
    EXPECT_EQ(info.meanDifference, 0.0f);

    // Identical crops: XOR is all black, difference black with mean 0.
    s.CropImages(ref.rec.get(), cur.rec.get(), false);
    s.XorMode = 1;
    s.RenderPreview(display.data(), 16, 12);
    EXPECT_TRUE(std::all_of(display.begin(), display.end(), [](BYTE v) { return v == 0; }));
    s.XorMode = 0;
    s.DifferenceMode = 1;
    info = s.RenderPreview(display.data(), 16, 12);
    EXPECT_TRUE(std::all_of(display.begin(), display.end(), [](BYTE v) { return v == 0; }));
    EXPECT_EQ(info.meanDifference, 0.0f);
    // Three pixels of offset: red and blue differ by 3 (a third of 6 is 2) from column 3 on;
    // columns 0-2 compare with the repeated column 0 (thirds 0, 0, 1).
    s.OffsetX = 3;
    info = s.RenderPreview(display.data(), 16, 12);
    EXPECT_FLOAT_EQ(info.meanDifference, (13 * 2 + 1) * 12 / float(16 * 12));
    s.OffsetX = 0;
    s.DifferenceMode = 0;

    // Tint: a mask of 10 leaves the pixel, 255 turns black into red 126.
    FillCrop(s.ReferenceCrop, 0, 0, 0);
    FillCrop(s.CurrentCrop, 0, 0, 0);
    std::vector<BYTE> mask(16 * 12, 0);
    mask[0] = 10;
    mask[1] = 255;
    cur->GhostMask = mask.data();
    cur->AlignedWidth = 16;
    cur->AlignedHeight = 12;
    s.RenderPreview(display.data(), 16, 12);
    cur->GhostMask = nullptr;
    EXPECT_EQ(display[0], 0);
    EXPECT_EQ(display[3], 126);
    EXPECT_EQ(display[4], 0);
    info = s.RenderPreview(display.data(), 16, 12);
    EXPECT_EQ(info.referenceWidth, 16);
}
