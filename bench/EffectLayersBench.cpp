// Every built-in effect layer type at 24 megapixels, beside the Normal blend of the same size
// measured in the same run; and the Gaussian Blur and Sharpen layers at several radii, which
// bench/effects.sh sets beside ImageMagick's -blur and -unsharp on the same picture.
#include "effects/BlendKernels.h"
#include "effects/CLayerMaster.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "platform/base/ParallelRows.h"

#include "bench/Pictures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kFirstType = 2;
constexpr int kBlurType = 5;
constexpr int kSharpenType = 13;
constexpr int kTextureType = 15;
constexpr int kDrawTextType = 26;
constexpr int kMatchType = 27;
constexpr int kBrContrastType = 16;

// The bench picture (ZELIM_BENCH_BASE_PPM, 6000 x 4000), else a ramp with a pattern.
const std::vector<BYTE>& BaseRgb()
{
    static const std::vector<BYTE> rgb = [] {
        std::vector<BYTE> pixels(size_t(kWidth) * kHeight * 3);
        if (const char* path = std::getenv("ZELIM_BENCH_BASE_PPM"))
            if (FILE* f = std::fopen(path, "rb")) {
                unsigned w = 0, h = 0, maxval = 0;
                const bool ok = std::fscanf(f, "P6 %u %u %u", &w, &h, &maxval) == 3 &&
                                w == kWidth && h == kHeight && std::fgetc(f) != EOF &&
                                std::fread(pixels.data(), 1, pixels.size(), f) == pixels.size();
                std::fclose(f);
                if (ok)
                    return pixels;
            }
        BYTE* p = pixels.data();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x, p += 3) {
                p[0] = BYTE(x * 255 / kWidth);
                p[1] = BYTE(y * 255 / kHeight);
                p[2] = BYTE((x ^ y) & 255);
            }
        return pixels;
    }();
    return rgb;
}

void LoadBase(CQuickBitmap& bitmap)
{
    bitmap.EnableFraction(TRUE);
    bitmap.FromRGB(BaseRgb().data(), kWidth, kHeight);
}

// A 640 x 400 picture file for the Texture File and Match Colors layers.
std::string PictureFile(int channels)
{
    const char* out = std::getenv("ZELIM_BENCH_OUT");
    return bench::WritePatternFile(std::string(out ? out : ".") + (channels == 4 ? "/effects-texture.png"
                                                                                 : "/effects-reference.png"),
                                   channels);
}

std::unique_ptr<CLayer> MakeLayer(int type)
{
    CLayerMaster stack;
    std::unique_ptr<CLayer> layer(stack.CreateLayer(type));
    if (type == kTextureType) {
        static const std::string texture = PictureFile(4);
        layer->GetParameters().SetName(0, texture.c_str());
    } else if (type == kMatchType) {
        static const std::string reference = PictureFile(3);
        layer->GetParameters().SetName(1, reference.c_str());
    } else if (type == kDrawTextType) {
        layer->GetParameters().SetName(0, "ZELIM 6 effect layers");
    } else if (type == kBrContrastType) {
        layer->SetParamValue(0, 20);  // at 0, 0 the layer returns at once
        layer->SetParamValue(1, 20);
    }
    return layer;
}

void AllCores() { SetParallelThreadCount(int(std::thread::hardware_concurrency())); }

void BM_NormalBlend(benchmark::State& state)
{
    AllCores();
    CQuickBitmap layer, composite;
    LoadBase(layer);
    LoadBase(composite);
    for (auto _ : state)
        BlendImages(kBlendNormal, 255 * 0.6, layer, composite);
}

// One layer's Apply at its defaults; the copy of the input is not timed.
void BM_Layer(benchmark::State& state)
{
    AllCores();
    const int type = int(state.range(0));
    std::unique_ptr<CLayer> layer = MakeLayer(type);
    state.SetLabel(layer ? layer->Name.GetString() : "none");
    CQuickBitmap bitmap;
    for (auto _ : state) {
        state.PauseTiming();
        LoadBase(bitmap);
        state.ResumeTiming();
        layer->Apply(bitmap, 1.0);
    }
}

// Gaussian Blur or Sharpen (range 0) at radius range(1) / 10.
void BM_Radius(benchmark::State& state)
{
    AllCores();
    const int type = int(state.range(0));
    const double radius = state.range(1) / 10.0;
    std::unique_ptr<CLayer> layer = MakeLayer(type);
    layer->SetParamValue(type == kBlurType ? 0 : 1, radius);
    CQuickBitmap bitmap;
    for (auto _ : state) {
        state.PauseTiming();
        LoadBase(bitmap);
        state.ResumeTiming();
        layer->Apply(bitmap, 1.0);
    }
}

}  // namespace

BENCHMARK(BM_NormalBlend)->Unit(benchmark::kMillisecond)->UseRealTime();
// One iteration each: the untimed copy of the input costs more than some layers.
BENCHMARK(BM_Layer)
    ->DenseRange(kFirstType, kLayerBuiltInCount - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Radius)
    ->ArgsProduct({{kBlurType, kSharpenType}, {10, 25, 100, 500}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
