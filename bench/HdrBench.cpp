// The exposure merge and the Radiance file on 20-megapixel inputs.
//   HdrBench --merge W H out.hdr a.rgb b.rgb c.rgb   load, merge and write once (for
//                                                    /usr/bin/time -v); prints each stage
//   HdrBench --radiance in.hdr out.hdr               read and write once; prints both
//   HdrBench [benchmark flags]                       Google Benchmark on bench/out/hdr-*
#include "image/SourceImage.h"
#include "hdr/CHDRIFIle.h"
#include "platform/base/CPtrArray.h"
#include "platform/base/ParallelRows.h"

#include <benchmark/benchmark.h>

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

// Times the merge of exposures into an HDR image, and the reading and writing of Radiance files,
// as single runs with a printed time per stage or as Google Benchmark loops. The merge takes its
// pictures from Inputs, whose records point at raw RGB buffers; the Radiance benchmarks start from
// an already merged file on disk. The default paths are relative, so the benchmarks must be
// started from the folder that holds bench.
constexpr int kWidth = 5472;
constexpr int kHeight = 3648;
// Matched to kInputs by index; Load also derives the exposure factor and the reference flag from
// these values.
constexpr float kEv[3] = {-2.0f, 0.0f, 2.0f};
const char* const kInputs[3] = {"bench/out/hdr-m2.rgb", "bench/out/hdr-0.rgb",
                                "bench/out/hdr-p2.rgb"};
// Both Radiance benchmarks read this file, and BM_Merge does not write it, so it must exist before
// they run.
const char* const kMerged = "bench/out/hdr-zelim.hdr";

// rgb and records own the memory, while list and AlignedRgb8 are given bare pointers into it. The
// object must therefore outlive each merge that uses its list.
struct Inputs {
    std::vector<std::unique_ptr<BYTE[]>> rgb;
    std::vector<std::unique_ptr<SourceImage>> records;
    CPtrArray list;

    bool Load(int w, int h, const std::vector<std::string>& files)
    {
        const size_t bytes = size_t(w) * h * 3;
        for (size_t i = 0; i < files.size(); ++i) {
            std::ifstream in(files[i], std::ios::binary);
            // Plain new[] leaves the bytes unset, which saves a zero fill in the load time; the
            // read below either fills the whole buffer or fails.
            std::unique_ptr<BYTE[]> px(new BYTE[bytes]);
            if (!in.read(reinterpret_cast<char*>(px.get()), std::streamsize(bytes)))
                return false;
            auto rec = std::make_unique<SourceImage>();
            // Reset comes before the assignments, so it cannot undo them.
            rec->Reset();
            // The address is taken while px still owns the buffer. Moving px into rgb later passes
            // on ownership without moving the bytes, so the address stays good.
            rec->AlignedRgb8 = px.get();
            rec->AlignedWidth = w;
            rec->AlignedHeight = h;
            rec->ExposureValue = kEv[i % 3];
            // Two to the power of the exposure value: -2, 0 and +2 give 0.25, 1 and 4.
            rec->ExposureFactor = std::exp2(kEv[i % 3]);
            // The exact comparison works because the middle entry of kEv is a literal zero, so of
            // three files the second is the reference.
            rec->IsReference = kEv[i % 3] == 0.0f;
            // The pointer must be fetched before the next line, which leaves rec null.
            list.Add(rec.get());
            records.push_back(std::move(rec));
            rgb.push_back(std::move(px));
        }
        return true;
    }
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The clock restarts after each stage, so load, merge and write are timed separately. The exit
// status is 2 for wrong usage and 1 for a stage that failed.
int MergeOnce(int argc, char** argv)
{
    if (argc < 7) {
        std::fprintf(stderr, "usage: HdrBench --merge W H out.hdr a.rgb b.rgb c.rgb\n");
        return 2;
    }
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    auto t0 = std::chrono::steady_clock::now();
    Inputs inputs;
    if (!inputs.Load(w, h, std::vector<std::string>(argv + 5, argv + argc))) {
        std::fprintf(stderr, "cannot read the inputs\n");
        return 1;
    }
    const double load = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    CHDRIFIle image;
    // MergeExposures reports success as nonzero, whereas ReadRadiance and WriteRadiance report it
    // as 0, so the tests here and below are opposite in sense.
    if (!image.MergeExposures(&inputs.list, nullptr, kWeightTriLinear, nullptr, kResponseDefault,
                              nullptr)) {
        std::fprintf(stderr, "merge failed\n");
        return 1;
    }
    const double merge = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    if (image.WriteRadiance(argv[4]) != 0) {
        std::fprintf(stderr, "write failed\n");
        return 1;
    }
    const double write = Seconds(t0);
    std::printf("load %.3f s, merge %.3f s, write %.3f s, %d threads\n", load, merge, write,
                ParallelThreadCount());
    return 0;
}

// A failed read or write prints nothing and shows only in exit status 1.
int RadianceOnce(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: HdrBench --radiance in.hdr out.hdr\n");
        return 2;
    }
    CHDRIFIle image;
    auto t0 = std::chrono::steady_clock::now();
    if (image.ReadRadiance(argv[2]) != 0)
        return 1;
    const double read = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    if (image.WriteRadiance(argv[3]) != 0)
        return 1;
    const double write = Seconds(t0);
    std::printf("read %.3f s, write %.3f s\n", read, write);
    return 0;
}

// Arg 1: one thread; 0: all cores.
void BM_Merge(benchmark::State& state)
{
    Inputs inputs;
    if (!inputs.Load(kWidth, kHeight, {kInputs[0], kInputs[1], kInputs[2]})) {
        state.SkipWithError("run bench/hdr.sh first to render bench/out/hdr-*.rgb");
        return;
    }
    // Remembered before the change, so that the count can be put back after the loop for the
    // benchmarks that follow in this process.
    const int threads = ParallelThreadCount();
    if (state.range(0) == 1)
        SetParallelThreadCount(1);
    CHDRIFIle image;
    for (auto _ : state)
        image.MergeExposures(&inputs.list, nullptr, kWeightTriLinear, nullptr, kResponseDefault,
                             nullptr);
    SetParallelThreadCount(threads);
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_Merge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RadianceRead(benchmark::State& state)
{
    CHDRIFIle image;
    for (auto _ : state) {
        if (image.ReadRadiance(kMerged) != 0) {
            state.SkipWithError("run bench/hdr.sh first to write bench/out/hdr-zelim.hdr");
            return;
        }
    }
    // The size comes from the last image read, so the rate in pixels per second follows whatever
    // file is on disk, not kWidth and kHeight.
    state.SetItemsProcessed(state.iterations() * int64_t(image.GetWidth()) * image.GetHeight());
}
BENCHMARK(BM_RadianceRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RadianceWrite(benchmark::State& state)
{
    CHDRIFIle image;
    // Read once before the loop, so only writing is timed.
    if (image.ReadRadiance(kMerged) != 0) {
        state.SkipWithError("run bench/hdr.sh first to write bench/out/hdr-zelim.hdr");
        return;
    }
    // A separate file, so that the merged input is not overwritten and stays usable for further
    // runs.
    const std::string out = "bench/out/hdr-bm-write.hdr";
    for (auto _ : state)
        image.WriteRadiance(out.c_str());
    // Removed only after the loop; each iteration writes to the same path.
    std::remove(out.c_str());
    state.SetItemsProcessed(state.iterations() * int64_t(image.GetWidth()) * image.GetHeight());
}
BENCHMARK(BM_RadianceWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // The one-shot modes are picked out before Initialize sees the arguments.
    if (argc > 1 && std::strcmp(argv[1], "--merge") == 0)
        return MergeOnce(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--radiance") == 0)
        return RadianceOnce(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
