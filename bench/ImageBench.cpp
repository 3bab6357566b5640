// Resizing a 20-megapixel RGB image to a quarter and turning it by 90 degrees, on one core and
// on all of them. bench/image.sh runs this beside ImageMagick on the same picture.
#include "image/CISImageEx.h"
#include "platform/base/ParallelRows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

namespace {

// Times quarter-size resampling with three methods and a 90-degree turn, each on one core and on
// all cores. The benchmarks share one cached source picture, fetched before the timed loop so that
// its loading is not measured. Each sets the thread count from its argument before its loop.
constexpr UINT kWidth = 5472;
constexpr UINT kHeight = 3648;

// The PPM bench/image.sh renders (ZELIM_BENCH_PPM), else a smooth pattern with noise.
const CISImageEx& Source()
{
    static CISImageEx img;
    if (!img.IsEmpty())
        return img;
    img.Create(kWidth, kHeight, 24);
    BYTE* p = img.GetPixels();
    if (const char* path = std::getenv("ZELIM_BENCH_PPM")) {
        if (FILE* f = std::fopen(path, "rb")) {
            unsigned w = 0, h = 0, maxval = 0;
            // A picture of another size is not scaled; it falls through to the generated pattern.
            if (std::fscanf(f, "P6 %u %u %u", &w, &h, &maxval) == 3 && w == kWidth &&
                h == kHeight) {
                // Skips the single whitespace byte after the maximum value; otherwise the samples
                // would be shifted by one byte.
                std::fgetc(f);
                const size_t got = std::fread(p, 1, size_t(w) * h * 3, f);
                std::fclose(f);
                if (got == size_t(w) * h * 3)
                    return img;
            } else {
                std::fclose(f);
            }
        }
    }
    // The fixed seed gives the same noise on every run, so timings stay comparable. After a short
    // read the pattern overwrites the whole buffer.
    std::mt19937 rng(1);
    // p runs through all rows without a gap: 5472 x 3 is 16,416 bytes, already a multiple of four.
    for (UINT y = 0; y < kHeight; ++y)
        for (UINT x = 0; x < kWidth; ++x, p += 3) {
            p[0] = BYTE((x * 255) / kWidth + rng() % 16);
            p[1] = BYTE((y * 255) / kHeight);
            p[2] = BYTE(((x ^ y) & 255));
        }
    return img;
}

void UseThreads(benchmark::State& state)
{
    SetParallelThreadCount(state.range(0) == 0 ? 0 : int(state.range(0)));
    if (state.range(0) == 0)
        SetParallelThreadCount(int(std::thread::hardware_concurrency()));
}

void ResizeQuarter(benchmark::State& state, int method)
{
    const CISImageEx& src = Source();
    UseThreads(state);
    for (auto _ : state) {
        CISImageEx dst;
        // A quarter of each side, 1368 x 912, so a sixteenth of the pixels. dst is new each time,
        // so its allocation is timed too.
        dst.ResampleFrom(src, kWidth / 4, kHeight / 4, method, 0);
        benchmark::DoNotOptimize(dst.GetPixels());
    }
}

void BM_ResizeQuarterTwoPass(benchmark::State& state)
{
    ResizeQuarter(state, kResampleTwoPass);
}

void BM_ResizeQuarterLanczos(benchmark::State& state)
{
    ResizeQuarter(state, kIs6ResizeLanczos3);
}

void BM_ResizeQuarterBilinear(benchmark::State& state)
{
    ResizeQuarter(state, kIs6ResizeBilinear);
}

void BM_Rotate90(benchmark::State& state)
{
    CISImageEx img;
    // Rotate changes the image itself, so it works on a copy of the shared source. Successive
    // turns alternate between 5472 x 3648 and 3648 x 5472.
    img.Copy(Source());
    UseThreads(state);
    for (auto _ : state) {
        img.Rotate(90);
        benchmark::DoNotOptimize(img.GetPixels());
    }
}

// 1 = one core, 0 = every core.
BENCHMARK(BM_ResizeQuarterTwoPass)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall-clock time is used because the default, the calling thread's CPU time, would leave out work
// done on other threads.
BENCHMARK(BM_ResizeQuarterLanczos)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResizeQuarterBilinear)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Rotate90)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
