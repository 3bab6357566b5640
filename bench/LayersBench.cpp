// The layer stack at 24 megapixels: a 10-layer render with mixed blend modes and a mask
// (reported per layer), and the Normal, Multiply, Screen and Overlay blends on their own.
// bench/layers.sh runs this beside ImageMagick's -compose on the same two pictures.
#include "effects/BlendKernels.h"
#include "effects/CLayerMaster.h"
#include "image/CQuickBitmap.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/ParallelRows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kBenchLayerType = 2;  // a layer that blends its input unchanged

// Top-down RGB of the PPM named by the variable, else a smooth pattern with noise.
std::vector<BYTE> ReadRgb(const char* variable, uint32_t seed)
{
    std::vector<BYTE> rgb(size_t(kWidth) * kHeight * 3);
    if (const char* path = std::getenv(variable))
        if (FILE* f = std::fopen(path, "rb")) {
            unsigned w = 0, h = 0, maxval = 0;
            const bool ok = std::fscanf(f, "P6 %u %u %u", &w, &h, &maxval) == 3 && w == kWidth &&
                            h == kHeight && std::fgetc(f) != EOF &&
                            std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
            std::fclose(f);
            if (ok)
                return rgb;
        }
    std::mt19937 rng(seed);
    BYTE* p = rgb.data();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, p += 3) {
            p[0] = BYTE((x * 255) / kWidth + rng() % 16);
            p[1] = BYTE((y * 255) / kHeight);
            p[2] = BYTE((x ^ (y * seed)) & 255);
        }
    return rgb;
}

const std::vector<BYTE>& BaseRgb()
{
    static const std::vector<BYTE> rgb = ReadRgb("ZELIM_BENCH_BASE_PPM", 3);
    return rgb;
}

const std::vector<BYTE>& LayerRgb()
{
    static const std::vector<BYTE> rgb = ReadRgb("ZELIM_BENCH_LAYER_PPM", 7);
    return rgb;
}

void UseThreads(benchmark::State& state)
{
    SetParallelThreadCount(state.range(0) == 0 ? int(std::thread::hardware_concurrency())
                                               : int(state.range(0)));
}

// Records when each layer starts, through the progress calls the render makes per layer.
class LayerClock : public IProgressSink {
public:
    void SetRange(int, int) override {}
    int SetPos(int position) override
    {
        starts.push_back({position, std::chrono::steady_clock::now()});
        return 0;
    }
    void SetStatus(const char*) override {}
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override { return FALSE; }
    std::vector<std::pair<int, std::chrono::steady_clock::time_point>> starts;
};

void BM_RenderStack10(benchmark::State& state)
{
    UseThreads(state);
    RegisterLayerClass(kBenchLayerType, []() -> CLayer* { return new CLayer; });
    CQuickBitmap toneMapped, output;
    toneMapped.EnableFraction(TRUE);
    toneMapped.FromRGB(BaseRgb().data(), kWidth, kHeight);
    output.EnableFraction(TRUE);
    output.Create(kWidth, kHeight);

    CLayerMaster stack;
    stack.InitMainLayer();
    const struct {
        int type, blend, opacity;
    } layers[] = {{kLayerInputFile, kBlendOverlay, 60}, {kBenchLayerType, kBlendMultiply, 100},
                  {kBenchLayerType, kBlendScreen, 80},  {kBenchLayerType, kBlendSoftLight, 70},
                  {kLayerInputFile, kBlendMaskLayer, 100}, {kBenchLayerType, kBlendColor, 100},
                  {kBenchLayerType, kBlendNormal, 50},  {kBenchLayerType, kBlendLinearLight, 40},
                  {kBenchLayerType, kBlendDifference, 30}};
    for (const auto& l : layers) {
        CLayer* layer = stack.AddLayer(l.type, -1, "");
        layer->Blend = l.blend;
        layer->Opacity = l.opacity;
    }
    std::vector<double> layerMs(size_t(stack.GetCount()), 0.0);
    for (auto _ : state) {
        LayerClock clock;
        stack.Render(toneMapped, LayerRgb().data(), kWidth, kHeight, output, 1.0, 0, &clock);
        clock.starts.push_back({stack.GetCount(), std::chrono::steady_clock::now()});
        for (size_t i = 0; i + 1 < clock.starts.size(); ++i)
            layerMs[size_t(clock.starts[i].first)] += std::chrono::duration<double, std::milli>(
                clock.starts[i + 1].second - clock.starts[i].second).count();
        benchmark::DoNotOptimize(output.GetBits());
    }
    state.counters["per_layer"] = benchmark::Counter(
        stack.GetCount(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Milliseconds of each layer, named by position and blend mode.
    for (int i = 0; i < stack.GetCount(); ++i) {
        const CLayer* layer = stack.GetLayer(i);
        char name[64];
        std::snprintf(name, sizeof name, "L%d_%s%s", i, BlendModeName(layer->Blend),
                      layer->Type == kLayerInputFile ? "_0EV" : "");
        for (char* c = name; *c; ++c)
            if (*c == ' ')
                *c = '_';
        state.counters[name] = layerMs[size_t(i)] / double(state.iterations());
    }
    UnregisterLayerClass(kBenchLayerType);
    SetParallelThreadCount(0);
}

// One blend of the layer picture over the base picture, the composite with its hundredths
// plane as the stack keeps it; the copy restoring the composite is not timed.
void BM_Blend(benchmark::State& state)
{
    UseThreads(state);
    const int mode = int(state.range(1));
    CQuickBitmap layer, base, composite;
    layer.FromRGB(LayerRgb().data(), kWidth, kHeight);
    base.EnableFraction(TRUE);
    base.FromRGB(BaseRgb().data(), kWidth, kHeight);
    composite.Copy(base);
    for (auto _ : state) {
        BlendImages(mode, 255, layer, composite);
        benchmark::DoNotOptimize(composite.GetBits());
        state.PauseTiming();
        composite.Copy(base);
        state.ResumeTiming();
    }
    state.SetLabel(BlendModeName(mode));
    SetParallelThreadCount(0);
}

}  // namespace

BENCHMARK(BM_RenderStack10)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Blend)
    ->ArgsProduct({{1, 0}, {kBlendNormal, kBlendMultiply, kBlendScreen, kBlendOverlay}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
