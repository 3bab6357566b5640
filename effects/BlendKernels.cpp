// Blend modes over display bitmaps: one kernel per mode, picked once per call, run over rows.
#include "effects/BlendKernels.h"

#include "effects/CLayer.h"
#include "effects/CLayerMaster.h"
#include "image/CQuickBitmap.h"
#include "image/QuickBitmapLevels.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <cstring>
#include <vector>

using namespace quick_levels;

namespace {

// A level's byte and hundredths, both truncated and clamped on their own; the small allowance
// keeps a level read as byte + hundredths x 0.01 on its own hundredth (11.36 is 11.3599... in
// binary). The scalar twin's form, with the library's truncation.
constexpr double kHundredthsSlack = 1e-6;

// Each part is clamped separately, so an overshoot keeps its fraction: 300.5 becomes byte 255 with
// hundredths 50. A negative level such as -3.25 gives negative parts, which both clamp to 0.
inline void StoreLevelReference(double level, BYTE& byte, BYTE& hundredths)
{
    const double whole = std::trunc(level);
    byte = ClampByte(whole);
    hundredths = ClampByte(std::trunc((level - whole) * 100.0 + kHundredthsSlack));
}

// The same bytes, truncating by integer conversion inside the byte range (no library call);
// below 0 both parts are 0, from 256 on the reference form decides.
inline void StoreLevel(double level, BYTE& byte, BYTE& hundredths)
{
    // The range test comes first because a plain conversion to BYTE would wrap from 256 on.
    if (level >= 0.0 && level < 256.0) {
        const int whole = int(level);
        byte = BYTE(whole);
        // The slack can lift a fraction just under one to 100 hundredths: 11.999999999 is stored
        // as 11 and 100. There is no carry into the byte, so code that reads the plane must accept
        // 100 as well as 0 to 99.
        hundredths = BYTE(int((level - whole) * 100.0 + kHundredthsSlack));
    } else if (level < 0.0) {
        byte = 0;
        hundredths = 0;
    } else {
        StoreLevelReference(level, byte, hundredths);
    }
}

// Takes red, green, blue and writes them in the stored order blue, green, red; the fourth byte of
// the pixel stays as it was. Without a fraction plane the hundredths are dropped. Nothing here
// checks x and y, so they must lie inside the bitmap.
inline void StorePixel(CQuickBitmap& bitmap, int x, int y, const double rgb[3])
{
    // Rows are stored bottom up while y counts from the top. In a bitmap 10 wide and 4 high, x 2,
    // y 0 is pixel 3 * 10 + 2 = 32, at byte 128 of the bits and byte 96 of the plane.
    const size_t index = size_t(bitmap.Height - 1 - y) * bitmap.Width + x;
    BYTE* p = bitmap.Bits + index * 4;
    BYTE h[3];
    StoreLevelReference(rgb[2], p[0], h[0]);
    StoreLevelReference(rgb[1], p[1], h[1]);
    StoreLevelReference(rgb[0], p[2], h[2]);
    if (bitmap.Fraction)
        std::memcpy(bitmap.Fraction + index * 3, h, 3);
}

inline double Limit255(double v) { return v > 255.0 ? 255.0 : v; }
inline double Limit0(double v) { return v < 0.0 ? 0.0 : v; }

// One channel of mode M, with l from the layer and d from the composite as fractional levels. The
// mode is resolved at compile time, so the pixel loop carries no test for it.
template <int M>
inline double Channel(double l, double d)
{
    if constexpr (M == kBlendNormal || M == kBlendMaskLayer) {
        return l;
    } else if constexpr (M == kBlendMultiply) {
        return l * d / 255;
    } else if constexpr (M == kBlendScreen) {
        return 255 - (255 - l) * (255 - d) / 255;
    } else if constexpr (M == kBlendOverlay) {
        // The composite picks the side here, whereas hard light lets the layer pick. With l 100, d
        // 50 multiplies to about 39.2 and d 200 screens to about 188.1.
        return d >= 128 ? 255 - (255 - l) * (255 - d) * 2 / 255 : l * d * 2 / 255;
    } else if constexpr (M == kBlendDarken) {
        return std::min(l, d);
    } else if constexpr (M == kBlendLighten) {
        return std::max(l, d);
    } else if constexpr (M == kBlendSoftLight) {
        // Squeezes the layer into 64 to 191.5 before the overlay formula, so that neither a black
        // nor a white layer pixel reaches the extremes.
        const double s = l * 0.5 + 64;
        return d >= 128 ? 255 - (255 - s) * (255 - d) * 2 / 255 : s * 2 * d / 255;
    } else if constexpr (M == kBlendHardLight) {
        return l >= 128 ? 255 - (255 - l) * (255 - d) * 2 / 255 : l * d * 2 / 255;
    } else if constexpr (M == kBlendDifference) {
        return std::fabs(l - d);
    } else if constexpr (M == kBlendColorDodge) {
        // The test keeps the divisor from being zero and makes a full composite channel stay 255
        // even under a black layer. Otherwise l 50 over d 155 gives 50 * 255 / 100 = 127.5.
        return d == 255 ? d : Limit255(l * 255 / (255 - d));
    } else if constexpr (M == kBlendColorBurn) {
        // Zero is the divisor to avoid here, and a black composite channel stays black. With l 200
        // and d 110 the result is 255 - 55 * 255 / 110 = 127.5.
        return d == 0 ? d : Limit0(255 - (255 - l) * 255 / d);
    } else if constexpr (M == kBlendLinearDodge || M == kBlendAdd) {
        return Limit255(l + d);
    } else if constexpr (M == kBlendLinearBurn || M == kBlendSubtract) {
        return l + d >= 255 ? l + d - 255 : 0;
    } else if constexpr (M == kBlendLinearLight) {
        // Below 128 this is a linear burn with the composite doubled, above it a linear dodge with
        // the doubled excess. With l 100, d 100 gives 300 - 255 = 45 and d 128 gives 100
        // unchanged.
        if (d < 128)
            return l + 2 * d >= 255 ? l + 2 * d - 255 : 0;
        return Limit255(l + 2 * (d - 128));
    } else if constexpr (M == kBlendVividLight) {
        if (d < 128) {
            // The lower half is a colour burn against the doubled composite: l 155 over d 100
            // gives t 200 and 255 - 100 * 255 / 200 = 127.5.
            const double t = 2 * d;
            return t == 0 ? 0 : Limit0(255 - (255 - l) * 255 / t);
        }
        const double t = 2 * (d - 128);
        return t == 255 ? 255 : Limit255(l * 255 / (255 - t));
    } else if constexpr (M == kBlendPinLight) {
        // With d 50 the layer is capped at 100; with d 200 it is raised to at least 144.
        return d < 128 ? std::min(l, 2 * d) : std::max(l, 2 * (d - 128));
    } else if constexpr (M == kBlendReflect) {
        return d == 255 ? d : Limit255(l * l / (255 - d));
    } else if constexpr (M == kBlendGlow) {
        // Reflect with the two inputs exchanged, so the guard against a zero divisor moves to the
        // layer.
        return l == 255 ? l : Limit255(d * d / (255 - l));
    } else if constexpr (M == kBlendNegation) {
        // Rises until l + d reaches 255, then falls again: 100 and 100 give 200, while 200 and 200
        // give 110.
        return 255 - std::fabs(255 - l - d);
    } else if constexpr (M == kBlendExclusion) {
        return l + d - l * d * 2 / 255;
    } else {
        // A mode number without a formula above still gets a kernel, one that returns the
        // composite.
        return d;
    }
}

// These modes mix hue, saturation and lightness, so they need all three channels at once and
// cannot go through Channel.
constexpr bool IsColourModelMode(int m)
{
    return m == kBlendHue || m == kBlendSaturation || m == kBlendColor || m == kBlendLuminosity;
}

// rgb in, rgb out: l the layer pixel, d the composite pixel.
template <int M>
inline void Pixel(const double l[3], const double d[3], double out[3])
{
    if constexpr (IsColourModelMode(M)) {
        // Both helpers pass the parts in the order hue, lightness, saturation. Each mode below
        // takes the part it is named for from the layer and the rest from the composite; colour
        // takes hue and saturation.
        double lh, ll, ls, dh, dl, ds;
        CLayerMaster::RgbToHsl(l[0], l[1], l[2], lh, ll, ls);
        CLayerMaster::RgbToHsl(d[0], d[1], d[2], dh, dl, ds);
        if constexpr (M == kBlendHue)
            CLayerMaster::HslToRgb(lh, dl, ds, out[0], out[1], out[2]);
        else if constexpr (M == kBlendSaturation)
            CLayerMaster::HslToRgb(dh, dl, ls, out[0], out[1], out[2]);
        else if constexpr (M == kBlendColor)
            CLayerMaster::HslToRgb(lh, dl, ls, out[0], out[1], out[2]);
        else
            CLayerMaster::HslToRgb(dh, ll, ds, out[0], out[1], out[2]);
    } else {
        for (int c = 0; c < 3; ++c)
            out[c] = Channel<M>(l[c], d[c]);
    }
}

// The opacity o runs from 0 to 255: result 200 over d 100 at o 51 gives (10200 + 20400) / 255 =
// 120. At full opacity the result is returned directly, free of rounding from the multiply and
// divide.
inline double Mix(double result, double d, double o, bool full)
{
    return full ? result : (result * o + d * (255 - o)) / 255;
}

// One row pointer per bitmap; the hundredths of a bitmap without a plane read as 0 and are
// written into a scratch row.
struct RowAccess {
    // Borrows both the bitmap and the zero row, so neither may go away while this is in use.
    const CQuickBitmap& bitmap;
    const BYTE* zeros;
    BYTE* Bits(int y) const { return bitmap.Bits + size_t(bitmap.Height - 1 - y) * bitmap.Width * 4; }
    const BYTE* Hundredths(int y) const
    {
        return bitmap.Fraction ? bitmap.Fraction + size_t(bitmap.Height - 1 - y) * bitmap.Width * 3
                               : zeros;
    }
};

template <int M>
void BlendRowsOf(double o, const CQuickBitmap& layer, CQuickBitmap& composite)
{
    // Bitmaps of different sizes are matched at their top left corners, and composite pixels
    // outside the common area are left alone.
    const int width = std::min(layer.Width, composite.Width);
    const int height = std::min(layer.Height, composite.Height);
    const bool full = o == 255;
    std::vector<BYTE> zeros(size_t(width) * 3, 0);
    const RowAccess lAccess{layer, zeros.data()};
    const RowAccess dAccess{composite, zeros.data()};
    ParallelRows(height, [&](int y0, int y1) {
        // Scratch is written, so each row range owns one; the zero row outside is only read and
        // can be shared.
        std::vector<BYTE> scratch(composite.Fraction ? 0 : size_t(width) * 3);
        for (int y = y0; y < y1; ++y) {
            const BYTE* lp = lAccess.Bits(y);
            const BYTE* lh = lAccess.Hundredths(y);
            BYTE* dp = dAccess.Bits(y);
            const BYTE* dh = dAccess.Hundredths(y);
            // The composite's plane is read and written in place. That works because a pixel's
            // levels are copied into l and d before any of its bytes are stored.
            BYTE* dw = composite.Fraction ? const_cast<BYTE*>(dh) : scratch.data();
            for (int x = 0; x < width; ++x, lp += 4, lh += 3, dp += 4, dh += 3, dw += 3) {
                const double l[3] = {Level(lp[2], lh[2]), Level(lp[1], lh[1]), Level(lp[0], lh[0])};
                const double d[3] = {Level(dp[2], dh[2]), Level(dp[1], dh[1]), Level(dp[0], dh[0])};
                double r[3];
                Pixel<M>(l, d, r);
                StoreLevel(Mix(r[0], d[0], o, full), dp[2], dw[2]);
                StoreLevel(Mix(r[1], d[1], o, full), dp[1], dw[1]);
                StoreLevel(Mix(r[2], d[2], o, full), dp[0], dw[0]);
            }
        }
    }, width);
}

using BlendRowsFn = void (*)(double, const CQuickBitmap&, CQuickBitmap&);

// Entry M is the kernel of mode M, so the mode number serves directly as the index and must be
// checked against kBlendModeCount first.
template <int... M>
constexpr auto MakeTable(std::integer_sequence<int, M...>)
{
    return std::array<BlendRowsFn, sizeof...(M)>{&BlendRowsOf<M>...};
}

constexpr auto kBlendRows = MakeTable(std::make_integer_sequence<int, kBlendModeCount>{});

template <int M>
void ScalarPixel(const double l[3], const double d[3], double out[3])
{
    Pixel<M>(l, d, out);
}

using PixelFn = void (*)(const double*, const double*, double*);

template <int... M>
constexpr auto MakePixelTable(std::integer_sequence<int, M...>)
{
    return std::array<PixelFn, sizeof...(M)>{&ScalarPixel<M>...};
}

constexpr auto kPixels = MakePixelTable(std::make_integer_sequence<int, kBlendModeCount>{});

void KeepComposite(const double*, const double* d, double* out)
{
    out[0] = d[0];
    out[1] = d[1];
    out[2] = d[2];
}

}  // namespace

// Feeds a grey triple through the pixel kernel and returns one channel, which is enough because
// the remaining modes treat channels independently. Colour model modes and unknown numbers return
// d.
double BlendChannel(int mode, double l, double d)
{
    if (mode < 0 || mode >= kBlendModeCount || IsColourModelMode(mode))
        return d;
    const double lv[3] = {l, l, l}, dv[3] = {d, d, d};
    double out[3];
    kPixels[size_t(mode)](lv, dv, out);
    return out[0];
}

void BlendImages(int mode, double o, const CQuickBitmap& layer, CQuickBitmap& composite)
{
    if (!layer.IsValid() || !composite.IsValid() || mode < 0 || mode >= kBlendModeCount)
        return;  // an unknown mode leaves the composite as it is
    kBlendRows[size_t(mode)](o, layer, composite);
}

// The same arithmetic through the bitmaps' own pixel accessors, pixel by pixel.
void BlendImagesScalar(int mode, double o, const CQuickBitmap& layer, CQuickBitmap& composite)
{
    // An unknown mode still visits the pixels here, storing each composite level back, where
    // BlendImages returns at once.
    const PixelFn pixel = mode >= 0 && mode < kBlendModeCount ? kPixels[size_t(mode)] : KeepComposite;
    const int width = std::min(layer.Width, composite.Width);
    const int height = std::min(layer.Height, composite.Height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double l[3], d[3], r[3];
            layer.GetPixel(x, y, l[0], l[1], l[2]);
            composite.GetPixel(x, y, d[0], d[1], d[2]);
            pixel(l, d, r);
            if (o != 255)
                for (int c = 0; c < 3; ++c)
                    r[c] = (r[c] * o + d[c] * (255 - o)) / 255;
            StorePixel(composite, x, y, r);
        }
}

namespace {

// g of every integer grey (B + G + R) / 3 at one mask opacity.
std::array<double, 256> MaskWeights(int maskOpacity)
{
    std::array<double, 256> g{};
    // The opacity is a percentage: grey 255 at 100 weighs 1, grey 128 at 50 weighs about 0.251.
    for (int i = 0; i < 256; ++i)
        g[size_t(i)] = double(i) / 255 * maskOpacity / 100;
    return g;
}

}  // namespace

// The after bitmap is both input and output: weight 0 brings back the before pixel, weight 1 keeps
// the after pixel.
void MixThroughMask(const CQuickBitmap& before, CQuickBitmap& after, const CQuickBitmap& mask,
                    int maskOpacity)
{
    if (!before.IsValid() || !after.IsValid() || !mask.IsValid())
        return;
    const int width = std::min({before.Width, after.Width, mask.Width});
    const int height = std::min({before.Height, after.Height, mask.Height});
    const std::array<double, 256> weight = MaskWeights(maskOpacity);
    std::vector<BYTE> zeros(size_t(width) * 3, 0);
    const RowAccess bAccess{before, zeros.data()};
    const RowAccess aAccess{after, zeros.data()};
    const RowAccess mAccess{mask, zeros.data()};
    ParallelRows(height, [&](int y0, int y1) {
        std::vector<BYTE> scratch(after.Fraction ? 0 : size_t(width) * 3);
        for (int y = y0; y < y1; ++y) {
            const BYTE* bp = bAccess.Bits(y);
            const BYTE* bh = bAccess.Hundredths(y);
            const BYTE* mp = mAccess.Bits(y);
            BYTE* ap = aAccess.Bits(y);
            const BYTE* ah = aAccess.Hundredths(y);
            BYTE* aw = after.Fraction ? const_cast<BYTE*>(ah) : scratch.data();
            for (int x = 0; x < width; ++x, bp += 4, bh += 3, mp += 4, ap += 4, ah += 3, aw += 3) {
                // Integer division keeps the index within 0 to 255, and the mask's own hundredths
                // play no part: 10, 20 and 31 give grey 20.
                const double g = weight[size_t((mp[0] + mp[1] + mp[2]) / 3)];
                for (int c = 0; c < 3; ++c) {
                    const double v = Level(bp[c], bh[c]) * (1 - g) + Level(ap[c], ah[c]) * g;
                    StoreLevel(v, ap[c], aw[c]);
                }
            }
        }
    }, width);
}

void MixThroughMaskScalar(const CQuickBitmap& before, CQuickBitmap& after, const CQuickBitmap& mask,
                          int maskOpacity)
{
    const int width = std::min({before.Width, after.Width, mask.Width});
    const int height = std::min({before.Height, after.Height, mask.Height});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BYTE* m = mask.Bits + (size_t(mask.Height - 1 - y) * mask.Width + x) * 4;
            // Evaluated in the same order as the weight table, so both routes use the same g.
            const double g = double((m[0] + m[1] + m[2]) / 3) / 255 * maskOpacity / 100;
            double b[3], a[3];
            before.GetPixel(x, y, b[0], b[1], b[2]);
            after.GetPixel(x, y, a[0], a[1], a[2]);
            const double v[3] = {b[0] * (1 - g) + a[0] * g, b[1] * (1 - g) + a[1] * g,
                                 b[2] * (1 - g) + a[2] * g};
            StorePixel(after, x, y, v);
        }
}

void CopyBitmapInto(CQuickBitmap& dst, const CQuickBitmap& src)
{
    if (&dst == &src)
        return;
    if (!src.IsValid()) {
        dst.Free();
        return;
    }
    // The existing buffers fit only if the size matches and both bitmaps have a plane or both lack
    // one.
    const bool reuse = dst.IsValid() && dst.Width == src.Width && dst.Height == src.Height &&
                       (dst.Fraction != nullptr) == (src.Fraction != nullptr);
    if (!reuse) {
        dst.Copy(src);
        return;
    }
    const size_t bitsRow = size_t(src.Width) * 4, planeRow = size_t(src.Width) * 3;
    // Here y0 and y1 count stored rows, not picture rows. The layouts are identical, so the
    // bottom-up order does not matter and each range is one block.
    ParallelRows(src.Height, [&](int y0, int y1) {
        const size_t rows = size_t(y1 - y0);
        std::memcpy(dst.Bits + size_t(y0) * bitsRow, src.Bits + size_t(y0) * bitsRow, rows * bitsRow);
        if (src.Fraction)
            std::memcpy(dst.Fraction + size_t(y0) * planeRow, src.Fraction + size_t(y0) * planeRow,
                        rows * planeRow);
    }, src.Width);
    // Copying the buffers does not carry the flags, so they are set here; RoundMasked is cleared
    // whatever the source holds.
    dst.FractionEnabled = src.FractionEnabled;
    dst.RoundMasked = FALSE;
}
