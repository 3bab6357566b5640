// Full-size exposure fusion of three exposures.
//   FusionBench --fuse W H out.rgb a.rgb b.rgb c.rgb   one run (for /usr/bin/time -v), prints
//                                                      the prepare and fusion times
//   FusionBench [benchmark flags]                       Google Benchmark on the same inputs
//                                                      (bench/out/fusion-*.rgb) when present
#include "image/SourceImage.h"
#include "hdr/tonemap/CExposureFusion.h"
#include "image/CQuickBitmap.h"
#include "platform/base/ParallelRows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times the exposure fusion of raw RGB pictures, once from the command line or repeatedly under
// Google Benchmark. Both ways load the files into Inputs, point a CExposureFusion at its list and
// at a result bitmap, call Prepare with the preview box and then Run(1). Prepare stays outside the
// fusion time. The fusion is given addresses, not copies, so the list and the bitmap must stay
// alive while it runs.
constexpr int kBoxWidth = 1600;  // a view-sized preview box: 10 levels at full size for 20 MP
constexpr int kBoxHeight = 1000;
// Handed out by position, so the files must come in this order: -2, 0, +2.
constexpr float kEv[3] = {-2.0f, 0.0f, 2.0f};

// rgb owns the pixels, records own the SourceImage objects, and list is given bare pointers to
// those records. Load appends to all three, so use a new object for each set.
struct Inputs {
    int width = 0, height = 0;
    std::vector<std::vector<BYTE>> rgb;
    std::vector<std::unique_ptr<SourceImage>> records;
    CPtrArray list;

    bool Load(int w, int h, const std::vector<std::string>& files)
    {
        width = w;
        height = h;
        const size_t bytes = size_t(w) * h * 3;
        for (size_t i = 0; i < files.size(); ++i) {
            std::ifstream in(files[i], std::ios::binary);
            std::vector<BYTE> px(bytes);
            // A file that did not open and one that is too short both fail here. At 5472 x 3648
            // the read needs 59,885,568 bytes.
            if (!in.read(reinterpret_cast<char*>(px.data()), std::streamsize(bytes)))
                return false;
            // The move comes before the address is taken. When rgb grows, its inner vectors are
            // moved and keep their heap buffers, so addresses in earlier records stay valid.
            rgb.push_back(std::move(px));
            auto rec = std::make_unique<SourceImage>();
            rec->AlignedRgb8 = rgb.back().data();
            rec->AlignedWidth = w;
            rec->AlignedHeight = h;
            // Files 0, 1 and 2 get -2, 0 and +2; a fourth would start again at -2.
            rec->ExposureValue = kEv[i % 3];
            list.Add(rec.get());
            records.push_back(std::move(rec));
        }
        return true;
    }
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int FuseOnce(int argc, char** argv)
{
    // Six counts the program name, --fuse, W, H, the output and one input.
    if (argc < 6) {
        std::fprintf(stderr, "usage: FusionBench --fuse W H out.rgb a.rgb [b.rgb ...]\n");
        return 2;
    }
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    Inputs inputs;
    if (!inputs.Load(w, h, std::vector<std::string>(argv + 5, argv + argc))) {
        std::fprintf(stderr, "cannot read the inputs\n");
        return 1;
    }
    CExposureFusion fusion;
    CQuickBitmap result;
    fusion.Sources = &inputs.list;
    fusion.PreviewBitmap = &result;
    auto t0 = std::chrono::steady_clock::now();
    fusion.Prepare(kBoxWidth, kBoxHeight);
    const double prepare = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    if (fusion.Run(1) != FusionRun::Drawn) {
        std::fprintf(stderr, "fusion failed\n");
        return 1;
    }
    // Taken before ToRGB and the file write, so neither counts as fusion.
    const double fuse = Seconds(t0);
    std::vector<BYTE> out(size_t(w) * h * 3);
    result.ToRGB(out.data(), w, h);
    std::ofstream(argv[4], std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    std::printf("prepare %.3f s, full fusion %.3f s (%d levels), %d threads\n", prepare, fuse,
                CExposureFusion::FullLevels(fusion.Levels,
                                            double(fusion.PreviewWidth) / fusion.FullWidth),
                ParallelThreadCount());
    return 0;
}

// Arg 1: one thread; 0: all cores.
void BM_FullFusion(benchmark::State& state)
{
    Inputs inputs;
    const char* names[3] = {"bench/out/fusion-m2.rgb", "bench/out/fusion-0.rgb",
                            "bench/out/fusion-p2.rgb"};
    if (!inputs.Load(5472, 3648, {names[0], names[1], names[2]})) {
        state.SkipWithError("run bench/fusion.sh first to render bench/out/fusion-*.rgb");
        return;
    }
    const int threads = ParallelThreadCount();
    if (state.range(0) == 1)
        SetParallelThreadCount(1);
    CExposureFusion fusion;
    CQuickBitmap result;
    fusion.Sources = &inputs.list;
    fusion.PreviewBitmap = &result;
    fusion.Prepare(kBoxWidth, kBoxHeight);
    for (auto _ : state)
        fusion.Run(1);
    // The benchmarks share one process, so a count of 1 left here would carry over to the next
    // run.
    SetParallelThreadCount(threads);
    // An item is a pixel, 19,961,856 per iteration, so the rate reads as pixels per second.
    state.SetItemsProcessed(state.iterations() * int64_t(inputs.width) * inputs.height);
}
BENCHMARK(BM_FullFusion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    // Tested before Initialize, so the one-shot arguments never reach the benchmark flag parser.
    if (argc > 1 && std::strcmp(argv[1], "--fuse") == 0)
        return FuseOnce(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
