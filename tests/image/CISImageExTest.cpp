// Image object: allocation, ownership, copies, palettes and depth conversions.
#include "image/CISImageEx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Exercises the image object on small pictures whose bytes can be worked out by hand: creation and
// row sizes, copying against taking over, palettes, and conversions between 1, 8, 24 and 32 bits.
// FillRgb and MakeOneBit build the sources, and results are compared as raw bytes or against a
// palette entry. Pixels are stored as R, G, B while palette entries are RGBQUADs in blue, green,
// red order, so expected values have to be read with that swap in mind.
void FillRgb(CISImageEx& img, UINT w, UINT h, UINT bits)
{
    ASSERT_EQ(img.Create(w, h, bits), kImageOk);
    BYTE* p = img.GetPixels();
    // Works on bytes, not pixels, so it serves any depth. Because 37 is odd, the values run
    // through all 256 bytes before repeating: byte 0 is 11, byte 1 is 48, and byte 7 is 270 cut
    // down to 14.
    for (size_t i = 0; i < size_t(img.GetRowBytes()) * h; ++i)
        p[i] = BYTE(i * 37 + 11);
}

// A 1-bit image with palette black, white and the given rows (MSB first).
void MakeOneBit(CISImageEx& img, UINT w, UINT h, const std::vector<BYTE>& bits)
{
    ASSERT_EQ(img.Create(w, h, 1), kImageOk);
    img.Palette[0] = RGBQUAD{0, 0, 0, 0};
    img.Palette[1] = RGBQUAD{255, 255, 255, 0};
    // Copies as many bytes as the caller gives, so the vector must match row bytes times height: 9
    // pixels in one row need 2 bytes.
    std::memcpy(img.GetPixels(), bits.data(), bits.size());
}

TEST(CISImageEx, DefaultsOfANewImage)
{
    CISImageEx img;
    EXPECT_TRUE(img.IsEmpty());
    EXPECT_EQ(img.FileType, 27);
    EXPECT_EQ(img.ResolutionUnit, 1);
    // An image without pixels counts as library-owned; Create turns the flag to 0, as the next
    // test shows.
    EXPECT_EQ(img.OwnedByLibrary, 1);
    EXPECT_EQ(img.LoadAs24Bit, 1);
    EXPECT_EQ(img.LoadAs32Bit, 0);
    EXPECT_EQ(img.WbmpThreshold, 128);
    EXPECT_EQ(img.JpegQuality, 92);
    EXPECT_EQ(img.WriteResolution.x, 300.0);
    EXPECT_EQ(img.WriteResolution.unit, 1);
    EXPECT_EQ(img.TiffCompression, 1);
}

TEST(CISImageEx, RowBytesAndColourCountsByDepth)
{
    struct Case {
        UINT width, bits, rowBytes, colours;
    } cases[] = {
        {5, 24, 15, 0}, {9, 1, 2, 2}, {8, 1, 1, 2}, {7, 8, 7, 256}, {3, 32, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px at " << c.bits << " bits");
        CISImageEx img;
        ASSERT_EQ(img.Create(c.width, 2, c.bits), kImageOk);
        EXPECT_EQ(img.GetRowBytes(), c.rowBytes);
        EXPECT_EQ(img.ColorCount, c.colours);
        EXPECT_EQ(img.OwnedByLibrary, 0);
    }
}

TEST(CISImageEx, CreateFailsWithOneWhenTheSizeOverflows)
{
    CISImageEx img;
    FillRgb(img, 2, 2, 24);
    // The byte count, about 2^66, does not fit in 64 bits. The call has to notice this instead of
    // allocating a wrapped, smaller size, and the pixels held before are gone afterwards.
    EXPECT_EQ(img.Create(0xFFFFFFFFu, 0xFFFFFFFFu, 32), kImageOutOfMemory);
    EXPECT_TRUE(img.IsEmpty());
    EXPECT_EQ(img.Width, 0u);
    // Three bytes per pixel make this about 1.5 * 2^64, so it overflows as well.
    EXPECT_EQ(img.Create(0x80000000u, 0xFFFFFFFFu, 24), kImageOutOfMemory);
}

TEST(CISImageEx, CopyFromAnEmptySourceEmptiesThisImage)
{
    struct Case {
        UINT width, height;
    } cases[] = {{0, 4}, {4, 0}};
    for (const Case& c : cases) {
        CISImageEx src, dst;
        FillRgb(dst, 3, 3, 24);
        // The status is ignored on purpose: a zero width or height is only a way to get a source
        // without pixels.
        src.Create(c.width, c.height, 24);
        EXPECT_EQ(dst.Copy(src), kImageEmptySource);
        // The 3 x 3 picture held before must not survive the failed copy.
        EXPECT_TRUE(dst.IsEmpty());
    }
    CISImageEx never, dst;
    EXPECT_EQ(dst.Copy(never), kImageEmptySource);
}

TEST(CISImageEx, CopyDuplicatesPixelsPaletteAndAttributes)
{
    CISImageEx src, dst;
    FillRgb(src, 5, 3, 8);
    src.Palette[7] = RGBQUAD{1, 2, 3, 0};
    src.FileName = "a.png";
    src.FileType = 6;
    src.ResolutionX = 72.5;
    ASSERT_EQ(dst.Copy(src), kImageOk);
    // Different addresses with equal bytes prove a deep copy. The 15 bytes compared are 3 rows of
    // 5.
    EXPECT_NE(dst.GetPixels(), src.GetPixels());
    EXPECT_EQ(std::memcmp(dst.GetPixels(), src.GetPixels(), 15), 0);
    // Red is the third member of RGBQUAD, hence 3 from the entry {1, 2, 3, 0}.
    EXPECT_EQ(dst.Palette[7].rgbRed, 3);
    EXPECT_EQ(dst.FileName, "a.png");
    EXPECT_EQ(dst.FileType, 6);
    EXPECT_EQ(dst.ResolutionX, 72.5);
}

TEST(CISImageEx, TakeOverMovesOwnership)
{
    // A library block: this image becomes library-owned, the source releases nothing.
    {
        // Room for 2 x 2 pixels of 3 bytes. Once attached, the block belongs to the image, so the
        // test does not free it.
        auto* block = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, 12));
        CISImageEx src, dst;
        src.AttachLibraryPixels(block, 2, 2, 24);
        src.FileType = 0;
        src.FileName = "x.jpg";
        ASSERT_EQ(dst.TakeOver(src), kImageOk);
        EXPECT_EQ(dst.GetPixels(), block);
        EXPECT_EQ(dst.OwnedByLibrary, 1);
        EXPECT_EQ(dst.FileType, 0);
        EXPECT_EQ(dst.FileName, "");  // names are not taken over
        EXPECT_TRUE(src.IsEmpty());
        EXPECT_EQ(src.LibraryPixels, nullptr);
    }  // both destructors run: ASan reports a double or mismatched free
    {
        CISImageEx src, dst;
        FillRgb(src, 3, 2, 24);
        BYTE* own = src.GetPixels();
        ASSERT_EQ(dst.TakeOver(src), kImageOk);
        // The same address shows that the buffer was handed over, not copied. The source must let
        // go of it, or both destructors would free it.
        EXPECT_EQ(dst.OwnPixels, own);
        EXPECT_EQ(dst.OwnedByLibrary, 0);
        EXPECT_EQ(src.OwnPixels, nullptr);
    }
    CISImageEx empty, dst;
    FillRgb(dst, 2, 2, 24);
    // Unlike Copy, which answers kImageEmptySource, taking over from an empty image answers
    // kImageEmpty. Both leave the destination empty.
    EXPECT_EQ(dst.TakeOver(empty), kImageEmpty);
    EXPECT_TRUE(dst.IsEmpty());
}

TEST(CISImageEx, ConvertTo24Bit)
{
    CISImageEx rgb;
    FillRgb(rgb, 3, 2, 24);
    BYTE* before = rgb.GetPixels();
    EXPECT_EQ(rgb.ConvertTo24Bit(), kImageOk);
    EXPECT_EQ(rgb.GetPixels(), before);  // no copy

    CISImageEx rgba;
    ASSERT_EQ(rgba.Create(2, 1, 32), kImageOk);
    const BYTE px[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    std::memcpy(rgba.GetPixels(), px, 8);
    rgba.FileType = 10;
    ASSERT_EQ(rgba.ConvertTo24Bit(), kImageOk);
    EXPECT_EQ(rgba.BitsPerPixel, 24u);
    // The fourth byte of each pixel, 40 and 80, is dropped and the other three close up.
    const BYTE expected[6] = {10, 20, 30, 50, 60, 70};
    EXPECT_EQ(std::memcmp(rgba.GetPixels(), expected, 6), 0);
    EXPECT_EQ(rgba.FileType, 10);

    CISImageEx empty;
    EXPECT_EQ(empty.ConvertTo24Bit(), kImageEmpty);
}

TEST(CISImageEx, ToGrey8OfABlackAndWhiteOneBitImage)
{
    CISImageEx bw, grey;
    // Nine pixels make the row spill into a second byte, whose top bit is pixel 8.
    MakeOneBit(bw, 9, 1, {0xA0, 0x80});  // pixels 0 and 2 and 8 set
    ASSERT_EQ(bw.ToGrey8(grey), kImageOk);
    EXPECT_TRUE(grey.IsGreyPalette());
    const BYTE expected[9] = {255, 0, 255, 0, 0, 0, 0, 0, 255};
    EXPECT_EQ(std::memcmp(grey.GetPixels(), expected, 9), 0);
}

TEST(CISImageEx, IsGreyPalette)
{
    CISImageEx img;
    ASSERT_EQ(img.Create(2, 2, 8), kImageOk);
    img.SetGreyPalette();
    EXPECT_TRUE(img.IsGreyPalette());
    // One channel that is off by one in a single entry is enough to lose the grey status.
    img.Palette[77].rgbGreen = 78;
    EXPECT_FALSE(img.IsGreyPalette());
    img.SetGreyPalette();
    // The entries are all grey again here; only the count is wrong, and that alone must fail the
    // check.
    img.ColorCount = 255;
    EXPECT_FALSE(img.IsGreyPalette());
    CISImageEx rgb;
    rgb.Create(2, 2, 24);
    EXPECT_FALSE(rgb.IsGreyPalette());
}

TEST(CISImageEx, DepthRoundTripsKeepColours)
{
    // Few colours: 24 -> 8 gets an exact palette, and back to 24 gives the same bytes.
    CISImageEx rgb;
    ASSERT_EQ(rgb.Create(5, 3, 24), kImageOk);
    for (UINT i = 0; i < 15; ++i) {
        BYTE* p = rgb.GetPixels() + i * 3;
        // The remainders by 4 and 3 allow at most 12 different colours, so all of them fit into
        // 256 palette entries without loss.
        p[0] = BYTE((i % 4) * 60), p[1] = BYTE((i % 3) * 100), p[2] = 7;
    }
    CISImageEx pal, back, rgba, again;
    ASSERT_EQ(rgb.To8Bit(pal), kImageOk);
    EXPECT_EQ(pal.ColorCount, 256u);
    ASSERT_EQ(pal.To24Bit(back), kImageOk);
    EXPECT_EQ(std::memcmp(back.GetPixels(), rgb.GetPixels(), 45), 0);
    ASSERT_EQ(pal.To32Bit(rgba), kImageOk);
    EXPECT_EQ(rgba.GetPixels()[3], 255);
    ASSERT_EQ(rgb.To32Bit(again), kImageOk);
    // Going through the palette and going straight to 32 bits must agree in all 15 pixels of 4
    // bytes, alpha included.
    EXPECT_EQ(std::memcmp(again.GetPixels(), rgba.GetPixels(), 60), 0);
}

TEST(CISImageEx, ManyColoursQuantiseCloseToTheOriginal)
{
    CISImageEx rgb, pal, back;
    ASSERT_EQ(rgb.Create(64, 64, 24), kImageOk);
    for (UINT y = 0; y < 64; ++y)
        for (UINT x = 0; x < 64; ++x) {
            BYTE* p = rgb.GetPixels() + (y * 64 + x) * 3;
            // Each x and y pair gives its own colour, 4096 in all, so a palette of 256 has to
            // merge some of them.
            p[0] = BYTE(x * 4), p[1] = BYTE(y * 4), p[2] = BYTE((x + y) * 2);
        }
    ASSERT_EQ(rgb.To8Bit(pal), kImageOk);
    ASSERT_EQ(pal.To24Bit(back), kImageOk);
    int worst = 0;
    for (size_t i = 0; i < 64 * 64 * 3; ++i)
        worst = std::max(worst, std::abs(int(back.GetPixels()[i]) - int(rgb.GetPixels()[i])));
    // The limit applies to the worst single channel of the picture, not to an average.
    EXPECT_LE(worst, 24);
}

TEST(CISImageEx, OneBitConversionsUseTheBlackWhitePalette)
{
    CISImageEx grey, bits;
    ASSERT_EQ(grey.Create(4, 1, 8), kImageOk);
    grey.SetGreyPalette();
    const BYTE px[4] = {0, 255, 10, 250};
    std::memcpy(grey.GetPixels(), px, 4);
    ASSERT_EQ(grey.To1Bit(bits, 0, 8), kImageOk);
    EXPECT_EQ(bits.BitsPerPixel, 1u);
    EXPECT_EQ(bits.ColorCount, 2u);
    EXPECT_EQ(bits.Palette[1].rgbRed, 255);
    // The pixels 0, 255, 10, 250 become the bits 0101, which is 0x50. The mask leaves out the low
    // four bits, which lie beyond the 4-pixel row.
    EXPECT_EQ(bits.GetPixels()[0] & 0xF0, 0x50);  // dark pixels 0, light pixels 1
    CISImageEx rgb;
    ASSERT_EQ(grey.To24Bit(rgb), kImageOk);
    ASSERT_EQ(rgb.ConvertTo1Bit(0, 8), kImageOk);
    EXPECT_EQ(rgb.GetPixels()[0] & 0xF0, 0x50);
}

TEST(CISImageEx, TwoColourAgreesBetweenRgbAndPaletteForms)
{
    CISImageEx rgb;
    ASSERT_EQ(rgb.Create(6, 1, 24), kImageOk);
    const BYTE px[18] = {255, 255, 255, 0, 0, 0, 200, 200, 200, 20, 20, 20, 250, 240, 230, 90, 100, 80};
    std::memcpy(rgb.GetPixels(), px, 18);
    CISImageEx pal, fromRgb, fromPal;
    // Six colours fit the palette exactly, so both forms describe the same picture and must split
    // alike at the same threshold.
    ASSERT_EQ(rgb.To8Bit(pal), kImageOk);
    ASSERT_EQ(rgb.ToTwoColour8(fromRgb, 128), kImageOk);
    ASSERT_EQ(pal.ToTwoColour8(fromPal, 128), kImageOk);
    EXPECT_EQ(std::memcmp(fromRgb.GetPixels(), fromPal.GetPixels(), 6), 0);
    const BYTE expected[6] = {1, 0, 1, 0, 1, 0};  // near white is 1
    EXPECT_EQ(std::memcmp(fromRgb.GetPixels(), expected, 6), 0);
    EXPECT_EQ(fromRgb.ColorCount, 2u);
    EXPECT_EQ(fromRgb.Palette[1].rgbBlue, 255);

    CISImageEx bw, fromBits;
    MakeOneBit(bw, 3, 1, {0x40});
    ASSERT_EQ(bw.ToTwoColour8(fromBits, 128), kImageOk);
    // 0x40 is 0100 0000, so only the middle one of the three pixels is set.
    const BYTE bitsExpected[3] = {0, 1, 0};
    EXPECT_EQ(std::memcmp(fromBits.GetPixels(), bitsExpected, 3), 0);
}

TEST(CISImageEx, SplitAlphaOnlyFromThirtyTwoBits)
{
    CISImageEx rgb, colour, alpha;
    FillRgb(rgb, 2, 2, 24);
    EXPECT_EQ(rgb.SplitAlpha(colour, alpha), kImageUnsupportedDepth);
    CISImageEx rgba;
    FillRgb(rgba, 2, 2, 32);
    ASSERT_EQ(rgba.SplitAlpha(colour, alpha), kImageOk);
    EXPECT_EQ(alpha.ColorCount, 256u);
    // Byte 7 is the alpha of the second pixel (4 + 3), and byte 4 below is its red, which lands at
    // byte 3 of the 24-bit picture.
    EXPECT_EQ(alpha.GetPixels()[1], rgba.GetPixels()[7]);
    EXPECT_EQ(colour.GetPixels()[3], rgba.GetPixels()[4]);
}

}  // namespace
