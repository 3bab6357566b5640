// Writing a 24-megapixel final image as JPEG with EXIF, each of the other kinds, 16-bit TIFF, a
// 4-layer PSD and a Radiance file, each alone (argument 0) and under a box (argument 1), and the
// whole layered save (three aligned inputs copied into layers, then the writer) under a box.
// bench/export.sh runs this beside cjpeg and a libtiff program on the same picture.
#include "app/CPSDWrite4.h"
#include "app/JpegExifWriter.h"
#include "app/LayeredPsdExport.h"
#include "app/Tiff16Writer.h"
#include "hdr/CHDRIFIle.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "image/SourceImage.h"
#include "platform/base/CPtrArray.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/WriteProgress.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string OutputFolder()
{
    const char* dir = std::getenv("ZELIM_BENCH_OUT");
    return dir ? dir : "bench/out";
}

// The PPM the peers encode too, as top-down R, G, B.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<BYTE> rgb;
};

const Picture& Input()
{
    static Picture pic;
    if (!pic.rgb.empty())
        return pic;
    const char* path = std::getenv("ZELIM_BENCH_PPM");
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return pic;
    unsigned w = 0, h = 0, maxval = 0;
    if (std::fscanf(f, "P6 %u %u %u", &w, &h, &maxval) == 3 && maxval == 255) {
        std::fgetc(f);
        pic.rgb.resize(size_t(w) * h * 3);
        if (std::fread(pic.rgb.data(), 1, pic.rgb.size(), f) == pic.rgb.size()) {
            pic.width = int(w);
            pic.height = int(h);
        } else {
            pic.rgb.clear();
        }
    }
    std::fclose(f);
    return pic;
}

// A save's box as the writers see it: every look counted, never cancelled. Under it a writer
// pays for its reports; the real box's message pumping comes on top (SaveBoxTiming_win).
class CountingBox : public IProgressSink {
public:
    void SetRange(int, int) override {}
    int SetPos(int) override { return 0; }
    void SetStatus(const char*) override {}
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override
    {
        ++looks;
        return FALSE;
    }
    long looks = 0;
};

// The final image as the document holds it: a display bitmap with hundredths.
const CQuickBitmap& Final()
{
    static CQuickBitmap bitmap;
    const Picture& pic = Input();
    if (!bitmap.IsValid() && !pic.rgb.empty()) {
        bitmap.EnableFraction(TRUE);
        bitmap.FromRGB(pic.rgb.data(), pic.width, pic.height);
    }
    return bitmap;
}

// Argument 1: under a box (the looks are counted); 0: the writer alone.
void Jpeg(benchmark::State& state, int enhancedSampling)
{
    const CQuickBitmap& image = Final();
    if (!image.IsValid()) {
        state.SkipWithError("no input: run through bench/export.sh");
        return;
    }
    CQuickBitmap thumb;
    thumb.Create(160, 107);
    const std::string path = OutputFolder() + "/export-ours.jpg";
    CountingBox box;
    for (auto _ : state) {
        WriteProgress progress(state.range(0) ? &box : nullptr);
        if (WriteJpegWithExif("", path.c_str(), thumb, image, enhancedSampling, 300, "", "x.jpg",
                              "", "", 0, &progress) != 0) {
            state.SkipWithError("write failed");
            return;
        }
    }
    state.counters["looks"] = double(box.looks);
}

void BM_ExportJpeg(benchmark::State& s) { Jpeg(s, 0); }
void BM_ExportJpegNoSubsampling(benchmark::State& s) { Jpeg(s, 1); }

// "Other file types": the final image copied to 24 bits and written in the kind its name says.
void BM_ExportOther(benchmark::State& state, const char* extension)
{
    const CQuickBitmap& image = Final();
    if (!image.IsValid()) {
        state.SkipWithError("no input: run through bench/export.sh");
        return;
    }
    const std::string path = OutputFolder() + "/export-ours-other." + extension;
    CountingBox box;
    for (auto _ : state) {
        WriteProgress progress(state.range(0) ? &box : nullptr);
        CISImageEx rgb;
        if (rgb.CopyFromDIB32(image.GetBits(), UINT(image.GetWidth()), UINT(image.GetHeight())) !=
                kImageOk ||
            rgb.SaveFile(path.c_str(), kFileTypeNone, &progress) != kImageOk) {
            state.SkipWithError("write failed");
            return;
        }
    }
    state.counters["looks"] = double(box.looks);
}

// The Radiance file of an HDR image of the picture's size.
void BM_ExportHdr(benchmark::State& state)
{
    const Picture& pic = Input();
    if (pic.rgb.empty()) {
        state.SkipWithError("no input: run through bench/export.sh");
        return;
    }
    static CHDRIFIle hdr;
    if (!hdr.HasData() && hdr.Create(pic.width, pic.height)) {
        BYTE* p = hdr.GetData();
        for (size_t i = 0, n = size_t(pic.width) * pic.height; i < n; ++i) {
            p[i * 4 + 0] = pic.rgb[i * 3 + 0];
            p[i * 4 + 1] = pic.rgb[i * 3 + 1];
            p[i * 4 + 2] = pic.rgb[i * 3 + 2];
            p[i * 4 + 3] = 128;
        }
    }
    const std::string path = OutputFolder() + "/export-ours.hdr";
    CountingBox box;
    for (auto _ : state) {
        WriteProgress progress(state.range(0) ? &box : nullptr);
        if (hdr.WriteRadiance(path.c_str(), &progress) != 0) {
            state.SkipWithError("write failed");
            return;
        }
    }
    state.counters["looks"] = double(box.looks);
}

// The samples as the peer makes them (v x 257), made once as the peer does, so both sides
// write the same bytes from the same buffer write after write.
const std::vector<WORD>& Samples()
{
    static std::vector<WORD> samples;
    const Picture& pic = Input();
    if (samples.empty() && !pic.rgb.empty()) {
        samples.resize(pic.rgb.size());
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = WORD(pic.rgb[i] * 257);
    }
    return samples;
}

void BM_ExportTiff16(benchmark::State& state)
{
    const Picture& pic = Input();
    const std::vector<WORD>& samples = Samples();
    if (samples.empty()) {
        state.SkipWithError("no input: run through bench/export.sh");
        return;
    }
    const std::string path = OutputFolder() + "/export-ours.tif";
    CountingBox box;
    for (auto _ : state) {
        WriteProgress progress(state.range(0) ? &box : nullptr);
        if (WriteTiff16(path.c_str(), samples.data(), pic.width, pic.height, &progress) != 1) {
            state.SkipWithError("write failed");
            return;
        }
    }
    state.counters["looks"] = double(box.looks);
}

// Three aligned inputs (exposures a stop apart: the picture darker and lighter) and the final
// image, as the export hands them over; made once.
CISImageEx* Layers()
{
    static CISImageEx images[4];
    const Picture& pic = Input();
    if (images[3].IsEmpty() && !pic.rgb.empty())
        for (int i = 0; i < 4; ++i) {
            images[i].CopyFromRGB(pic.rgb.data(), UINT(pic.width), UINT(pic.height));
            BYTE* p = images[i].GetPixels();
            for (size_t k = 0; k < pic.rgb.size() && i < 3; ++k)
                p[k] = BYTE(std::min(255, p[k] * (i + 1) / 2));
        }
    return images;
}

void BM_ExportPsd4Layers(benchmark::State& state)
{
    const Picture& pic = Input();
    CISImageEx* images = Layers();
    if (images[3].IsEmpty()) {
        state.SkipWithError("no input: run through bench/export.sh");
        return;
    }
    std::vector<PSDLayer> layers(4);
    for (int i = 0; i < 4; ++i)
        layers[size_t(i)] = {&images[i], 0, 0,
                             i < 3 ? "IMG_000" + CString(char('1' + i)) + ".JPG"
                                   : CString("ZELIM 6"),
                             0};
    const std::string path = OutputFolder() + "/export-ours.psd";
    for (auto _ : state) {
        CPSDWrite4 psd;
        for (PSDLayer& l : layers)
            psd.Layers.push_back(&l);
        if (psd.Write(path.c_str(), images[3].GetPixels(), pic.width, pic.height, 3) !=
            kPsdWritten) {
            state.SkipWithError("write failed");
            return;
        }
    }
}

// A box that times the save's phases by the texts it is shown: the copies of the inputs, the
// layers' planes packed and written, the merged image packed and written.
class PhaseClock : public IProgressSink {
public:
    using Clock = std::chrono::steady_clock;
    void SetRange(int, int) override {}
    int SetPos(int) override
    {
        ++calls;
        return 0;
    }
    void SetStatus(const char* text) override { marks.emplace_back(text, Clock::now()); }
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override
    {
        ++calls;
        return FALSE;
    }
    // Milliseconds from the n-th text to the next one (or to end).
    double Ms(size_t n, Clock::time_point end) const
    {
        const auto to = n + 1 < marks.size() ? marks[n + 1].second : end;
        return std::chrono::duration<double, std::milli>(to - marks[n].second).count();
    }
    std::vector<std::pair<std::string, Clock::time_point>> marks;
    long calls = 0;
};

// The three aligned inputs as the document holds them, and the final image as a display bitmap:
// the export copies both into layers before writing.
void BM_ExportLayeredSave(benchmark::State& state)
{
    CISImageEx* images = Layers();
    const CQuickBitmap& final = Final();
    if (images[3].IsEmpty() || !final.IsValid()) {
        state.SkipWithError("no input: run through bench/export.sh");
        return;
    }
    SourceImage records[3];   // their buffers stay the pictures'
    CPtrArray sources;
    for (int i = 0; i < 3; ++i) {
        records[i].FileName = "IMG_000" + CString(char('1' + i)) + ".JPG";
        records[i].AlignedRgb8 = images[i].GetPixels();
        records[i].AlignedWidth = int(images[i].Width);
        records[i].AlignedHeight = int(images[i].Height);
        sources.Add(&records[i]);
    }
    const std::string path = OutputFolder() + "/export-ours-layered.psd";
    PhaseClock box;
    for (auto _ : state) {
        box.marks.clear();
        if (WriteLayeredPsd(sources, final, path.c_str(), &box) != kPsdWritten) {
            state.SkipWithError("write failed");
            break;
        }
        const auto end = PhaseClock::Clock::now();
        // Texts: the first layer's name, one per input copied, then one per layer written and
        // the merged image.
        double copies = 0, layers = 0;
        for (size_t n = 0; n < 4; ++n)
            copies += box.Ms(n, end);
        for (size_t n = 4; n + 1 < box.marks.size(); ++n)
            layers += box.Ms(n, end);
        state.counters["copies_ms"] = copies;
        state.counters["layers_ms"] = layers;
        state.counters["merged_ms"] = box.Ms(box.marks.size() - 1, end);
        state.counters["box_calls"] = double(box.calls);
    }
}

// One write per repetition: bench/export.sh keeps the best single write, as it does for the
// peers (means over writes of 100+ MB mostly measure the page cache's writeback).
BENCHMARK(BM_ExportJpeg)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK(BM_ExportJpegNoSubsampling)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_ExportOther, Png, "png")->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_ExportOther, Bmp, "bmp")->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_ExportOther, Tga, "tga")->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_ExportOther, Tif8, "tif")->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_ExportOther, Psd, "psd")->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK(BM_ExportTiff16)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK(BM_ExportHdr)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK(BM_ExportPsd4Layers)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportLayeredSave)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
