// Image object: resampling choices, fits, crops, rotation, paste and pixel operations.
#include "image/CISImageEx.h"

#include "tests/support/AllocationFailure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Covers the operations that reshape or repaint an image: resampling, fitting, cropping, rotating,
// pasting, sharpening, filling and blending, including their refusals and their behaviour when
// memory runs out. Pattern gives repeatable bytes for any depth, so a moved pixel can be found
// again at its computed offset. For resampling, LibraryResize calls the library directly and
// SameBytes compares its output with what the image object produced. Other tests compute the
// expected bytes by hand from small pictures.
void Pattern(CISImageEx& img, UINT w, UINT h, UINT bits)
{
    ASSERT_EQ(img.Create(w, h, bits), kImageOk);
    BYTE* p = img.GetPixels();
    // The product is shifted before it is cut to a byte, which scatters neighbouring values: bytes
    // 0, 1 and 2 become 0, 221 and 187.
    for (size_t i = 0; i < size_t(img.GetRowBytes()) * h; ++i)
        p[i] = BYTE((i * 7919) >> 3);
}

// Gives the reference result for a known filter, with rows packed at w * bpp bytes. The division
// by 8 means the source must have 8, 24 or 32 bits; at 1 bit bpp would be 0.
std::vector<BYTE> LibraryResize(const CISImageEx& src, UINT w, UINT h, UINT filter)
{
    const UINT bpp = src.BitsPerPixel / 8;
    std::vector<BYTE> out(size_t(w) * h * bpp);
    EXPECT_TRUE(_is6_ResizeImage(src.GetPixels(), src.Width, src.Height, src.GetRowBytes(),
                                 out.data(), w, h, w * bpp, bpp, filter, 0));
    return out;
}

bool SameBytes(const CISImageEx& img, const std::vector<BYTE>& bytes)
{
    // The sizes are compared first, so that memcmp never reads past the shorter buffer.
    return bytes.size() == size_t(img.GetRowBytes()) * img.Height &&
           std::memcmp(img.GetPixels(), bytes.data(), bytes.size()) == 0;
}

TEST(CISImageExTransform, ResampleMethodChoices)
{
    CISImageEx src;
    Pattern(src, 100, 100, 24);
    struct Case {
        UINT w, h;
        int method;
        UINT libraryFilter;
    } cases[] = {
        {200, 100, 15, 17},  // enlarging: 14 and 15 become 17
        {200, 100, 14, 17},
        {50, 50, 14, 14},    // shrinking keeps 14
        {50, 50, 16, 16},
        {30, 70, 18, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " method " << c.method);
        CISImageEx dst;
        ASSERT_EQ(dst.ResampleFrom(src, c.w, c.h, c.method, 0), kImageOk);
        EXPECT_TRUE(SameBytes(dst, LibraryResize(src, c.w, c.h, c.libraryFilter)));
    }
}

TEST(CISImageExTransform, TwoPassResampleReturnsOkAndCopiesAttributes)
{
    CISImageEx src;
    Pattern(src, 40, 30, 24);
    src.FileType = 6;
    src.ResolutionX = 72.9;
    src.ResolutionY = 96.2;
    src.ResolutionUnit = 2;
    CISImageEx dst;
    ASSERT_EQ(dst.ResampleFrom(src, 20, 15, kResampleTwoPass, 0), kImageOk);
    EXPECT_EQ(dst.FileType, 6);
    // The fraction is cut off, not rounded: 72.9 becomes 72, not 73.
    EXPECT_EQ(dst.ResolutionX, 72.0);
    EXPECT_EQ(dst.ResolutionY, 96.0);
    EXPECT_EQ(dst.ResolutionUnit, 2);
    // Resize with method 20 of a 32-bit image keeps the new pixels.
    CISImageEx rgba;
    Pattern(rgba, 9, 9, 32);
    ASSERT_EQ(rgba.Resize(SIZE{3, 3}, kResampleTwoPass, 0), kImageOk);
    EXPECT_EQ(rgba.Width, 3u);
    EXPECT_EQ(rgba.BitsPerPixel, 32u);
}

TEST(CISImageExTransform, ResizeToTheSameSizeIsACopy)
{
    CISImageEx img;
    Pattern(img, 13, 7, 24);
    const std::vector<BYTE> before(img.GetPixels(), img.GetPixels() + 13 * 7 * 3);
    // A resize to the present size must hand back identical bytes, even with a resampling method
    // requested.
    ASSERT_EQ(img.Resize(SIZE{13, 7}, kResampleTwoPass, 0), kImageOk);
    EXPECT_TRUE(SameBytes(img, before));
    CISImageEx empty;
    EXPECT_EQ(empty.Resize(SIZE{4, 4}, 16, 0), kImageEmpty);
}

TEST(CISImageExTransform, OneBitResampleToGreyAndToBits)
{
    CISImageEx bw;
    ASSERT_EQ(bw.Create(8, 8, 1), kImageOk);
    bw.Palette[0] = RGBQUAD{0, 0, 0, 0};
    bw.Palette[1] = RGBQUAD{255, 255, 255, 0};
    std::memset(bw.GetPixels(), 0xF0, 8);  // left half white
    CISImageEx grey;
    // The last argument selects the result for a 1-bit source: 1 gives 8-bit grey, 0 gives 1 bit
    // again.
    ASSERT_EQ(grey.ResampleFrom(bw, 4, 4, 16, 1), kImageOk);
    EXPECT_EQ(grey.BitsPerPixel, 8u);
    EXPECT_TRUE(grey.IsGreyPalette());
    EXPECT_EQ(grey.GetPixels()[0], 255);
    EXPECT_EQ(grey.GetPixels()[3], 0);
    CISImageEx bits;
    ASSERT_EQ(bits.ResampleFrom(bw, 4, 4, 16, 0), kImageOk);
    EXPECT_EQ(bits.BitsPerPixel, 1u);
    // Each new pixel covers two old ones, so a row of 11110000 shrinks to 1100, the top half of
    // 0xC0.
    EXPECT_EQ(bits.GetPixels()[0] & 0xF0, 0xC0);
    EXPECT_EQ(bits.Palette[1].rgbRed, 255);
}

TEST(CISImageExTransform, FitFromRgbKeepsTheAspect)
{
    struct Case {
        UINT w, h, fitW, fitH;
    } cases[] = {{400, 300, 100, 75}, {300, 400, 75, 100}, {100, 100, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        std::vector<BYTE> rgb(size_t(c.w) * c.h * 3, 77);
        CISImageEx img;
        ASSERT_EQ(img.FitFromRGB(rgb.data(), c.w, c.h, 100, 100), kImageOk);
        EXPECT_EQ(img.Width, c.fitW);
        EXPECT_EQ(img.Height, c.fitH);
        EXPECT_NEAR(img.GetPixels()[0], 77, 1);  // float sums are truncated
        std::vector<BYTE> dib(size_t(c.w) * c.h * 4, 0);
        dib[0] = 9;  // bottom-left blue: the top-down copy puts it in the last row
        CISImageEx fromDib;
        ASSERT_EQ(fromDib.FitFromDIB32(dib.data(), c.w, c.h, 100, 100), kImageOk);
        EXPECT_EQ(fromDib.Width, c.fitW);
        EXPECT_EQ(fromDib.BitsPerPixel, 24u);
    }
}

TEST(CISImageExTransform, DibRoundTrip)
{
    const BYTE dib[2 * 2 * 4] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
    CISImageEx img;
    ASSERT_EQ(img.CopyFromDIB32(dib, 2, 2), kImageOk);
    // Top row comes from the buffer's last row, B, G, R turned to R, G, B.
    const BYTE top[6] = {9, 8, 7, 12, 11, 10};
    EXPECT_EQ(std::memcmp(img.GetPixels(), top, 6), 0);
    BYTE out[16];
    // The filler shows which bytes are written: every fourth one must still be 0xEE afterwards, as
    // the copy leaves it alone.
    std::memset(out, 0xEE, sizeof out);
    ASSERT_EQ(img.CopyToDIB32(out, 2, 2), kImageOk);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], i % 4 == 3 ? 0xEE : dib[i]) << i;
    // The image is 2 x 2, so a request for 3 x 2 must be refused before anything is written; it
    // would need 24 bytes and out has 16. A wrong size and a null source both answer
    // kImageOutOfMemory.
    EXPECT_EQ(img.CopyToDIB32(out, 3, 2), kImageOutOfMemory);
    EXPECT_EQ(img.CopyFromGray8(nullptr, 2, 2), kImageOutOfMemory);
}

TEST(CISImageExTransform, CropNormalisesTheRectangle)
{
    for (UINT bits : {8u, 24u, 32u}) {
        SCOPED_TRACE(bits);
        CISImageEx a, b;
        Pattern(a, 10, 8, bits);
        Pattern(b, 10, 8, bits);
        // Right and bottom are exclusive: 2 to 7 gives a width of 5, and 1 to 5 a height of 4.
        RECT straight{2, 1, 7, 5};
        RECT flipped{7, 5, 2, 1};
        ASSERT_EQ(a.Crop(straight), kImageOk);
        ASSERT_EQ(b.Crop(flipped), kImageOk);
        // The swapped corners are put in order in the caller's own RECT, not just in a copy.
        EXPECT_EQ(flipped.left, 2);
        EXPECT_EQ(flipped.bottom, 5);
        EXPECT_EQ(a.Width, 5u);
        EXPECT_EQ(a.Height, 4u);
        EXPECT_EQ(std::memcmp(a.GetPixels(), b.GetPixels(), a.GetRowBytes() * 4), 0);
        // The crop holds the source pixels (32 bits included).
        CISImageEx src;
        Pattern(src, 10, 8, bits);
        const UINT bpp = bits / 8;
        // The first cropped row is source row 1 from column 2, hence an offset of one row plus two
        // pixels.
        EXPECT_EQ(std::memcmp(a.GetPixels(), src.GetPixels() + src.GetRowBytes() + 2 * bpp,
                              5 * bpp),
                  0);
    }
    CISImageEx img;
    Pattern(img, 4, 4, 24);
    // Starts inside the 4 x 4 image but reaches beyond it. Such a rectangle is refused, not
    // clipped.
    RECT outside{2, 2, 9, 9};
    EXPECT_NE(img.Crop(outside), kImageOk);
    EXPECT_EQ(img.Width, 4u);  // unchanged on failure
}

TEST(CISImageExTransform, CropToSize)
{
    CISImageEx img;
    ASSERT_EQ(img.Create(40, 100, 24), kImageOk);
    // Every byte of a row holds the row number, so any pixel tells which source row it came from.
    for (UINT y = 0; y < 100; ++y)
        std::memset(img.GetPixels() + y * 120, int(y), 120);
    img.FileType = 0;
    img.FileName = "in.jpg";
    // A width of 50 exceeds the 40 available, so all 40 columns stay. The height is cut around the
    // middle: (100 - 50) / 2 = 25 is the first row kept, and 25 + 49 = 74 the last.
    ASSERT_EQ(img.CropToSize(50, 50, TRUE), kImageOk);
    EXPECT_EQ(img.Width, 40u);
    EXPECT_EQ(img.Height, 50u);
    EXPECT_EQ(img.GetPixels()[0], 25);
    EXPECT_EQ(img.GetPixels()[49 * 120], 74);
    // The result counts as a new picture: the type goes back to the default of 27 and the name is
    // cleared.
    EXPECT_EQ(img.FileType, 27);
    EXPECT_EQ(img.FileName, "");
    EXPECT_EQ(img.CropToSize(0, 10, FALSE), kImageNothingToCrop);
    CISImageEx empty;
    // An empty image is no error here, unlike a requested width of zero on an image with pixels.
    EXPECT_EQ(empty.CropToSize(10, 10, FALSE), kImageOk);
}

TEST(CISImageExTransform, RotateQuarterTurns)
{
    CISImageEx img;
    Pattern(img, 30, 20, 24);
    CISImageEx orig;
    ASSERT_EQ(orig.Copy(img), kImageOk);
    ASSERT_EQ(img.Rotate(90), kImageOk);
    EXPECT_EQ(img.Width, 20u);
    EXPECT_EQ(img.Height, 30u);
    // Clockwise: the source's bottom-left pixel lands top-left.
    EXPECT_EQ(std::memcmp(img.GetPixels(), orig.GetPixels() + 19 * 90, 3), 0);
    // An angle that is no quarter turn answers kImageEmpty although the image has pixels, and
    // leaves it as it was.
    EXPECT_EQ(img.Rotate(45), kImageEmpty);
    EXPECT_EQ(img.Width, 20u);
    // A further 270 degrees completes the full turn, so the original bytes must return exactly.
    ASSERT_EQ(img.Rotate(270), kImageOk);
    EXPECT_EQ(std::memcmp(img.GetPixels(), orig.GetPixels(), 30 * 20 * 3), 0);
    ASSERT_EQ(img.Rotate(180), kImageOk);
    ASSERT_EQ(img.Rotate(180), kImageOk);
    EXPECT_EQ(std::memcmp(img.GetPixels(), orig.GetPixels(), 30 * 20 * 3), 0);

    CISImageEx bw;
    ASSERT_EQ(bw.Create(3, 2, 1), kImageOk);
    bw.Palette[1] = RGBQUAD{9, 9, 9, 0};
    bw.GetPixels()[0] = 0x80;  // top-left set
    bw.GetPixels()[1] = 0x00;
    ASSERT_EQ(bw.Rotate(90), kImageOk);
    EXPECT_EQ(bw.Width, 2u);
    EXPECT_EQ(bw.Height, 3u);
    EXPECT_EQ(bw.GetPixels()[0], 0x40);  // top-right after a clockwise turn
    EXPECT_EQ(bw.Palette[1].rgbRed, 9);
}

TEST(CISImageExTransform, PasteClipsToTheImage)
{
    CISImageEx canvas, stamp;
    ASSERT_EQ(canvas.Create(4, 4, 24), kImageOk);
    std::memset(canvas.GetPixels(), 0, 48);
    ASSERT_EQ(stamp.Create(3, 3, 24), kImageOk);
    std::memset(stamp.GetPixels(), 200, 27);
    // At y = -1 the stamp's first row falls above the canvas and its other two land on rows 0 and
    // 1. At x = 2 its third column falls off the right edge, leaving columns 2 and 3.
    ASSERT_EQ(canvas.Paste(2, -1, stamp), kImageOk);
    EXPECT_EQ(canvas.GetPixels()[2 * 3], 200);
    EXPECT_EQ(canvas.GetPixels()[1 * 12 + 3 * 3], 200);
    EXPECT_EQ(canvas.GetPixels()[2 * 12 + 2 * 3], 0);
    EXPECT_EQ(canvas.GetPixels()[1 * 3], 0);
    CISImageEx grey;
    grey.Create(2, 2, 8);
    // The target must have 24 bits; an 8-bit one is refused with kImageEmpty even though it has
    // pixels.
    EXPECT_EQ(grey.Paste(0, 0, stamp), kImageEmpty);

    // Sources of other depths are pasted as their 24-bit form.
    CISImageEx palette, rgba;
    ASSERT_EQ(palette.Create(2, 1, 8), kImageOk);
    palette.Palette[3] = RGBQUAD{30, 20, 10, 0};
    palette.GetPixels()[0] = palette.GetPixels()[1] = 3;
    ASSERT_EQ(rgba.Create(1, 1, 32), kImageOk);
    // Alpha is 0, yet the colour must appear in full: Paste drops the alpha and does not blend.
    const BYTE px[4] = {1, 2, 3, 0};
    std::memcpy(rgba.GetPixels(), px, 4);
    ASSERT_EQ(canvas.Paste(0, 3, palette), kImageOk);
    ASSERT_EQ(canvas.Paste(3, 3, rgba), kImageOk);
    const BYTE* last = canvas.GetPixels() + 3 * 12;
    // Two pixels of palette entry 3 turned to R, G, B, then one untouched black pixel, then the
    // 32-bit pixel's colour.
    EXPECT_EQ((std::vector<BYTE>(last, last + 12)),
              (std::vector<BYTE>{10, 20, 30, 10, 20, 30, 0, 0, 0, 1, 2, 3}));
}

// Out of memory in the operations that build a new buffer: each answers with its own code and
// leaves the image as documented, never with an exception.
TEST(CISImageExTransform, OutOfMemoryStatuses)
{
    CISImageEx src;
    Pattern(src, 23, 9, 24);

    // Two-pass resample: 0 with the new pixels, or 1 with the image empty.
    CISImageEx reference;
    // Made while no allocation is being failed, as the yardstick for the run that succeeds.
    ASSERT_EQ(reference.ResampleFrom(src, 11, 17, kResampleTwoPass, 0), kImageOk);
    // All runs share this image, so each starts with whatever the previous one left in it.
    CISImageEx dst;
    int status = -1;
    long failures = ForEachAllocationFailure(
        [&] { status = dst.ResampleFrom(src, 11, 17, kResampleTwoPass, 0); },
        [&](long index, bool failed, bool threw) {
            SCOPED_TRACE(testing::Message() << "resample, allocation " << index);
            ASSERT_FALSE(threw);
            if (failed) {
                EXPECT_EQ(status, kImageOutOfMemory);
                EXPECT_TRUE(dst.IsEmpty());
            } else {
                ASSERT_EQ(status, kImageOk);
                EXPECT_EQ(std::memcmp(dst.GetPixels(), reference.GetPixels(), 11 * 17 * 3), 0);
            }
        });
    EXPECT_GT(failures, 4);

    // Fit from a DIB: 0 either way; without memory the image is left empty.
    std::vector<BYTE> dib(40 * 30 * 4, 90);
    CISImageEx fit;
    // The status is kImageOk with or without memory, so only the emptiness of the image tells a
    // caller that the fit did not happen.
    failures = ForEachAllocationFailure(
        [&] { status = fit.FitFromDIB32(dib.data(), 40, 30, 20, 20); },
        [&](long index, bool failed, bool threw) {
            SCOPED_TRACE(testing::Message() << "fit, allocation " << index);
            ASSERT_FALSE(threw);
            EXPECT_EQ(status, kImageOk);
            if (failed)
                EXPECT_TRUE(fit.IsEmpty());
            else
                EXPECT_EQ(fit.Width, 20u);
        });
    EXPECT_GT(failures, 4);

    // Crop to size: 5 when its image cannot be had, and the image keeps its pixels.
    CISImageEx crop;
    Pattern(crop, 8, 8, 24);
    {
        ScopedAllocationFailure failure(0);
        status = crop.CropToSize(4, 4, TRUE);
        EXPECT_TRUE(failure.Triggered());
    }
    // Checked after the block, when the injected failure is no longer in force.
    EXPECT_EQ(status, kImageEmpty);
    EXPECT_EQ(crop.Width, 8u);
    EXPECT_FALSE(crop.IsEmpty());
}

TEST(CISImageExTransform, SharpenInvertFill)
{
    CISImageEx img;
    Pattern(img, 6, 5, 24);
    img.FileType = 0;
    ASSERT_EQ(img.Sharpen(50), kImageOk);
    EXPECT_EQ(img.Width, 6u);
    EXPECT_EQ(img.BitsPerPixel, 24u);
    // Sharpening changes the picture, so the type set above gives way to the default of 27.
    EXPECT_EQ(img.FileType, 27);

    CISImageEx pal;
    ASSERT_EQ(pal.Create(2, 2, 8), kImageOk);
    // With an arbitrary palette the bytes are indices, and filtering them would mix unrelated
    // colours. Only a grey palette, where index and brightness agree, is accepted.
    EXPECT_EQ(pal.Sharpen(50), kImageUnsupportedDepth);
    pal.SetGreyPalette();
    EXPECT_EQ(pal.Sharpen(50), kImageOk);
    EXPECT_TRUE(pal.IsGreyPalette());

    // A flat image is unchanged by sharpening.
    CISImageEx flat;
    flat.Create(4, 4, 32);
    std::memset(flat.GetPixels(), 90, 64);
    ASSERT_EQ(flat.Sharpen(300), kImageOk);
    EXPECT_EQ(flat.GetPixels()[21], 90);

    ASSERT_EQ(flat.Invert(), kImageOk);
    // 255 - 90 = 165.
    EXPECT_EQ(flat.GetPixels()[5], 165);
    ASSERT_EQ(flat.Fill(RGB(1, 2, 3)), kImageOk);
    // Byte 60 begins the last of the 16 pixels, so the fill has reached the end of the buffer,
    // with red first and blue at 62.
    EXPECT_EQ(flat.GetPixels()[60], 1);
    EXPECT_EQ(flat.GetPixels()[62], 3);

    ASSERT_EQ(pal.Fill(RGB(100, 100, 100)), kImageOk);
    // In the grey palette entry 100 is the grey of level 100, so the index equals the colour.
    EXPECT_EQ(pal.GetPixels()[3], 100);

    CISImageEx bw;
    bw.Create(9, 1, 1);
    ASSERT_EQ(bw.Fill(RGB(255, 255, 255)), kImageOk);
    EXPECT_EQ(bw.GetPixels()[0], 0xFF);
    // The ninth pixel is the top bit of the second byte; the seven bits below it lie outside the
    // picture and are not checked.
    EXPECT_EQ(bw.GetPixels()[1] & 0x80, 0x80);
    CISImageEx empty;
    EXPECT_EQ(empty.Fill(0), kImageEmpty);
    EXPECT_EQ(empty.Invert(), kImageEmpty);
}

TEST(CISImageExTransform, AlphaBlendByDepth)
{
    CISImageEx base, over;
    base.Create(2, 1, 24);
    std::memset(base.GetPixels(), 0, 6);
    over.Create(1, 1, 32);
    const BYTE px[4] = {255, 100, 0, 128};
    std::memcpy(over.GetPixels(), px, 4);
    ASSERT_EQ(base.AlphaBlend(over, 1, 0, 0), kImageOk);
    // The overlay sits at x = 1, so its red goes to byte 3: 255 * 128 / 255 = 128 over black.
    // Green gives 100 * 128 / 255, about 50, and pixel 0 stays black.
    EXPECT_EQ(base.GetPixels()[3], 128);
    EXPECT_EQ(base.GetPixels()[4], 50);
    EXPECT_EQ(base.GetPixels()[0], 0);
    CISImageEx pal;
    pal.Create(1, 1, 8);
    EXPECT_EQ(base.AlphaBlend(pal, 0, 0, 0), kImageUnsupportedDepth);
}

}  // namespace
