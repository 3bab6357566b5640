// The local photographic operator, the photoreceptor compression and the Ultra-Contrast and
// Auto-Adaptive methods at full size on one 20-megapixel HDR scene.
//   PhotographicBench --scene out.hdr           renders the scene (5472 x 3648) as Radiance
//   PhotographicBench --once OP scene.hdr       one run for /usr/bin/time -v: loads the scene,
//                                                runs OP (photographic, photoreceptor,
//                                                ultra-contrast, auto-adaptive), prints its time
//   PhotographicBench [benchmark flags]         Google Benchmark on bench/out/tonemap-20mp.hdr
//                                                (or $ZELIM_TONEMAP_SCENE) when present
#include "hdr/CHDRIFIle.h"
#include "hdr/FloatPlane.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "hdr/tonemap/PhotographicOperator.h"
#include "hdr/tonemap/ToneMapFilters.h"
#include "hdr/tonemap/ToneMapStages.h"
#include "platform/base/ParallelRows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Renders a synthetic high-range scene, and times tone-mapping operators on such a scene either
// once from the command line or under Google Benchmark. RunOnce() loads nothing itself: it takes a
// decoded picture, prepares what the chosen operator needs outside its clock, and returns the
// operator's seconds. Some of its branches free the picture's pixels to keep memory down, so the
// benchmarks, which share one cached scene, use it only for the operators that leave the scene
// intact and call the others directly on decoded planes.
constexpr int kWidth = 5472;
constexpr int kHeight = 3648;
// The peers' defaults: key 0.18, sharpening 1, eight scales from 1 to 43.
constexpr float kKey = 0.18f;
constexpr float kPhi = 1.0f;
constexpr int kScales = 8;
constexpr int kLowestScale = 1;
constexpr int kHighestScale = 43;
// Their photoreceptor defaults: brightness 0, full light adaptation.
constexpr float kIntensity = 0.0f;
constexpr float kAdaptation = 1.0f;

// A relative path, so the benchmarks have to be started from the folder that contains bench.
const char* const kDefaultScene = "bench/out/tonemap-20mp.hdr";

// Packs a color into three mantissa bytes and one shared exponent, scaled by the largest channel.
// For 1, 0.5, 0.25, frexp gives 0.5 with e = 1, the scale is 128, and the bytes are 128, 64, 32
// and 129.
void PutRgbe(BYTE* p, float r, float g, float b)
{
    const float top = std::max(r, std::max(g, b));
    // Black is stored as four zeros, which also keeps the division by top below away from zero.
    // Written as a negation, the test catches a NaN in top as well.
    if (!(top > 1e-32f)) {
        p[0] = p[1] = p[2] = p[3] = 0;
        return;
    }
    int e = 0;
    // The mantissa lies in [0.5, 1), so the largest channel lands between 128 and 255 and uses the
    // full precision of its byte.
    const double scale = std::frexp(top, &e) * 256.0 / top;
    p[0] = (BYTE)(r * scale);
    p[1] = (BYTE)(g * scale);
    p[2] = (BYTE)(b * scale);
    p[3] = (BYTE)(e + 128);
}

// A sky with a sun over a dark textured room with a lit window: about six decades of radiance.
bool RenderScene(const char* path)
{
    CHDRIFIle hdr;
    if (!hdr.Create(kWidth, kHeight))
        return false;
    // Each band writes only its own rows, and a pixel depends on nothing but x and y, so the
    // picture is the same however the rows are divided.
    ParallelRows(kHeight, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const float u = (float)x / kWidth, v = (float)y / kHeight;
                // A hash of the position stands in for a random generator, which would need state
                // shared between bands. The products wrap as unsigned, and the grain stays between
                // 0.96 and 1.04.
                const unsigned hash = (unsigned)(x * 73856093u) ^ (unsigned)(y * 19349663u);
                const float grain = 1 + 0.08f * ((float)(hash % 1000) / 1000 - 0.5f);
                float r, g, b;
                // The horizon waves between 0.4 and 0.5 of the height. The sky above it brightens
                // towards the top, reaching 7 in blue at v = 0.
                const float horizon = 0.45f + 0.05f * std::sin(u * 9);
                if (v < horizon) {
                    const float sky = 3.0f + 4.0f * (1 - v);
                    r = 0.7f * sky;
                    g = 0.85f * sky;
                    b = sky;
                } else {
                    // The sine product is mapped to 0..1, so t runs from 0.04 to 0.29 and never
                    // reaches black.
                    const float t = 0.04f + 0.25f * (0.5f + 0.5f * std::sin(x * 0.05f) *
                                                                std::cos(y * 0.031f));
                    r = 0.9f * t;
                    g = 0.75f * t;
                    b = 0.5f * t;
                    // The window spans u from 0.24 to 0.36, clear of the shadow corner that begins
                    // at 0.8, so the order of these two steps doesn't matter.
                    if (std::fabs(u - 0.3f) < 0.06f && std::fabs(v - 0.75f) < 0.08f) {
                        r += 20.0f;
                        g += 16.0f;
                        b += 10.0f;
                    }
                    if (u > 0.8f && v > 0.8f) {  // a deep shadow
                        r *= 0.01f;
                        g *= 0.01f;
                        b *= 0.01f;
                    }
                }
                // The distance is in fractions of the width and height, so the sun is an ellipse.
                // It falls to 1/e at about 0.014, which is some 77 pixels across but 52 down.
                const float d2 = (u - 0.7f) * (u - 0.7f) + (v - 0.2f) * (v - 0.2f);
                const float sun = 5e4f * std::exp(-d2 / 0.0002f);
                // The grain multiplies all three channels alike, so it varies brightness and
                // leaves the hue alone.
                PutRgbe(hdr.GetData() + ((size_t)y * kWidth + x) * 4, (r + sun) * grain,
                        (g + sun * 0.95f) * grain, (b + sun * 0.8f) * grain);
            }
    }, kWidth);
    return hdr.WriteRadiance(path) == 0;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Holds the decoded channels and luminance of a picture for one scope. The planes are separate
// from the RGBE pixels, so RunOnce() can free the picture once the constructor has finished.
struct Planes {
    FloatPlane r, g, b, y;
    explicit Planes(const CHDRIFIle& hdr)
    {
        for (FloatPlane* p : {&r, &g, &b, &y})
            p->Allocate(hdr.GetWidth(), hdr.GetHeight());
        DecodeRGBEPlanes(hdr, r, g, b, y);
    }
    ~Planes()
    {
        for (FloatPlane* p : {&r, &g, &b, &y})
            p->Release();
    }
};

// One operator on the loaded scene; returns its seconds (negative on failure).
double RunOnce(const std::string& op, CHDRIFIle& hdr)
{
    // Read up front, because the photographic branch still needs the size after it has freed the
    // picture.
    const int w = hdr.GetWidth(), h = hdr.GetHeight();
    if (op == "photographic") {
        // The operator's input is the luminance alone (the peers read XYZ): decode it, drop the
        // RGBE pixels, then run.
        FloatPlane y, out;
        y.Allocate(w, h);
        const BYTE* rgbe = hdr.GetData();
        const double* exponents = hdr.GetExponentTable();
        ParallelRows(h, [&](int y0, int y1) {
            for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i) {
                const BYTE* p = rgbe + i * 4;
                // An exponent byte of 0 marks black, whatever the other three bytes hold.
                const float f = p[3] ? (float)exponents[p[3]] * 179.0f : 0.0f;
                // The three weights add up to 1, so a gray pixel keeps its value as luminance.
                y.cells[i] = std::max(0.0f, 0.212656f * (p[0] * f) + 0.715158f * (p[1] * f) +
                                                0.072186f * (p[2] * f));
            }
        }, w);
        // Freed before the output plane is allocated, so the two never add to the peak together.
        // The caller's picture is empty from here on.
        hdr.Free();
        out.Allocate(w, h);
        const auto start = std::chrono::steady_clock::now();
        const int code =
            PhotographicToneMap(y, out, kKey, kPhi, kScales, kLowestScale, kHighestScale);
        // Taken before the planes are released, so the figure covers the operator alone.
        const double s = Seconds(start);
        y.Release();
        out.Release();
        return code == kPhotographicOk ? s : -1;
    }
    if (op == "photoreceptor") {
        // Decoding stays outside the clock here too, and the picture is emptied as in the branch
        // above.
        Planes planes(hdr);
        hdr.Free();
        const auto start = std::chrono::steady_clock::now();
        PhotoreceptorCompress(planes.r, planes.g, planes.b, planes.y, kIntensity, kAdaptation);
        return Seconds(start);
    }
    CToneMappingProc proc;
    CQuickBitmap& dest = proc.ToneMappedResult;
    dest.Create(w, h);
    const auto start = std::chrono::steady_clock::now();
    // The two ultra-contrast names differ only in the third float, 1.0 here and 0.5 in the blend
    // run.
    if (op == "ultra-contrast")
        proc.UltraContrastFromHDR(dest, hdr, 1.0f, 0.2f, 1.0f, 5.0f, 0.7f, 0.5f);
    else if (op == "ultra-contrast-blend")
        proc.UltraContrastFromHDR(dest, hdr, 1.0f, 0.2f, 0.5f, 5.0f, 0.7f, 0.5f);
    else if (op == "auto-adaptive")
        proc.AutoAdaptiveFromHDR(dest, hdr, 0.4f, 4.5f, 0.5f, 1.0f);
    else
        return -1;
    return Seconds(start);
}

// Loads the scene on the first call and keeps it for all benchmarks; the pointer stays owned here.
// A failed load is remembered too, so later benchmarks get null at once and skip rather than
// trying the file again.
CHDRIFIle* Scene()
{
    static CHDRIFIle hdr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const char* path = std::getenv("ZELIM_TONEMAP_SCENE");
        // The environment variable wins over the default path. Freeing after a failed read drops
        // anything partly loaded, so HasData() below can decide the result.
        if (hdr.ReadRadiance(path ? path : kDefaultScene) != 0)
            hdr.Free();
    }
    return hdr.HasData() ? &hdr : nullptr;
}

void BM_Photographic(benchmark::State& state)
{
    CHDRIFIle* hdr = Scene();
    if (!hdr) {
        state.SkipWithError("no scene: run PhotographicBench --scene first");
        return;
    }
    // Decoded once for all iterations, as the operator writes to a plane of its own.
    Planes planes(*hdr);
    FloatPlane out;
    out.Allocate(hdr->GetWidth(), hdr->GetHeight());
    // The number of scales comes from the benchmark argument, so kScales applies only to the
    // --once run.
    for (auto _ : state)
        PhotographicToneMap(planes.y, out, kKey, kPhi, (int)state.range(0), kLowestScale,
                            kHighestScale);
    out.Release();
}
BENCHMARK(BM_Photographic)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Photoreceptor(benchmark::State& state)
{
    CHDRIFIle* hdr = Scene();
    if (!hdr) {
        state.SkipWithError("no scene");
        return;
    }
    for (auto _ : state) {
        // The operator is given no separate output, so every iteration decodes fresh planes, with
        // the clock stopped, to start from the same input.
        state.PauseTiming();
        Planes planes(*hdr);
        state.ResumeTiming();
        PhotoreceptorCompress(planes.r, planes.g, planes.b, planes.y, kIntensity, kAdaptation);
    }
}
BENCHMARK(BM_Photoreceptor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Method(benchmark::State& state, const char* op)
{
    CHDRIFIle* hdr = Scene();
    if (!hdr) {
        state.SkipWithError("no scene");
        return;
    }
    // The whole call is timed here, including the construction of the processor and its result
    // bitmap, which the seconds returned by RunOnce() leave out.
    for (auto _ : state)
        RunOnce(op, *hdr);  // the methods keep the scene
}
// The last argument is passed on as op and must match a name RunOnce() knows; the second one only
// labels the result.
BENCHMARK_CAPTURE(BM_Method, UltraContrast, "ultra-contrast")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Method, UltraContrastBlend, "ultra-contrast-blend")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Method, AutoAdaptive, "auto-adaptive")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // The program's own modes are handled before Google Benchmark sees the arguments. With a wrong
    // number of arguments they fall through to it.
    if (argc == 3 && std::strcmp(argv[1], "--scene") == 0)
        return RenderScene(argv[2]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        CHDRIFIle hdr;
        const auto start = std::chrono::steady_clock::now();
        if (hdr.ReadRadiance(argv[3]) != 0) {
            std::fprintf(stderr, "cannot read %s\n", argv[3]);
            return 1;
        }
        const double load = Seconds(start);
        const double s = RunOnce(argv[2], hdr);
        // Negative means the operator failed or its name is unknown. An unknown name is noticed
        // only after the scene has been loaded.
        if (s < 0)
            return 1;
        std::printf("%s: load %.3f s, operator %.3f s\n", argv[2], load, s);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
