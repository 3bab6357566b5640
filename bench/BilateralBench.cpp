// The imaging library's bilateral filter on 24 megapixels, one thread and all cores.
// Input: bench/out/bilateral-24mp.rgb (6000 x 4000 RGB, written by bench/bilateral.sh) when
// present, else a generated image of the same size.
#include "platform/base/ParallelRows.h"
#include "platform/is6/is6Filters.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

const std::vector<BYTE>& InputRGB()
{
    static const std::vector<BYTE> rgb = bench::ReadOrMake(
        "bench/out/bilateral-24mp.rgb", size_t(kWidth) * kHeight * 3, [](std::vector<BYTE>& v) {
            unsigned state = 2024;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    for (int c = 0; c < 3; ++c) {
                        state = state * 1664525u + 1013904223u;
                        const int base = ((x / 400 + y / 300) % 2) ? 190 : 60;
                        v[(size_t(y) * kWidth + x) * 3 + c] =
                            BYTE(base + int(state >> 28) - 8 + c * 10);
                    }
        });
    return rgb;
}

// radius 1 on 6000 px is a spatial sigma of 15 px; strength 30 a range sigma of 38.4 levels.
void BM_Bilateral(benchmark::State& state)
{
    SetParallelThreadCount(int(state.range(0)));
    const int radius = int(state.range(1));
    const std::vector<BYTE>& src = InputRGB();
    std::vector<BYTE> dst(src.size());
    for (auto _ : state) {
        _is6_BilateralFilterImage(src.data(), kWidth, kHeight, 3, kWidth * 3, dst.data(),
                                  kWidth * 3, radius, 0, 30.0, 263);
        benchmark::DoNotOptimize(dst.data());
    }
    SetParallelThreadCount(0);
}
BENCHMARK(BM_Bilateral)
    ->ArgsProduct({{1, 0}, {1, 10}})
    ->ArgNames({"threads", "radius"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
