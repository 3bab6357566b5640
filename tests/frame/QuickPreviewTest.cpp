// The right Files page's simulator: levels table, working records, quick tone map, histogram
// channels and the resize text.
#include "tests/frame/FilesPaneFixture.h"

#include "image/SourceImage.h"
#include "frame/FilesPaneModel.h"
#include "frame/QuickPreview.h"
#include "hdr/CHDRIFIle.h"
#include "platform/base/CPtrArray.h"
#include "tests/support/TempPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using QuickPreviewDoc = FilesPaneFixture;

TEST(QuickPreview, LevelsStretchTenToTwoFortyOverTheWholeRange)
{
    BYTE table[256];
    BuildQuickLevels(table);
    // The expected bytes follow (in - 10) * 255 / 230, rounded and held to 0..255: 11 gives 1.1
    // and so 1, 125 gives 127.5 and so 128, 239 gives 253.9 and so 254.
    const std::pair<int, int> cases[] = {{0, 0}, {10, 0}, {11, 1}, {125, 128}, {239, 254},
                                         {240, 255}, {255, 255}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(out, table[in]) << in;
}

TEST_F(QuickPreviewDoc, ReferenceIsTheSmallestExposureFirstOnTies)
{
    struct Case {
        std::vector<double> ev;
        int reference;
    };
    // In the last case entries 1 and 2 tie at 0.0, and the earlier one has to win.
    const Case cases[] = {{{-1.0, 1.0}, 0}, {{2.0, -0.5, 0.5}, 1}, {{1.0, 0.0, 0.0}, 1}};
    BYTE levels[256];
    BuildQuickLevels(levels);
    for (const Case& c : cases) {
        // The fixture's document lasts for the whole test, so the inputs of the previous case must
        // go first.
        doc->ClearInputFiles();
        for (double ev : c.ev) {
            CISImageEx thumb;
            // The levels turn these bytes into 128, 0 and 255. All three differ, so swapped
            // channels would show.
            FillThumb(thumb, 8, 6, RGB(125, 10, 240));
            doc->AddInputFile(&thumb, "C:\\a.jpg", ev, "");
        }
        CPtrArray records;
        ASSERT_EQ(QuickPreviewResult::Made, MakeQuickRecords(*doc, levels, records));
        ASSERT_EQ((INT_PTR)c.ev.size(), records.GetSize());
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            const auto* rec = static_cast<const SourceImage*>(records.GetAt(i));
            EXPECT_EQ(i == c.reference ? 1 : 0, rec->IsReference) << i;
            // The factor is two to the power of the exposure: -1.0 gives 0.5 and 2.0 gives 4.
            EXPECT_FLOAT_EQ(std::pow(2.0f, (float)c.ev[(size_t)i]), rec->ExposureFactor);
            // Levels applied byte by byte, red first.
            EXPECT_EQ(128, rec->AlignedRgb8[0]);
            EXPECT_EQ(0, rec->AlignedRgb8[1]);
            EXPECT_EQ(255, rec->AlignedRgb8[2]);
        }
        // The array holds bare pointers and does not free them, so the records must be released
        // before it goes out of scope.
        DeleteSourceRecords(records);
    }
}

TEST_F(QuickPreviewDoc, OddSizedThumbnailsAreLeftOutAndHdrInputsStopIt)
{
    BYTE levels[256];
    BuildQuickLevels(levels);
    CISImageEx small, big;
    FillThumb(small, 4, 3, RGB(1, 1, 1));
    FillThumb(big, 8, 6, RGB(1, 1, 1));
    // The 4 by 3 picture comes first and is still the one left out, so the first input does not
    // decide the size here.
    doc->AddInputFile(&small, "C:\\a.jpg", 0.0, "");
    doc->AddInputFile(&big, "C:\\b.jpg", 1.0, "");
    doc->AddInputFile(nullptr, "C:\\c.jpg", 2.0, "");  // no pixels: not the size source
    CPtrArray records;
    ASSERT_EQ(QuickPreviewResult::Made, MakeQuickRecords(*doc, levels, records));
    ASSERT_EQ(1, records.GetSize());
    EXPECT_STREQ("C:\\b.jpg", static_cast<SourceImage*>(records.GetAt(0))->FileName);
    DeleteSourceRecords(records);

    // The thumbnail is the same usable 8 by 6 picture as before, so it is the file name, with its
    // ending in capitals, that stops the run.
    doc->AddInputFile(&big, "C:\\d.HDR", 0.0, "");
    EXPECT_EQ(QuickPreviewResult::Kept, MakeQuickRecords(*doc, levels, records));
    EXPECT_EQ(0, records.GetSize());
    CISImageEx kept;
    // A picture with content is needed to tell the two results apart: Kept leaves it alone, while
    // NoInputs empties it.
    FillThumb(kept, 2, 2, RGB(5, 5, 5));
    EXPECT_EQ(QuickPreviewResult::Kept, BuildQuickPreview(*doc, levels, kept));
    EXPECT_FALSE(kept.IsEmpty());  // the last picture stays

    doc->ClearInputFiles();
    EXPECT_EQ(QuickPreviewResult::NoInputs, BuildQuickPreview(*doc, levels, kept));
    EXPECT_TRUE(kept.IsEmpty());
}

TEST_F(QuickPreviewDoc, SimulatorKeepsRedRed)
{
    BYTE levels[256];
    BuildQuickLevels(levels);
    for (double ev : {-1.0, 0.0, 1.0}) {
        CISImageEx thumb;
        FillThumb(thumb, 16, 12, RGB(0, 0, 0));
        // Left half red of rising brightness, right half grey.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                BYTE* p = thumb.GetPixels() + y * thumb.GetRowBytes() + x * 3;
                // Brightness doubles with each exposure step: column 0 gets 60, 120 and 240. In
                // the brightest picture the cap takes effect from column 4, where 240 + 16 would
                // no longer fit a byte.
                const BYTE v = (BYTE)std::min(255.0, 60 * std::pow(2.0, ev + 1) + 4 * x);
                p[0] = v;
                p[1] = x < 8 ? v / 8 : v;
                p[2] = x < 8 ? v / 8 : v;
            }
        doc->AddInputFile(&thumb, "C:\\a.jpg", ev, "");
    }
    CISImageEx picture;
    ASSERT_EQ(QuickPreviewResult::Made, BuildQuickPreview(*doc, levels, picture));
    ASSERT_EQ(16u, picture.Width);
    ASSERT_EQ(12u, picture.Height);
    // Column 3 of row 6, inside the red half.
    const BYTE* left = picture.GetPixels() + 6 * picture.GetRowBytes() + 3 * 3;
    EXPECT_GT(left[0], left[2]) << int(left[0]) << " " << int(left[1]) << " " << int(left[2]);
    EXPECT_GT(left[0], left[1]);

    std::vector<BYTE> rgb(16 * 12 * 3);
    // The histogram takes no row stride, so the rows are packed to 16 * 3 = 48 bytes each, without
    // the picture's padding.
    for (int y = 0; y < 12; ++y)
        std::memcpy(rgb.data() + y * 48, picture.GetPixels() + y * picture.GetRowBytes(), 48);
    DWORD red[256], green[256], blue[256], top[256];
    CountPreviewHistogram(rgb.data(), 16, 12, red, green, blue, top);
    DWORD total = 0;
    for (int i = 0; i < 256; ++i)
        total += red[i];
    // One count per pixel: 16 * 12 = 192.
    EXPECT_EQ(192u, total);
    EXPECT_GE(red[left[0]], 1u);  // the red byte counted as red
}

TEST(QuickPreview, HistogramCountsEachChannelAsItself)
{
    const BYTE rgb[] = {250, 10, 0, 250, 20, 0};  // two reddish pixels, red first
    DWORD red[256], green[256], blue[256], top[256];
    CountPreviewHistogram(rgb, 2, 1, red, green, blue, top);
    EXPECT_EQ(2u, red[250]);
    // If red and blue were swapped, this count and the next would trade places.
    EXPECT_EQ(0u, red[0]);
    EXPECT_EQ(2u, blue[0]);
    EXPECT_EQ(1u, green[10]);
    EXPECT_EQ(1u, green[20]);
    EXPECT_EQ(2u, top[250]);
}

TEST(QuickPreview, ToneMapOfAGreyHdrIsGrey)
{
    CHDRIFIle hdr;
    ASSERT_TRUE(hdr.Create(4, 2));
    for (int i = 0; i < 8; ++i) {
        BYTE* p = hdr.GetData() + i * 4;
        // The three colour bytes are equal in each cell and rise from 64 to 176 while the fourth
        // stays the same, so the cells differ in brightness alone.
        p[0] = p[1] = p[2] = (BYTE)(64 + 16 * i);
        p[3] = 128;
    }
    // The buffer starts as all sevens. Left unwritten it would pass the grey checks, but not the
    // final comparison of the last cell with the first.
    std::vector<BYTE> rgb(4 * 2 * 3, 7);
    QuickToneMap(rgb.data(), hdr, -1.0f, 1.0f, 0.1f, 4.5f, 0.6f, 0.0f, 1.0f);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(rgb[i * 3], rgb[i * 3 + 1], 1) << i;
        EXPECT_NEAR(rgb[i * 3], rgb[i * 3 + 2], 1) << i;
    }
    EXPECT_GT(rgb[7 * 3], rgb[0]);  // brighter cells stay brighter
}

TEST(QuickPreview, ResizeText)
{
    EXPECT_STREQ("100%", ResizeText(1.0, 0, 0));
    EXPECT_STREQ("50% (2000 x 1500)", ResizeText(0.5, 4000, 3000));
    // The height of 112.5 is cut to 112, not rounded up.
    EXPECT_STREQ("75% (150 x 112)", ResizeText(0.75, 200, 150));
}

TEST_F(QuickPreviewDoc, WorkingSizeOfTheFirstJpegIsItsFullSize)
{
    const std::string path = testsupport::ProcessTempPath("quick-preview-big.jpg").string();
    {
        // The inner block frees the large picture, 36 million bytes of pixels, before the file is
        // read back.
        CISImageEx big;
        FillThumb(big, 4000, 3000, RGB(200, 100, 50));
        ASSERT_EQ(kImageOk, big.SaveFile(path.c_str(), kFileTypeJpeg));
    }
    CString hdrPath;
    AddImageFile(*doc, path.c_str(), hdrPath);
    EXPECT_STREQ("50% (2000 x 1500)", ResizeText(0.5, doc->WorkWidth, doc->WorkHeight));
    // Cleared so that the size checked next must come from MeasureWorkSize and not from adding the
    // file.
    doc->WorkWidth = 0;
    MeasureWorkSize(*doc);
    EXPECT_EQ(4000, doc->WorkWidth);
    EXPECT_EQ(3000, doc->WorkHeight);
    std::remove(path.c_str());

    doc->ClearInputFiles();
    doc->AddInputFile(nullptr, "C:\\shot.CR2", 0.0, "");
    doc->WorkWidth = 0;
    MeasureWorkSize(*doc);  // a RAW first input leaves the size unknown
    EXPECT_EQ(0, doc->WorkWidth);
}

}  // namespace
