// Display bitmaps: hundredths precision, memory text, masks, tiles, fits and copies.
#include "image/CQuickBitmap.h"
#include "image/CQuickBitmap24.h"
#include "image/CQuickBitmap8.h"
#include "platform/base/CException.h"
#include "platform/base/ParallelRows.h"
#include "tests/support/AllocationFailure.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Red holds the column and green the row, so a pixel read from a copy tells which source position
// it came from. This works up to 256 in each direction, as channels clamp at 255.
void FillGradient(CQuickBitmap& bmp)
{
    for (int y = 0; y < bmp.Height; ++y)
        for (int x = 0; x < bmp.Width; ++x)
            bmp.SetPixel(x, y, x, y, 100);
}

TEST(CQuickBitmap, HundredthsAreKeptOnlyWithAPlane)
{
    // The whole part is clamped to a byte while the hundredths are kept on their own, so 260.5
    // reads back as 255.5 and not 255. Values below zero lose both parts, and without a plane the
    // hundredths are gone.
    struct Case {
        BOOL plane;
        double written;
        double read;
    } cases[] = {
        {TRUE, 2.75, 2.75},  {FALSE, 2.75, 2.0},    {TRUE, 2.759, 2.75},  // truncated, not rounded
        {TRUE, 260.5, 255.5}, {TRUE, -0.5, 0.0},   {FALSE, 300.0, 255.0},
        // What a formula may give at its limits: black for no number, the ends for infinities.
        {TRUE, std::numeric_limits<double>::quiet_NaN(), 0.0},
        {TRUE, std::numeric_limits<double>::infinity(), 255.0},
        {TRUE, -std::numeric_limits<double>::infinity(), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.written << " plane " << c.plane);
        CQuickBitmap bmp;
        // Set before Create, so that the bitmap has its plane by the time the first pixel is
        // written.
        bmp.EnableFraction(c.plane);
        bmp.Create(2, 2);
        bmp.SetPixel(1, 0, c.written, 0, 0);
        double r, g, b;
        bmp.GetPixel(1, 0, r, g, b);
        EXPECT_NEAR(r, c.read, 1e-9);
        // The float setter must follow the same rules, here on another channel and pixel.
        bmp.SetPixelFloat(0, 1, 0, float(c.written), 0);
        bmp.GetPixel(0, 1, r, g, b);
        EXPECT_NEAR(g, c.read, 1e-9);
    }
}

TEST(CQuickBitmap, PixelsAreStoredBottomUpBgra)
{
    CQuickBitmap bmp;
    bmp.Create(3, 2);
    bmp.SetPixel(2, 0, 10, 20, 30);  // top row, right column
    // Image row 0 of two rows is storage row 1, so the pixel starts at byte (1 * 3 + 2) * 4 = 20.
    const BYTE* p = bmp.Bits + (size_t(1) * 3 + 2) * 4;
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 10);
    EXPECT_EQ(bmp.Header->biHeight, 2);
    EXPECT_EQ(bmp.Header->biBitCount, 32);
}

TEST(CQuickBitmap, SixteenBitRules)
{
    CQuickBitmap bmp;
    bmp.EnableFraction(TRUE);
    bmp.Create(1, 1);
    // A 16-bit level is divided by 255, not 257, so 65535 gives 257 and runs over the byte range.
    const WORD full[3] = {65535, 0, 257};
    bmp.SetRGB16(full, 1, 1);
    double r, g, b;
    bmp.GetPixel(0, 0, r, g, b);
    EXPECT_DOUBLE_EQ(r, 255.0);  // level 257 clamps to byte 255, hundredths 0
    EXPECT_NEAR(b, 1.00, 1e-9);  // 257 / 255 = 1.0078: one and no whole hundredth
    // The way out multiplies by 255 as well: 255.99 * 255 = 65277.45, stored as 65277. The largest
    // pixel value therefore does not come back as 65535.
    bmp.SetPixel(0, 0, 255.99, 0, 0);
    WORD out[3];
    bmp.GetRGB16(out, 1, 1);
    EXPECT_LT(out[0], 65535);
    EXPECT_EQ(out[0], WORD(float(0.99 + 255) * 255.0f));
    // Without a plane a byte b gives b * 255.
    CQuickBitmap plain;
    plain.Create(1, 1);
    plain.SetPixel(0, 0, 200, 0, 0);
    plain.GetRGB16(out, 1, 1);
    EXPECT_EQ(out[0], 200 * 255);
}

TEST(CQuickBitmap, CreateKeepsBuffersOfTheSameSize)
{
    CQuickBitmap bmp;
    bmp.EnableFraction(TRUE);
    bmp.Create(4, 3);
    // Leaves non-zero bytes behind, so that the zero read after the second Create shows that the
    // kept buffer was cleared.
    bmp.Fill(RGB(1, 2, 3), 9);
    BYTE* bits = bmp.Bits;
    bmp.Create(4, 3);
    EXPECT_EQ(bmp.Bits, bits);
    EXPECT_EQ(bmp.Bits[0], 0);
    EXPECT_NE(bmp.Fraction, nullptr);
    bmp.Create(5, 3);
    EXPECT_EQ(bmp.Width, 5);
    EXPECT_TRUE(bmp.IsValid());
}

// A fill of a large bitmap is split into bands of rows that the work's looks come between (a
// busy box answers through it); every pixel takes the colour.
TEST(CQuickBitmap, FillLooksBetweenBandsOfRows)
{
    // With one thread the plain counter below needs no synchronisation. The setting outlives the
    // bitmap, so it is changed back before the first assertion that could leave the test early.
    SetParallelThreadCount(1);
    CQuickBitmap bmp;
    bmp.Create(1000, 601);
    int looks = 0;
    {
        // An interval of 0 means no look is skipped for coming too soon after the last one, which
        // makes the count comparable with the number of bands.
        ScopedRowLooks scope([&] { ++looks; }, std::chrono::milliseconds(0));
        bmp.Fill(RGB(200, 100, 50), 77);
    }
    SetParallelThreadCount(0);
    EXPECT_GE(looks, ParallelBandCount(601, 1000)) << "fewer looks than bands";
    const BYTE want[4] = {50, 100, 200, 77};
    for (size_t i = 0; i < size_t(bmp.Width) * size_t(bmp.Height); ++i)
        ASSERT_EQ(std::memcmp(bmp.Bits + i * 4, want, 4), 0) << "pixel " << i;
}

TEST(CQuickBitmap, MemoryText)
{
    // A pixel takes 4 bytes plus 3 for the hundredths of its colours, so 1024 x 1024 pixels are 4
    // MB or 7 MB. The text without a plane ends in a space, and the comparison includes it.
    struct Case {
        int size;
        BOOL plane;
        const char* text;
    } cases[] = {{0, FALSE, "0.00MB n/a"}, {1024, TRUE, "7.00MB (48 bit)"}, {1024, FALSE, "4.00MB "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CQuickBitmap bmp;
        bmp.EnableFraction(c.plane);
        if (c.size)
            bmp.Create(c.size, c.size);
        EXPECT_STREQ(static_cast<const char*>(bmp.GetMemoryText()), c.text);
    }
}

TEST(CQuickBitmap, RoundMaskOnTinyAndLargeBitmaps)
{
    CQuickBitmap tiny;
    // The circle's centre is at half the size, pixel (1, 1) here, and on so small a bitmap it is
    // the only one left opaque.
    tiny.Create(2, 2);
    tiny.ApplyRoundMask();
    int opaque = 0;
    for (int i = 0; i < 4; ++i)
        opaque += tiny.Bits[i * 4 + 3] == 255;
    EXPECT_EQ(opaque, 1);
    EXPECT_EQ(tiny.Bits[(1 * 2 + 1) * 4 + 3], 255);
    EXPECT_TRUE(tiny.RoundMasked);

    CQuickBitmap big;
    big.Create(400, 400);
    big.Fill(RGB(200, 100, 50), 255);
    // The mask also rewrites the pixels: rows become top-down and bytes R, G, B, A. The fill was
    // stored as 50, 100, 200 and reads 200, 100, 50 afterwards, so Bits must not be treated as an
    // ordinary DIB any more; RoundMasked records the change.
    big.ApplyRoundMask();
    const BYTE* corner = big.Bits;  // top-left after the mask
    EXPECT_EQ(corner[3], 0);
    EXPECT_EQ(corner[0], 16);
    EXPECT_EQ(corner[1], 16);
    EXPECT_EQ(corner[2], 16);
    // The centre is untouched colour in R, G, B, A order.
    const BYTE* centre = big.Bits + (size_t(200) * 400 + 200) * 4;
    EXPECT_EQ(centre[0], 200);
    EXPECT_EQ(centre[1], 100);
    EXPECT_EQ(centre[2], 50);
    EXPECT_EQ(centre[3], 255);
    // The thresholds are 2 R^2: 190 rows above the centre is opaque but in the dark rim.
    const BYTE* rim = big.Bits + (size_t(10) * 400 + 200) * 4;
    EXPECT_EQ(rim[3], 255);
    EXPECT_EQ(rim[0], 16);
    // Only 100 rows from the centre, well within the rim, so the colour survives.
    const BYTE* inside = big.Bits + (size_t(100) * 400 + 200) * 4;
    EXPECT_EQ(inside[3], 255);
    EXPECT_EQ(inside[0], 200);
}

TEST(CQuickBitmap, PasteTilePlacesByRowAndColumn)
{
    CQuickBitmap tile;
    tile.Create(2, 2);
    tile.Fill(RGB(255, 0, 0), 255);
    CQuickBitmap sheet;
    // The empty sheet is created at 500 x 275 and filled with the background. It has 500 / 125 = 4
    // columns, so index 6 is row 1, column 2, and the tile's corner lies at x = 2 * 125, y = 1 *
    // 95.
    sheet.PasteTile(tile, 6, 125, 95, 500, 275, nullptr, 0x101010);
    ASSERT_TRUE(sheet.IsValid());
    EXPECT_EQ(sheet.Width, 500);
    EXPECT_EQ(sheet.Height, 275);
    double r, g, b;
    sheet.GetPixel(250, 95, r, g, b);  // row 1, column 2
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    sheet.GetPixel(0, 0, r, g, b);
    EXPECT_EQ(r, 16);
    // Index 8 wraps to row 0 (8 / 4 = 2, modulo 275 / 95 = 2).
    sheet.PasteTile(tile, 8, 125, 95, 500, 275, nullptr, 0);
    sheet.GetPixel(1, 1, r, g, b);
    EXPECT_EQ(r, 255);
}

TEST(CQuickBitmap, FitRectAndCopyRect)
{
    CQuickBitmap bmp;
    bmp.Create(200, 100);
    // The bitmap is scaled by 0.5 to 100 x 50 and centred, leaving (100 - 50) / 2 = 25 above and
    // below.
    RECT rc{0, 0, 100, 100};
    bmp.GetFitRect(rc);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 25);
    EXPECT_EQ(rc.right, 100);
    EXPECT_EQ(rc.bottom, 75);

    CQuickBitmap src;
    src.EnableFraction(TRUE);
    src.Create(12, 6);
    FillGradient(src);
    // Equals the gradient here except for the quarter in red, so reading 3.25 from the copy shows
    // that hundredths travel with the pixels.
    src.SetPixel(3, 2, 3.25, 2, 100);
    CQuickBitmap part;
    // A request of 4 x 3 is raised to 10 x 10. The added area is still filled from the source
    // where it has pixels, so (9, 5) is real image although it lies outside the rectangle, and
    // rows 6 to 9 are not.
    part.CopyRect(src, 0, 0, 4, 3, 1.0);
    EXPECT_EQ(part.Width, 10);
    EXPECT_EQ(part.Height, 10);
    EXPECT_TRUE(part.FractionEnabled);
    double r, g, b;
    part.GetPixel(9, 5, r, g, b);
    EXPECT_EQ(r, 9);
    EXPECT_EQ(g, 5);
    part.GetPixel(3, 2, r, g, b);
    EXPECT_NEAR(r, 3.25, 1e-9);
    // Past the source's bottom: black with alpha 0.
    const BYTE* beyond = part.Bits + part.Width * 4 * 0;  // storage row 0 = top-down row 9
    EXPECT_EQ(beyond[0] | beyond[1] | beyond[2] | beyond[3], 0);
    // Columns past the right edge stay black.
    CQuickBitmap edge;
    // Source columns 8 to 11 exist, so column 3 of the copy is the last real one. Blue is 100
    // throughout the source, which makes a 0 in column 4 certain to be padding.
    edge.CopyRect(src, 8, 0, 12, 6, 1.0);
    edge.GetPixel(3, 0, r, g, b);
    EXPECT_EQ(r, 11);
    edge.GetPixel(4, 0, r, g, b);
    EXPECT_EQ(b, 0);
}

TEST(CQuickBitmap, RgbRoundTripAndExportOrder)
{
    const BYTE rgb[2 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    CQuickBitmap bmp;
    bmp.FromRGB(rgb, 2, 2);
    BYTE back[12];
    bmp.ToRGB(back, 2, 2);
    EXPECT_EQ(std::vector<BYTE>(back, back + 12), std::vector<BYTE>(rgb, rgb + 12));
    EXPECT_EQ(bmp.Bits[3], 255);
    WORD out[12];
    EXPECT_EQ(bmp.ExportRGB16(out, 2, 2), 1);
    EXPECT_EQ(out[0], 1 * 255);
    EXPECT_EQ(out[11], 12 * 255);
    // 3 x 2 pixels would need 18 values while out has 12, so a size that differs must be refused
    // before anything is written.
    EXPECT_EQ(bmp.ExportRGB16(out, 3, 2), 0);
}

TEST(CQuickBitmap, ResizeResamplesThePlaneToo)
{
    CQuickBitmap bmp;
    bmp.EnableFraction(TRUE);
    bmp.Create(4, 4);
    // One colour everywhere means that resampling must return it unchanged, so any deviation in
    // the hundredths points to the plane being lost or mixed up.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            bmp.SetPixel(x, y, 10.5, 20.25, 30);
    bmp.Resize(8, 6);
    EXPECT_EQ(bmp.Width, 8);
    EXPECT_EQ(bmp.Header->biWidth, 8);
    double r, g, b;
    bmp.GetPixel(5, 3, r, g, b);
    EXPECT_NEAR(r, 10.5, 1e-9);
    EXPECT_NEAR(g, 20.25, 1e-9);
}

TEST(CQuickBitmap, FromRgbFitKeepsAspect)
{
    std::vector<BYTE> rgb(400 * 300 * 3, 90);
    CQuickBitmap bmp;
    bmp.FromRGBFit(rgb.data(), 400, 300, 120, 90);
    EXPECT_EQ(bmp.Width, 120);
    EXPECT_EQ(bmp.Height, 90);
    // Height limits the scale this time: 90 / 400 = 0.225, and 300 * 0.225 = 67.5 is cut to 67.
    // The same buffer serves both shapes, as the pixel count is equal.
    bmp.FromRGBFit(rgb.data(), 300, 400, 120, 90);
    EXPECT_EQ(bmp.Width, 67);
    EXPECT_EQ(bmp.Height, 90);
    bmp.FromRGBToWidth(rgb.data(), 400, 300, 100);
    EXPECT_EQ(bmp.Height, 75);
    double r, g, b;
    bmp.GetPixel(50, 40, r, g, b);
    EXPECT_EQ(r, 90);
}

TEST(CQuickBitmap24And8, CreateCopyRectAndGrey)
{
    // 240 bytes, so each holds a different value and a copied byte identifies its source position.
    std::vector<BYTE> src(20 * 4 * 3);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = BYTE(i);
    CQuickBitmap24 b24;
    // The 4 x 2 request is again raised to 10 x 10. Source rows 1 to 3 fill rows 0 to 2, and what
    // follows is black. Unlike the 32-bit bitmap, row 0 is stored first.
    b24.CopyRect(src.data(), 20, 4, 2, 1, 6, 3, 1.0);
    EXPECT_EQ(b24.GetWidth(), 10);
    EXPECT_EQ(b24.GetHeight(), 10);
    EXPECT_EQ(b24.GetData()[0], src[(1 * 20 + 2) * 3]);
    EXPECT_EQ(b24.GetData()[(4 * 10) * 3], 0);  // row 4 lies past the source
    BYTE* data = b24.GetData();
    b24.Create(10, 10);
    EXPECT_EQ(b24.GetData(), data);
    b24.Resize(5, 5);
    EXPECT_EQ(b24.GetWidth(), 5);

    // Grey is the plain mean, truncated: (3 + 6 + 9) / 3 = 6 and (255 + 255 + 254) / 3 = 254. The
    // second image row comes first in storage, and rows of two bytes follow each other without
    // padding.
    const BYTE rgb[2 * 1 * 3 * 2] = {3, 6, 9, 0, 0, 0, 30, 60, 90, 255, 255, 254};
    CQuickBitmap8 grey;
    grey.FromRGBGray(rgb, 2, 2);
    ASSERT_TRUE(grey.IsValid());
    EXPECT_EQ(grey.GetData()[0], 60);   // rows turned over
    EXPECT_EQ(grey.GetData()[1], 254);
    EXPECT_EQ(grey.GetData()[2], 6);
    // An empty size leaves the bitmap invalid, and copying it must give an invalid copy as well.
    grey.Create(0, 5);
    EXPECT_FALSE(grey.IsValid());
    CQuickBitmap8 copy;
    copy.Copy(grey);
    EXPECT_FALSE(copy.IsValid());
}

// Out of memory in the conversions raises the framework's memory exception and nothing else.
TEST(CQuickBitmap, ConversionsWithoutMemoryRaiseTheFrameworkException)
{
    std::vector<BYTE> rgb(60 * 40 * 3, 90);
    const struct {
        const char* name;
        void (*run)(CQuickBitmap&, const std::vector<BYTE>&);
    } ops[] = {
        {"FromRGBFit", [](CQuickBitmap& b, const std::vector<BYTE>& p) {
             b.FromRGBFit(p.data(), 60, 40, 25, 25);
         }},
        {"FromRGBToWidth", [](CQuickBitmap& b, const std::vector<BYTE>& p) {
             b.FromRGBToWidth(p.data(), 60, 40, 30);
         }},
    };
    for (const auto& op : ops) {
        SCOPED_TRACE(op.name);
        bool memoryException = false;
        // Shared by all the runs, so each conversion also has to cope with the state a failed one
        // left behind.
        CQuickBitmap bitmap;
        const long failures = ForEachAllocationFailure(
            [&] {
                // Reset on every run, or a failure caught earlier would be counted against a run
                // that succeeded.
                memoryException = false;
                try {
                    op.run(bitmap, rgb);
                } catch (CMemoryException* e) {
                    // The exception is thrown as a pointer, so the handler that ends it must
                    // release it through Delete.
                    e->Delete();
                    memoryException = true;
                }
            },
            [&](long index, bool failed, bool threw) {
                SCOPED_TRACE(testing::Message() << "allocation " << index);
                // Anything other than the memory exception escapes the handler above and is
                // reported here as threw.
                EXPECT_FALSE(threw);
                if (!failed) {
                    EXPECT_FALSE(memoryException);
                }
            });
        // Without at least one failed allocation the loop would have passed without testing
        // anything.
        EXPECT_GT(failures, 0);
    }
}

}  // namespace
