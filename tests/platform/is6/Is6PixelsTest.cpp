// Imaging library pixel functions against scalar expectations, at awkward sizes.
#include "platform/is6/is6.h"
#include "platform/base/ParallelRows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The cast keeps the low 8 bits of each draw, and a given seed always yields the same bytes.
std::vector<BYTE> Random(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<BYTE> v(n);
    for (auto& b : v)
        b = BYTE(rng());
    return v;
}

TEST(Is6Resize, FlatImagesStayFlatWithEveryFilter)
{
    const UINT filters[] = {0, 1, 8, 14, 15, 16, 17, 18};
    // Covers growing from a single pixel, shrinking and growing by uneven factors, and shrinking
    // by exactly 4.
    struct Size {
        UINT w, h, nw, nh;
    } sizes[] = {{1, 1, 3, 3}, {7, 5, 3, 2}, {13, 9, 31, 17}, {64, 48, 16, 12}};
    for (UINT bpp : {1u, 3u, 4u})
        for (UINT f : filters)
            for (const Size& s : sizes) {
                SCOPED_TRACE(testing::Message() << "bpp " << bpp << " filter " << f << " "
                                                << s.w << "x" << s.h << "->" << s.nw << "x" << s.nh);
                const UINT srcRow = s.w * bpp + 3;  // padded rows
                std::vector<BYTE> src(size_t(srcRow) * s.h, 0);
                // Channels get 40, 110, 180 and 250, so mixing channels would show. The 3 padding
                // bytes of each row stay 0, so reading them as pixels would darken the right edge.
                for (UINT y = 0; y < s.h; ++y)
                    for (UINT x = 0; x < s.w * bpp; ++x)
                        src[y * srcRow + x] = BYTE(40 + x % bpp * 70);
                std::vector<BYTE> dst(size_t(s.nw) * s.nh * bpp);
                ASSERT_TRUE(_is6_ResizeImage(src.data(), s.w, s.h, srcRow, dst.data(), s.nw,
                                             s.nh, s.nw * bpp, bpp, f, 0));
                for (size_t i = 0; i < dst.size(); ++i)
                    ASSERT_EQ(dst[i], BYTE(40 + i % bpp * 70)) << i;
            }
}

// Halving 4 pixels puts the output centres at source positions 1.0 and 3.0, which fall in pixels 1
// and 3, hence 20 and 40. The box filter averages each pair instead: (10 + 20) / 2 = 15 and (30 +
// 40) / 2 = 35.
TEST(Is6Resize, NearestPicksPixelCentres)
{
    const BYTE src[4] = {10, 20, 30, 40};
    BYTE dst[2];
    ASSERT_TRUE(_is6_ResizeImage(src, 4, 1, 4, dst, 2, 1, 2, 1, kIs6ResizeNearest, 0));
    EXPECT_EQ(dst[0], 20);
    EXPECT_EQ(dst[1], 40);
    BYTE box[2];
    ASSERT_TRUE(_is6_ResizeImage(src, 4, 1, 4, box, 2, 1, 2, 1, kIs6ResizeBox, 0));
    EXPECT_EQ(box[0], 15);
    EXPECT_EQ(box[1], 35);
    // An unknown filter number and a null source fail with different error codes, and each code is
    // read straight after the call that set it.
    EXPECT_FALSE(_is6_ResizeImage(src, 4, 1, 4, box, 2, 1, 2, 1, 99, 0));
    EXPECT_EQ(_is6_GetLastError(), UINT(kIs6ErrUnsupported));
    EXPECT_FALSE(_is6_ResizeImage(nullptr, 4, 1, 4, box, 2, 1, 2, 1, 16, 0));
    EXPECT_EQ(_is6_GetLastError(), UINT(kIs6ErrBadArgument));
}

TEST(Is6Resize, ThreadedEqualsSerial)
{
    const auto src = Random(size_t(333) * 211 * 3, 5);
    std::vector<BYTE> serial(size_t(97) * 53 * 3), threaded(serial.size());
    // The thread count outlives the test, so the earlier value is put back once both runs are
    // done.
    const int saved = ParallelThreadCount();
    SetParallelThreadCount(1);
    ASSERT_TRUE(_is6_ResizeImage(src.data(), 333, 211, 999, serial.data(), 97, 53, 291, 3,
                                 kIs6ResizeLanczos3, 0));
    SetParallelThreadCount(8);
    ASSERT_TRUE(_is6_ResizeImage(src.data(), 333, 211, 999, threaded.data(), 97, 53, 291, 3,
                                 kIs6ResizeLanczos3, 0));
    SetParallelThreadCount(saved);
    EXPECT_EQ(serial, threaded);
}

TEST(Is6Geometry, RotationsAgreeWithAScalarTwin)
{
    for (UINT bpp : {1u, 3u, 4u})
        for (UINT code : {0u, 1u, 2u}) {
            SCOPED_TRACE(testing::Message() << "bpp " << bpp << " code " << code);
            // The sides differ and are both prime, so swapped dimensions or a loop that handles
            // only whole blocks cannot pass unnoticed.
            const UINT w = 67, h = 131;
            const auto src = Random(size_t(w) * h * bpp, code + bpp);
            // Quarter turns swap width and height, while code 1, the half turn, keeps them.
            const UINT dw = code == 1 ? w : h, dh = code == 1 ? h : w;
            std::vector<BYTE> expected(src.size());
            for (UINT y = 0; y < h; ++y)
                for (UINT x = 0; x < w; ++x) {
                    // Follows the source pixel at (0, 0): code 0 sends it to the top right
                    // (clockwise), code 1 to the bottom right and code 2 to the bottom left
                    // (counter-clockwise).
                    UINT dx, dy;
                    if (code == 0)
                        dx = h - 1 - y, dy = x;
                    else if (code == 1)
                        dx = w - 1 - x, dy = h - 1 - y;
                    else
                        dx = y, dy = w - 1 - x;
                    for (UINT c = 0; c < bpp; ++c)
                        expected[(size_t(dy) * dw + dx) * bpp + c] = src[(size_t(y) * w + x) * bpp + c];
                }
            std::vector<BYTE> into(src.size());
            ASSERT_TRUE(_is6_QuickRotateImage(src.data(), w, h, w * bpp, into.data(), dw * bpp,
                                              code, bpp, 0));
            EXPECT_EQ(into, expected);
            std::vector<BYTE> inPlace = src;
            // No stride is passed here: the buffer is packed with rows of w pixels before the call
            // and of dw pixels after it, with the same total size.
            ASSERT_TRUE(_is6_QuickRotateImageInPlace(inPlace.data(), w, h, code, bpp, 0));
            EXPECT_EQ(inPlace, expected);
            (void)dh;
        }
}

TEST(Is6Geometry, CropCopiesEveryDepthAndRejectsOutsideRectangles)
{
    for (UINT bpp : {1u, 3u, 4u}) {
        const auto src = Random(size_t(9) * 7 * bpp, bpp);
        // Right and bottom are exclusive, so this is a 4 x 4 area. Its bottom equals the image
        // height of 7, which is still inside.
        const RECT r{2, 3, 6, 7};
        std::vector<BYTE> dst(size_t(4) * 4 * bpp);
        ASSERT_TRUE(_is6_CropImage(src.data(), 9, 7, 9 * bpp, dst.data(), 4 * bpp, &r, bpp));
        for (UINT y = 0; y < 4; ++y)
            for (UINT i = 0; i < 4 * bpp; ++i)
                ASSERT_EQ(dst[y * 4 * bpp + i], src[(y + 3) * 9 * bpp + 2 * bpp + i]);
        // The right side of 10 passes the width of 9, and such a rectangle is refused rather than
        // clipped.
        const RECT outside{5, 0, 10, 2};
        EXPECT_FALSE(_is6_CropImage(src.data(), 9, 7, 9 * bpp, dst.data(), 4 * bpp, &outside, bpp));
    }
}

TEST(Is6Depth, GreyKeepsGreyAndWeighsChannels)
{
    const BYTE px[] = {0, 0, 0, 77, 77, 77, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    BYTE grey[6];
    ASSERT_TRUE(_is6_ImageToGrayScaleSingle(px, 6, 1, 3, 18, grey, 6, 0));
    // The last three pixels are pure red, green and blue, and show the usual weights of about
    // 0.299, 0.587 and 0.114: 255 * 0.587 = 149.7 gives 150. Equal channels come back unchanged.
    const BYTE expected[6] = {0, 77, 255, 76, 150, 29};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(grey[i], expected[i]) << i;
}

TEST(Is6Depth, ColourCompareAndMatcher)
{
    EXPECT_TRUE(_is6_ColorCompare(RGB(10, 10, 10), RGB(10, 10, 10), 0));
    // The tolerance is compared with the squared distance and is inclusive: 3 * 3 + 4 * 4 = 25
    // passes at 25 and fails at 24.
    EXPECT_TRUE(_is6_ColorCompare(RGB(13, 14, 10), RGB(10, 10, 10), 25));
    EXPECT_FALSE(_is6_ColorCompare(RGB(13, 14, 10), RGB(10, 10, 10), 24));
    // RGBQUAD stores blue first, so the entries are black, red and white, whereas the lookups
    // below pass red first. For (200, 30, 20) the squared distance to red is 4325 and to black
    // 41300, so index 1 wins.
    RGBQUAD pal[3] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}};
    HIS6COLORMATCHER m = _is6_CreateColorMatcher(pal, 3);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(_is6_FindClosestColor(m, 200, 30, 20), 1);
    EXPECT_EQ(_is6_FindClosestColor(m, 200, 30, 20), 1);  // cached answer
    EXPECT_EQ(_is6_FindClosestColor(m, 20, 30, 20), 0);
    EXPECT_EQ(_is6_FindClosestColor(m, 180, 180, 180), 2);
    _is6_DestroyColorMatcher(m);
    EXPECT_EQ(_is6_CreateColorMatcher(pal, 0), nullptr);
}

TEST(Is6Depth, UnpackAndThreshold)
{
    // Bits are unpacked from the highest down: 0xA5 is 10100101, and the ninth pixel comes from
    // the top bit of the second byte.
    const BYTE packed[2] = {0xA5, 0x80};
    BYTE out[9];
    ASSERT_TRUE(_is6_UnpackBufferTo8Bit(packed, 9, out));
    const BYTE expected[9] = {1, 0, 1, 0, 0, 1, 0, 1, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(out[i], expected[i]);
    const BYTE grey[4] = {127, 128, 0, 255};
    BYTE bits[1];
    ASSERT_TRUE(_is6_GrayscaleTo1Bit(grey, 4, 1, 4, bits, 1, 0, 0, 0));
    // 127 gives 0 and 128 gives 1, so the four pixels pack to 0101 in the high half. The low half
    // belongs to no pixel and is masked off.
    EXPECT_EQ(bits[0] & 0xF0, 0x50);
}

TEST(Is6Pixels, AlphaBlendOverAndClip)
{
    // The first source pixel is opaque and replaces a fully transparent one, alpha included. The
    // second has alpha 0 and must leave colour and alpha as they were.
    BYTE dst[2 * 4] = {0, 0, 0, 0, 10, 10, 10, 100};
    const BYTE src[2 * 4] = {200, 200, 200, 255, 255, 255, 255, 0};
    ASSERT_TRUE(_is6_AlphaBlendRGBA(dst, 2, 1, 4, 8, src, 2, 1, 8, 0, 0, 1.0, 0, 0));
    EXPECT_EQ(dst[0], 200);
    EXPECT_EQ(dst[3], 255);
    EXPECT_EQ(dst[4], 10);
    EXPECT_EQ(dst[7], 100);
    // Mostly outside: only the overlap changes.
    ASSERT_TRUE(_is6_AlphaBlendRGBA(dst, 2, 1, 4, 8, src, 2, 1, 8, 1, 0, 1.0, 0, 0));
    // At offset 1 the first source pixel falls on the second destination pixel, and the rest is
    // cut off. The next call lies wholly outside, which counts as success with nothing to draw.
    EXPECT_EQ(dst[4], 200);
    ASSERT_TRUE(_is6_AlphaBlendRGBA(dst, 2, 1, 4, 8, src, 2, 1, 8, -5, 9, 1.0, 0, 0));
}

TEST(Is6Quantize, ExactPaletteForFewColours)
{
    const BYTE px[] = {1, 2, 3, 200, 100, 0, 1, 2, 3};
    BYTE idx[3];
    RGBQUAD pal[256];
    // The return value is the number of colours used. Palette order is left open, so the entries
    // are looked up through the indices rather than at fixed positions.
    EXPECT_EQ(_is6_QuantizeRGBTo8Bit(px, 3, 1, 9, idx, 3, 256, pal, 1, 20, 0), 2u);
    EXPECT_EQ(idx[0], idx[2]);
    EXPECT_EQ(pal[idx[1]].rgbRed, 200);
    EXPECT_EQ(pal[idx[1]].rgbBlue, 0);
}

}  // namespace
