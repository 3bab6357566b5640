// Median-threshold alignment of three 24-megapixel exposures and the bicubic shift-and-rotate
// of a 24-megapixel RGB16 image, on one thread and on all cores.
// Inputs: bench/out/align-{m2,0,p2}.rgb and .grey (written by bench/align.sh) when present,
// else generated pictures of the same size.
#include "align/AlignTransform.h"
#include "align/CMedianThreshold.h"
#include "image/SourceImage.h"
#include "platform/base/ParallelRows.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr size_t kPixels = size_t(kWidth) * kHeight;

// A stand-in exposure: blocky texture seen at (x + dx, y + dy).
void MakeExposure(std::vector<BYTE>& v, int dx, int dy, int channels)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned cell =
                unsigned((x + dx + 64) / 24) * 7919u + unsigned((y + dy + 64) / 24) * 104729u;
            const BYTE g = BYTE((cell * 2654435761u) >> 24);
            for (int c = 0; c < channels; ++c)
                v[(size_t(y) * kWidth + x) * channels + c] = g;
        }
}

// The three exposures (0, -2 and +2 EV) with `channels` bytes per pixel: 3 the RGB files,
// 1 the grey files; each set is read on first use only, so a run holds what it measures.
const std::vector<BYTE>* Exposures(int channels)
{
    static std::vector<BYTE> sets[2][3];
    std::vector<BYTE>* set = sets[channels == 3];
    if (set[0].empty()) {
        const char* names[3] = {"0", "m2", "p2"};
        const int shifts[3][2] = {{0, 0}, {7, -4}, {-11, 5}};
        for (int i = 0; i < 3; ++i) {
            const std::string path =
                std::string("bench/out/align-") + names[i] + (channels == 3 ? ".rgb" : ".grey");
            set[i] = bench::ReadOrMake(path.c_str(), kPixels * channels, [&](std::vector<BYTE>& v) {
                MakeExposure(v, shifts[i][0], shifts[i][1], channels);
            });
        }
    }
    return set;
}

std::string ShiftLabel(const int a[2], const int b[2])
{
    char text[96];
    std::snprintf(text, sizeof text, "-2 EV (%+d,%+d) +2 EV (%+d,%+d)", a[0], a[1], b[0], b[1]);
    return text;
}

// Arg: thread count, 0 for all cores. Both pairs from the shared grey planes, as OpenCV gets
// them, or from the RGB exposures with the grey conversion included.
template <bool FromRgb>
void BM_MedianThresholdTwoPairs(benchmark::State& state)
{
    SetParallelThreadCount(int(state.range(0)));
    const std::vector<BYTE>* in = Exposures(FromRgb ? 3 : 1);
    CMedianThreshold mt;
    int shifts[2][2];
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            if constexpr (FromRgb)
                mt.Align(shifts[i], in[0].data(), kWidth, kHeight, in[i + 1].data(), kWidth,
                         kHeight);
            else
                mt.AlignGrey(shifts[i], in[0].data(), kWidth, kHeight, in[i + 1].data(),
                             kWidth, kHeight);
        }
        benchmark::DoNotOptimize(shifts);
    }
    SetParallelThreadCount(0);
    state.SetLabel(ShiftLabel(shifts[0], shifts[1]));
}

void BM_TransformImage16Rotate(benchmark::State& state)
{
    SetParallelThreadCount(int(state.range(0)));
    std::vector<WORD> rgb16(kPixels * 3);
    {
        const std::vector<BYTE> rgb = bench::ReadOrMake("bench/out/align-0.rgb", kPixels * 3,
                                                        [](std::vector<BYTE>& v) {
                                                            MakeExposure(v, 0, 0, 3);
                                                        });
        for (size_t i = 0; i < rgb16.size(); ++i)
            rgb16[i] = WORD(rgb[i] * 257);
    }
    SourceImage ref, exp;
    ref.Reset();
    exp.Reset();
    ref.Width = exp.Width = kWidth;
    ref.Height = exp.Height = kHeight;
    exp.Is16Bit = 1;
    exp.Rgb16 = rgb16.data();
    exp.OffsetX = 3;
    exp.OffsetY = -2;
    exp.RotationAngle = 1.5f;
    TransformImage16(ref, &exp);  // the aligned block exists from now on, as OpenCV's dst does
    for (auto _ : state) {
        TransformImage16(ref, &exp);
        benchmark::DoNotOptimize(exp.AlignedRgb16);
    }
    exp.Rgb16 = nullptr;
    FreeSourceBuffers(exp);
    SetParallelThreadCount(0);
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}

}  // namespace

BENCHMARK_TEMPLATE(BM_MedianThresholdTwoPairs, false)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_MedianThresholdTwoPairs, true)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TransformImage16Rotate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
