// Global tone mapping by histogram adjustment: pixels become a 16-bit log brightness and three
// gamma-encoded colour ratios; a brightness-to-display lookup comes from the clipped cumulative
// brightness histogram (no interval gets more contrast than a linear mapping would give it),
// with a linear exposure mapping when the histogram is too narrow or too sparse.
// All state is in a ToneMapState the caller owns and frees with free() (its histogram and
// lookup too); one state must not be used by two threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// CIE x, y of the red, green and blue primaries and of the white point.
struct ColorPrimaries {
    float xy[8];
};
extern const ColorPrimaries DefaultPrimaries;

// 3 x 3 single-precision, row-major, acting on column vectors.
using ColorMatrix = float[3][3];

// Flags of tmCreate; any other bits are ignored.
constexpr int32_t tmFlagHumanContrast = 0x1;
constexpr int32_t tmFlagMesopic = 0x2;
constexpr int32_t tmFlagLinear = 0x4;
constexpr int32_t tmFlagGrey = 0x80;
constexpr int32_t tmFlagSilent = 0x100;

// Status codes (texts in tmReportError); 5 to 7 are never raised.
constexpr int tmOk = 0;
constexpr int tmErrNoMemory = 1;
constexpr int tmErrBadArgument = 2;
constexpr int tmErrInvalidMapping = 3;
constexpr int tmErrCannotCompute = 4;

// Brightness is 128 ln(luminance); below the lowest counted value a pixel has none.
constexpr int16_t tmBrightnessMin = -2048;
constexpr int16_t tmNoBrightness = -2049;

struct ToneMapState {
    int32_t flags = 0;
    const ColorPrimaries* primaries = nullptr;  // not owned
    double gamma = 2.2;
    float weights[3] = {};       // luminance row of the balanced RGB-to-XYZ matrix
    int32_t divisors[3] = {};    // trunc(256 x weight^(1/gamma))
    double inputScale = 179.0;   // input channels to photometric units
    int16_t histMin = 10, histMax = -10;  // maximum below minimum: empty
    int32_t* histogram = nullptr;         // owned, malloc'ed
    int16_t lookupMin = 10, lookupMax = -10;
    uint16_t* lookup = nullptr;           // owned, malloc'ed
    int32_t lastError = 0;
    const char* lastErrorFunction = "NoErr";
};

// The heap the library takes its record, bins and lookup from (std::malloc); replaceable so
// that its out-of-memory paths can be exercised. Whatever it returns is released with free().
extern void* (*tmHeapAllocate)(size_t bytes);

// Null when the record cannot be allocated.
ToneMapState* tmCreate(int32_t flags, const ColorPrimaries* primaries, double gamma);
// input: R, G, B floats per pixel; colour may be null (brightness only).
int tmCvColors(ToneMapState* state, int16_t* brightness, uint8_t* colour, const float* input,
               int32_t n);
int tmAddHisto(ToneMapState* state, const int16_t* brightness, int32_t n, int32_t weight);
// displayRange: maximum over minimum display luminance (below 2: 32); displayMax a luminance
// (below 1: 100); gamma below 0.75: the state's.
int tmComputeMapping(ToneMapState* state, double gamma, double displayRange, double displayMax);
int tmFixedMapping(ToneMapState* state, double exposureMultiplier, double gamma);
// 3 output bytes per pixel with colour bytes, else 1.
int tmMapPixels(ToneMapState* state, uint8_t* out, const int16_t* brightness,
                const uint8_t* colour, int32_t n);
bool tmPrepareLookup(ToneMapState* state);
// Records the code in the state and prints "function: message!" unless silenced; returns code.
int tmReportError(const char* function, ToneMapState* state, int code);
double tmContrastThreshold(double luminance);

// Colour part.
void PrimariesToXyzMatrix(ColorMatrix out, const ColorPrimaries& primaries);
void WhiteBalanceMatrix(ColorMatrix out, float fromX, float fromY, float toX, float toY);
void PrimariesToBalancedXyz(ColorMatrix out, const ColorPrimaries& primaries);
// out = b x a; out may be a or b.
void ColorMatrixProduct(ColorMatrix out, const ColorMatrix a, const ColorMatrix b);
// bounds bit 1 tests the lower colour, bit 2 the upper; returns the bits that clamped.
int ClampToGamut(float colour[3], double brightness, int bounds, const float lower[3],
                 const float upper[3]);

// Frees the state's histogram, lookup and the state itself.
struct ToneMapStateDeleter {
    void operator()(ToneMapState* state) const;
};

// The tone-mapping bodies' fixed use of the library on n RGB float pixels (interleaved, as
// tmCvColors takes them), fed in chunks by convert(first, count, rgb) so the float copy stays
// small: flags 0, default primaries, gamma 2.2, histogram weight 1, default display, 3 bytes
// out per pixel. When the histogram is too sparse for the adjustment (code 4) the linear
// exposure mapping the library itself falls back to is used. Returns false, out untouched,
// when no mapping exists at all (no pixel with a brightness, or no memory). stage(k) is called
// after the state is made (0), the colours converted (1), the histogram added (2) and the
// mapping computed (3).
class HistogramChunkSource {
public:
    virtual ~HistogramChunkSource() = default;
    virtual void Convert(size_t first, size_t count, float* rgb) const = 0;
};
bool HistogramToneMapPixels(const HistogramChunkSource& source, size_t n, uint8_t* out,
                             const std::function<void(int)>& stage = {});
