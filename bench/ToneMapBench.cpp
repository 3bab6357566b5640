// Every tone-mapping method's full-size run (target 1) on a 20-megapixel HDR image, beside the
// photographic local operator alone in the same run, so each method's time reads as a multiple
// of that operator's; and the Enhancer's retinex alone.
//   ToneMapBench --render in.hdr W H m2.rgb 0.rgb p2.rgb outdir   every method once at full
//       size on a merged picture (fusion and Pseudo HDR from its exposures); prints each time
//       and writes each result, 1600 pixels wide, as outdir/tonemap-<name>.ppm
//   ToneMapBench [benchmark flags]                                Google Benchmark
#include "image/SourceImage.h"
#include "hdr/CHDRIFIle.h"
#include "hdr/Rgbe.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "hdr/tonemap/PhotographicOperator.h"
#include "platform/base/CPtrArray.h"
#include "platform/is6/is6Filters.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times the tone-mapping methods in two ways, chosen by the first argument. The benchmarks share
// one synthetic scene, built on first use and kept; the whole-method runs take it as RGBE, while
// the two single operators take a float plane decoded from it. The render mode instead reads a
// merged picture and three raw exposures, runs a table of methods over them with a new processor
// for each, and writes every result reduced for viewing.
constexpr int kWidth = 5472;  // 5472 x 3648: 19.96 megapixels, a 3:2 camera frame
constexpr int kHeight = 3648;

// Sky, sun, a dark room with a window and textured ground over five decades, scaled from the
// tests' scene so the methods meet the same kinds of regions.
const CHDRIFIle& Scene()
{
    // Built once by the first caller and never freed, so references to it hold until the process
    // ends. The benchmarks ask for it before their timed loops, which keeps the building out of
    // the figures.
    static CHDRIFIle* hdr = [] {
        auto* image = new CHDRIFIle;
        image->Create(kWidth, kHeight);
        BYTE* p = image->GetData();
        unsigned state = 2026;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x, p += 4) {
                // Unsigned overflow wraps by definition, and the fixed seed gives the same grain
                // in each run. The state advances at every pixel, also where the grain goes
                // unused, so changing one region leaves the others' grain alone.
                state = state * 1664525u + 1013904223u;
                // The shift keeps the top 10 bits, 0 to 1023, so grain runs from 0 to 1 inclusive.
                const float grain = (float)(state >> 22) / 1023.0f;
                const float u = (float)x / kWidth, v = (float)y / kHeight;
                float c[3];
                if (v < 0.37f) {
                    // Lift is 1 at the horizon (v = 0.37) and 3 at the top edge (v = 0), so blue
                    // climbs from 1.2 to 3.6.
                    const float lift = 1 + 2 * (0.37f - v) / 0.37f;
                    c[0] = 0.4f * lift, c[1] = 0.6f * lift, c[2] = 1.2f * lift;
                    // The 1.5 is the frame's width over its height, which makes the sun round: its
                    // radius is the root of 0.006, about 0.077 of the height or 283 pixels.
                    const float du = (u - 0.75f) * 1.5f, dv = v - 0.15f;
                    if (du * du + dv * dv < 0.006f)
                        c[0] = 60, c[1] = 55, c[2] = 45;
                } else {
                    const float g = 0.05f + 0.15f * grain;
                    c[0] = g * 0.9f, c[1] = g * 1.1f, c[2] = g * 0.5f;
                }
                // The room is painted over the ground already chosen, and its window over the
                // room, so these tests must stay after the ground and in this order.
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
    // The processor takes a non-const pointer. The scene is shared by all the benchmarks, so a
    // method that wrote to it would change what later ones measure.
    CHDRIFIle& scene = const_cast<CHDRIFIle&>(Scene());
    CToneMappingProc proc;
    proc.HDRImage = &scene;
    proc.SetMethod(method);
    for (auto _ : state) {
        proc.Process(kTargetFull);
        benchmark::DoNotOptimize(proc.ToneMappedResult.GetBits());
    }
}
// Fusion is absent because it works from the exposures, and only HDRImage is set here. Real time
// is reported because the main thread's CPU time would leave out work done on other threads.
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
    // The weights add up to 1, so a grey pixel keeps its value; the plane stays linear and is not
    // limited to 1.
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
        // Squeezes open-ended luminance below 255: 1 becomes 127.5 and the sun's 60 would come to
        // about 251.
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

// Writes the bitmap averaged down to `width` pixels across, as a binary PPM.
bool WriteReduced(const CQuickBitmap& image, int width, const std::string& path)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    if (w <= 0 || h <= 0)
        return false;
    // A picture narrower than the request keeps its own size; nothing is enlarged. At 1600 across,
    // 5472 x 3648 becomes 1600 x 1066, the fraction dropped.
    width = std::min(width, w);
    const int height = std::max(1, (int)((double)h * width / w));
    std::vector<BYTE> out((size_t)width * height * 3);
    for (int y = 0; y < height; ++y) {
        // Each output row averages source rows y0 up to but not including y1. For 3648 rows into
        // 1066, row 0 takes 0 to 2 and row 1 takes 3 to 5. The max keeps at least one row in the
        // box, so the division below is never by zero.
        const int y0 = (int)((double)y * h / height);
        const int y1 = std::max(y0 + 1, (int)((double)(y + 1) * h / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = (int)((double)x * w / width);
            const int x1 = std::max(x0 + 1, (int)((double)(x + 1) * w / width));
            double sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    double c[3];
                    image.GetPixel(sx, sy, c[0], c[1], c[2]);
                    for (int k = 0; k < 3; ++k)
                        sum[k] += c[k];
                }
            // Adding 0.5 rounds to nearest, as the cast truncates; the clamp comes before the cast
            // because a double outside the byte's range has no defined conversion.
            for (int k = 0; k < 3; ++k)
                out[((size_t)y * width + x) * 3 + k] =
                    (BYTE)std::clamp(sum[k] / ((x1 - x0) * (y1 - y0)) + 0.5, 0.0, 255.0);
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // The file is closed even after a short write, and a failed close counts as failure because
    // buffered bytes may only reach the disk there.
    return std::fclose(f) == 0 && ok;
}

// Returns 2 for missing arguments and 1 for an unreadable input; a method without a result is only
// reported in its printed line, and the remaining methods still run.
int RenderOnce(int argc, char** argv)
{
    if (argc < 9) {
        std::fprintf(stderr,
                     "usage: ToneMapBench --render in.hdr W H m2.rgb 0.rgb p2.rgb outdir\n");
        return 2;
    }
    CHDRIFIle hdr;
    if (hdr.ReadRadiance(argv[2]) != 0) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    const float ev[3] = {-2, 0, 2};
    // Owns the exposures' bytes, which the records only point to; declared ahead of them, it is
    // destroyed after them.
    std::vector<std::unique_ptr<BYTE[]>> pixels;
    SourceImage records[3];
    CPtrArray sources;
    for (int i = 0; i < 3; ++i) {
        const size_t bytes = (size_t)w * h * 3;
        pixels.emplace_back(new BYTE[bytes]);
        std::ifstream in(argv[5 + i], std::ios::binary);
        // The raw files carry no size, so W and H must match them: a file shorter than W x H x 3
        // bytes is refused, and bytes beyond that are not read.
        if (!in.read(reinterpret_cast<char*>(pixels.back().get()), (std::streamsize)bytes)) {
            std::fprintf(stderr, "cannot read %s\n", argv[5 + i]);
            return 1;
        }
        records[i].Reset();
        records[i].AlignedRgb8 = pixels.back().get();
        records[i].AlignedWidth = w;
        records[i].AlignedHeight = h;
        records[i].ExposureValue = ev[i];
        // Two to the power of the exposure value: -2, 0 and 2 give 0.25, 1 and 4. The files must
        // therefore come in that order, with the middle one as the reference.
        records[i].ExposureFactor = std::exp2(ev[i]);
        records[i].IsReference = ev[i] == 0;
        sources.Add(&records[i]);
    }
    const std::string outDir = argv[8];
    // The name becomes part of the output file's name, so two entries sharing one would overwrite
    // each other.
    const struct {
        const char* name;
        int method;
        bool pseudoHdr;
    } runs[] = {
        {"eye-catching", kMethodEyeCatching, false},
        {"ultra-contrast", kMethodUltraContrast, false},
        {"enhancer", kMethodEnhancer, false},
        {"fusion", kMethodFusion, false},
        {"smooth-compressor", kMethodSmoothCompressor, false},
        {"auto-adaptive", kMethodAutoAdaptive, false},
        {"negative-film", kMethodNegativeFilm, false},
        {"vivid-film", kMethodVividFilm, false},
        {"helix", kMethodHelix, false},
        {"enhancer-pseudo-hdr", kMethodEnhancer, true},
    };
    for (const auto& run : runs) {
        // New for each run, so no processor state passes between methods; the bitmaps are declared
        // first to outlive the processor that points to them.
        CQuickBitmap view, live;
        CToneMappingProc proc;
        proc.HDRImage = &hdr;
        proc.SourceImages = &sources;
        proc.PreviewTarget = &view;
        proc.LivePreviewTarget = &live;
        proc.PreviewWidth = proc.PreviewHeight = 1200;
        proc.PseudoHDR = run.pseudoHdr;
        proc.SetMethod(run.method);
        const auto t0 = std::chrono::steady_clock::now();
        proc.Process(kTargetFull);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The clock has already been read, so reducing and writing the picture are not counted.
        const std::string path = outDir + "/tonemap-" + run.name + ".ppm";
        const bool written = WriteReduced(proc.ToneMappedResult, 1600, path);
        std::printf("%-20s %7.3f s  %s\n", run.name, seconds,
                    written ? path.c_str() : "no result");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Tested before Initialize, so the benchmark library never sees the render mode's arguments.
    if (argc > 1 && std::strcmp(argv[1], "--render") == 0)
        return RenderOnce(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
