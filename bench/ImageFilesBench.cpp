// Reading and writing a 20-megapixel JPEG and PNG through CISImageEx. bench/imagefiles.sh runs
// this beside libjpeg-turbo's djpeg and cjpeg and a plain libpng program on the same files.
#include "image/CISImageEx.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Times loading and saving JPEG and PNG files through CISImageEx, with input paths taken from
// environment variables. The read benchmarks decode a file in each iteration; the write benchmarks
// encode one cached picture, decoded from a PPM before timing starts. A missing input ends a
// benchmark with an error message instead of a time.
std::string Input(const char* variable)
{
    const char* path = std::getenv(variable);
    return path ? path : "";
}

std::string OutputFolder()
{
    const char* dir = std::getenv("ZELIM_BENCH_OUT");
    return dir ? dir : "bench/out";
}

// The picture the writers encode: the PPM the peers encode too.
const CISImageEx& Picture()
{
    // Kept for both write benchmarks. After a failure it stays empty, so the next call tries
    // again.
    static CISImageEx img;
    if (!img.IsEmpty())
        return img;
    FILE* f = std::fopen(Input("ZELIM_BENCH_PPM").c_str(), "rb");
    if (!f)
        return img;
    unsigned w = 0, h = 0, maxval = 0;
    // The header is checked before Create uses its numbers; a maximum of 255 means one byte per
    // sample.
    if (std::fscanf(f, "P6 %u %u %u", &w, &h, &maxval) == 3 && maxval == 255 &&
        img.Create(w, h, 24) == kImageOk) {
        // Steps over the one whitespace byte between header and samples.
        std::fgetc(f);
        // A partly filled picture is freed, so callers need to test only IsEmpty.
        if (std::fread(img.GetPixels(), 1, size_t(w) * h * 3, f) != size_t(w) * h * 3)
            img.Free();
    }
    std::fclose(f);
    return img;
}

void Read(benchmark::State& state, const char* variable)
{
    const std::string path = Input(variable);
    for (auto _ : state) {
        // A new image each time, so allocation and release are part of the measured read.
        CISImageEx img;
        if (img.LoadFile(path.c_str(), kFileTypeNone, 0) != kImageOk) {
            state.SkipWithError("no input: run through bench/imagefiles.sh");
            return;
        }
        benchmark::DoNotOptimize(img.GetPixels());
    }
}

void Write(benchmark::State& state, int type, const char* name)
{
    const CISImageEx& img = Picture();
    if (img.IsEmpty()) {
        state.SkipWithError("no input: run through bench/imagefiles.sh");
        return;
    }
    const std::string path = OutputFolder() + "/" + name;
    // Each iteration writes to the same path, so only the last output remains.
    for (auto _ : state)
        if (img.SaveFile(path.c_str(), type) != kImageOk) {
            state.SkipWithError("write failed");
            return;
        }
}

void BM_JpegRead(benchmark::State& s) { Read(s, "ZELIM_BENCH_JPG"); }
void BM_JpegWrite(benchmark::State& s) { Write(s, kFileTypeJpeg, "ours.jpg"); }
void BM_PngRead(benchmark::State& s) { Read(s, "ZELIM_BENCH_PNG"); }
void BM_PngWrite(benchmark::State& s) { Write(s, kFileTypePng, "ours.png"); }

// No iteration count is fixed here, so the library chooses how often to repeat.
BENCHMARK(BM_JpegRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
