// How long the full-size effect render holds the save's box between two of its looks: each
// built-in layer type at its defaults over the main layer, rendered as a save renders it, on a
// 16 MP picture by default; the whole render's time, its looks, the longest stretch with no look
// (from the render's start to its end) and a fingerprint of the rendered bytes. A plain program
// for both builds; run it on the cores a user's machine would give it, e.g.
//   taskset -c 4,5 build/bench/bench/EffectRenderTiming [width height [type...]]
//   taskset -c 4,5 scripts/wine-run build/win64/bench/EffectRenderTiming.exe [width height [type...]]
#include "effects/CLayerMaster.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "platform/base/IProgressSink.h"

#include "bench/Pictures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTextureType = 15;
constexpr int kDrawTextType = 26;
constexpr int kMatchType = 27;
constexpr int kBrContrastType = 16;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// FNV-1a over the render's bytes and hundredths: two builds that render alike print the same.
unsigned long long Fingerprint(const CQuickBitmap& bitmap)
{
    unsigned long long h = 14695981039346656037ull;
    auto add = [&](const BYTE* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    const size_t pixels = size_t(bitmap.GetWidth()) * size_t(bitmap.GetHeight());
    add(bitmap.GetBits(), pixels * 4);
    if (bitmap.GetFraction())
        add(bitmap.GetFraction(), pixels * 3);
    return h;
}

// A box that does nothing but note when it was looked at (each call lets messages through in
// the real one).
class TimedSink : public IProgressSink {
public:
    void Start() { m_last = Clock::now(); }
    void Finish() { Look(); }
    void SetRange(int, int) override {}
    int SetPos(int) override
    {
        Look();
        return 0;
    }
    void SetStatus(const char*) override {}
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override
    {
        Look();
        return FALSE;
    }
    long looks = 0;
    double longest = 0;

private:
    void Look()
    {
        const Clock::time_point now = Clock::now();
        ++looks;
        longest = std::max(longest, Ms(now - m_last));
        m_last = now;
    }
    Clock::time_point m_last;
};

// A smooth scene with some grain.
void MakePicture(std::vector<BYTE>& rgb, int width, int height, unsigned seed)
{
    rgb.resize(size_t(width) * height * 3);
    bench::FillScene(rgb.data(), width, height, 1.0, seed);
}

std::string PictureFile(const std::filesystem::path& folder, int channels)
{
    return bench::WritePatternFile(
        (folder / (channels == 4 ? "render-texture.png" : "render-reference.png")).string(),
        channels);
}

}  // namespace

int main(int argc, char** argv)
{
    const int width = argc > 2 ? std::atoi(argv[1]) : 4928;
    const int height = argc > 2 ? std::atoi(argv[2]) : 3264;
    std::vector<int> types;
    for (int i = 3; i < argc; ++i)
        types.push_back(std::atoi(argv[i]));
    if (types.empty())
        for (int t = 2; t < kLayerBuiltInCount; ++t)
            types.push_back(t);
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string texture = PictureFile(folder, 4);
    const std::string reference = PictureFile(folder, 3);

    std::vector<BYTE> toneRgb, inputRgb;
    MakePicture(toneRgb, width, height, 11u);
    MakePicture(inputRgb, width, height, 5u);
    CQuickBitmap toneMapped;
    toneMapped.EnableFraction(TRUE);
    toneMapped.FromRGB(toneRgb.data(), width, height);

    std::printf("each layer type at its defaults over the main layer, %d x %d (%.1f MP)\n", width,
                height, double(width) * height / 1e6);
    std::printf("%-5s %-24s %10s %6s %12s  %s\n", "type", "layer", "render ms", "looks",
                "longest ms", "bytes");
    for (const int type : types) {
        CLayerMaster stack;
        stack.InitMainLayer();
        CLayer* layer = stack.AddLayer(type, -1, nullptr);
        if (!layer)
            continue;
        if (type == kTextureType)
            layer->GetParameters().SetName(0, texture.c_str());
        else if (type == kMatchType)
            layer->GetParameters().SetName(1, reference.c_str());
        else if (type == kDrawTextType)
            layer->GetParameters().SetName(0, "ZELIM 6 effect layers");
        else if (type == kBrContrastType) {
            layer->SetParamValue(0, 20);  // at 0, 0 the layer returns at once
            layer->SetParamValue(1, 20);
        }
        CQuickBitmap output;
        output.EnableFraction(TRUE);
        output.Create(width, height);
        TimedSink sink;
        const Clock::time_point t0 = Clock::now();
        sink.Start();
        stack.Render(toneMapped, inputRgb.data(), width, height, output, 1.0, 0, &sink);
        sink.Finish();
        const double ms = Ms(Clock::now() - t0);
        std::printf("%-5d %-24s %10.0f %6ld %12.0f  %016llx\n", type, layer->Name.GetString(), ms,
                    sink.looks, sink.longest, Fingerprint(output));
        std::fflush(stdout);
    }
    std::filesystem::remove(texture);
    std::filesystem::remove(reference);
    return 0;
}
