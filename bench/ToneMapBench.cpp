// Every tone-mapping method's full-size run (target 1) on a 20-megapixel HDR image, beside the
// photographic local operator alone, in the same run: the table gives each method as
// a ratio to that operator. Fusion works from source exposures, not an HDR image: not here.
#include "hdr/CHDRIFIle.h"
#include "hdr/Rgbe.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "hdr/tonemap/PhotographicOperator.h"
#include "platform/is6/is6Filters.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 5472;  // 5472 x 3648: 19.96 megapixels, a 3:2 camera frame
constexpr int kHeight = 3648;

// Sky, sun, a dark room with a window and textured ground over five decades, scaled from the
// tests' scene so the methods meet the same kinds of regions.
const CHDRIFIle& Scene()
{
    static CHDRIFIle* hdr = [] {
        auto* image = new CHDRIFIle;
        image->Create(kWidth, kHeight);
        BYTE* p = image->GetData();
        unsigned state = 2026;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x, p += 4) {
                state = state * 1664525u + 1013904223u;
                const float grain = (float)(state >> 22) / 1023.0f;
                const float u = (float)x / kWidth, v = (float)y / kHeight;
                float c[3];
                if (v < 0.37f) {
                    const float lift = 1 + 2 * (0.37f - v) / 0.37f;
                    c[0] = 0.4f * lift, c[1] = 0.6f * lift, c[2] = 1.2f * lift;
                    const float du = (u - 0.75f) * 1.5f, dv = v - 0.15f;
                    if (du * du + dv * dv < 0.006f)
                        c[0] = 60, c[1] = 55, c[2] = 45;
                } else {
                    const float g = 0.05f + 0.15f * grain;
                    c[0] = g * 0.9f, c[1] = g * 1.1f, c[2] = g * 0.5f;
                }
                if (u > 0.08f && u < 0.42f && v > 0.44f && v < 0.88f) {
                    const float g = 0.002f + 0.018f * grain;
                    c[0] = g, c[1] = g * 0.95f, c[2] = g * 0.8f;
                    if (u > 0.17f && u < 0.27f && v > 0.53f && v < 0.69f)
                        c[0] = 3.0f, c[1] = 3.2f, c[2] = 3.6f;
                }
                EncodeRgbe(c[0], c[1], c[2], p);
            }
        return image;
    }();
    return *hdr;
}

// One float per pixel of the scene, cell(rgb) of its decoded colour.
template <typename Cell>
std::vector<float> ScenePlane(Cell cell)
{
    std::vector<float> plane((size_t)kWidth * kHeight);
    const BYTE* p = Scene().GetData();
    for (size_t i = 0; i < plane.size(); ++i, p += 4) {
        float rgb[3];
        DecodeRgbe(p, rgb);
        plane[i] = cell(rgb);
    }
    return plane;
}

void BM_ToneMapFull(benchmark::State& state)
{
    const int method = (int)state.range(0);
    CHDRIFIle& scene = const_cast<CHDRIFIle&>(Scene());
    CToneMappingProc proc;
    proc.HDRImage = &scene;
    proc.SetMethod(method);
    for (auto _ : state) {
        proc.Process(kTargetFull);
        benchmark::DoNotOptimize(proc.ToneMappedResult.GetBits());
    }
}
BENCHMARK(BM_ToneMapFull)
    ->ArgName("method")
    ->Arg(kMethodEyeCatching)
    ->Arg(kMethodUltraContrast)
    ->Arg(kMethodEnhancer)
    ->Arg(kMethodSmoothCompressor)
    ->Arg(kMethodAutoAdaptive)
    ->Arg(kMethodNegativeFilm)
    ->Arg(kMethodVividFilm)
    ->Arg(kMethodHelix)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The operator as PRO Negative Film calls it ("Slightly Textured"): eight scales, 1 to 43.
void BM_PhotographicOperator(benchmark::State& state)
{
    std::vector<float> in = ScenePlane([](const float* rgb) {
        return 0.212656f * rgb[0] + 0.715158f * rgb[1] + 0.072186f * rgb[2];
    });
    std::vector<float> out(in.size());
    FloatPlane input{in.data(), kWidth, kHeight}, output{out.data(), kWidth, kHeight};
    for (auto _ : state) {
        PhotographicToneMap(input, output, 0.55f, 2.5f, 8, 1, 43);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PhotographicOperator)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Enhancer's retinex alone, with the method's arguments, on a 0-255 luminance plane.
void BM_Retinex(benchmark::State& state)
{
    std::vector<float> in = ScenePlane([](const float* rgb) {
        const float y = 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
        return 255 * y / (y + 1);
    });
    std::vector<float> out(in.size());
    for (auto _ : state) {
        _is6_RetinexImage(in.data(), kWidth, kHeight, kWidth, out.data(), kWidth, 0, 25, 0.6,
                          6.8652, 1.024, 1.0, 255.0, 1537);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Retinex)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
