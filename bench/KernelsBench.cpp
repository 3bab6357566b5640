// Stack blur and Laplacian pyramid on 24 megapixels, on one thread and on all cores.
// Input: bench/out/kernels-24mp.rgb (6000 x 4000 RGB, written by bench/kernels.sh) when
// present, else a generated image of the same size.
#include "image/CGaussianRecBlur.h"
#include "image/CLaplacePyramid.h"
#include "platform/base/ParallelRows.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Times two image kernels on one shared 6000 x 4000 RGB picture, which is loaded or generated on
// first use and then kept for the life of the process. The pyramid reads that picture directly,
// while the blur gets its own gray copy. Each benchmark sets the process-wide thread count from
// its argument before preparing its input and puts it back to 0 after the loop, so the setting
// doesn't leak into the next one.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

const std::vector<BYTE>& InputRGB()
{
    // Both benchmarks first call this ahead of their timed loops, so reading or generating the
    // 72,000,000 bytes isn't measured.
    static const std::vector<BYTE> rgb = bench::ReadOrMake(
        "bench/out/kernels-24mp.rgb", size_t(kWidth) * kHeight * 3, [](std::vector<BYTE>& v) {
            unsigned state = 12345;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    for (int c = 0; c < 3; ++c) {
                        // Unsigned arithmetic wraps, and the fixed seed gives the same noise on
                        // every run. Only the top four bits are used, 0 to 15, as the low bits of
                        // such a generator repeat quickly.
                        state = state * 1103515245u + 12345u;
                        const double base =
                            127 + 100 * std::sin(x * 0.003 * (c + 1)) * std::cos(y * 0.002);
                        v[(size_t(y) * kWidth + x) * 3 + c] =
                            static_cast<BYTE>(std::fmin(255, std::fmax(0, base + (state >> 28))));
                    }
        });
    return rgb;
}

std::vector<BYTE> InputGray()
{
    const std::vector<BYTE>& rgb = InputRGB();
    std::vector<BYTE> g(size_t(kWidth) * kHeight);
    // The weights 1, 2, 1 are summed as int, so white gives 1020 / 4 = 255 and still fits a byte.
    for (size_t i = 0; i < g.size(); ++i)
        g[i] = static_cast<BYTE>((rgb[3 * i] + 2 * rgb[3 * i + 1] + rgb[3 * i + 2]) / 4);
    return g;
}

// Arg: thread count, 0 for all cores.
void BM_StackBlurRadius40(benchmark::State& state)
{
    SetParallelThreadCount(static_cast<int>(state.range(0)));
    std::vector<BYTE> gray = InputGray();
    for (auto _ : state) {
        CGaussianRecBlur().StackBlur8(gray.data(), kWidth, kHeight, 40, 40);
        // Makes the compiler treat the blurred bytes as read, so the work can't be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    SetParallelThreadCount(0);
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

void BM_LaplacianBuildCollapse10(benchmark::State& state)
{
    SetParallelThreadCount(static_cast<int>(state.range(0)));
    const std::vector<BYTE>& rgb = InputRGB();
    CLaplacePyramid pyramid;
    for (auto _ : state) {
        pyramid.BuildLaplacian(rgb.data(), kWidth, kHeight, 10, false);
        pyramid.Collapse();
        benchmark::DoNotOptimize(pyramid.GetLevelData(0));
    }
    SetParallelThreadCount(0);
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

}  // namespace

// Real time is reported because the CPU time of the calling thread would leave out work done on
// other threads.
BENCHMARK(BM_StackBlurRadius40)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LaplacianBuildCollapse10)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
