// How long the full-size tone map before a save holds the save's box between two of its looks:
// each of the nine methods at its defaults on a 24 MP HDR picture by default, run as the save
// runs it (on the box's share of the bar, the fusion's own box counted as looks too); the whole
// tone map's time, its looks, the longest stretch with no look (from the start to the end) with
// where the bar stood when it began, and a fingerprint of the result's bytes. A plain program for
// both builds; run it on the cores a user's machine would give it, e.g.
//   taskset -c 4,5 build/bench/bench/ToneMapLooksTiming [width height [method...]]
//   taskset -c 4,5 scripts/wine-run build/win64/bench/ToneMapLooksTiming.exe [width height [method...]]
#include "app/CZELIMDoc.h"
#include "image/SourceImage.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IProgressSink.h"

#include "bench/Pictures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kMethodNames[kMethodCount] = {
    "Eye Catching", "Ultra Contrast",  "Enhancer",    "Fusion", "Smooth Compressor",
    "Auto Adaptive", "Negative Film", "Vivid Film", "Helix"};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// FNV-1a over the result's bytes and hundredths: two builds that tone-map alike print the same.
unsigned long long Fingerprint(const CQuickBitmap& bitmap)
{
    unsigned long long h = 14695981039346656037ull;
    auto add = [&](const BYTE* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    const size_t pixels = size_t(bitmap.GetWidth()) * size_t(bitmap.GetHeight());
    if (!bitmap.IsValid())
        return 0;
    add(bitmap.GetBits(), pixels * 4);
    if (bitmap.GetFraction())
        add(bitmap.GetFraction(), pixels * 3);
    return h;
}

// The stretches between looks, whichever box looked (each call lets messages through in the
// real one).
struct Looks {
    void Start() { last = Clock::now(); }
    void Look()
    {
        const Clock::time_point now = Clock::now();
        ++count;
        const double stretch = Ms(now - last);
        if (stretch > longest) {
            longest = stretch;
            longestFrom = lookedAt;
        }
        last = now;
        lookedAt = at;
    }
    long count = 0;
    double longest = 0;
    int longestFrom = 0;  // where the save's bar stood when the longest stretch began
    int at = 0;
    int lookedAt = 0;
    Clock::time_point last;
};

class TimedSink : public IProgressSink {
public:
    TimedSink(Looks& looks, bool bar) : m_looks(looks), m_bar(bar) {}
    void SetRange(int, int) override {}
    int SetPos(int position) override
    {
        if (m_bar)
            m_looks.at = position;
        m_looks.Look();
        return 0;
    }
    void SetStatus(const char*) override {}
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override
    {
        m_looks.Look();
        return FALSE;
    }

private:
    Looks& m_looks;
    bool m_bar;
};

// The fusion's own box over the save's.
class TimedBoxes : public IProgressDialogFactory {
public:
    explicit TimedBoxes(Looks& looks) : m_looks(looks) {}
    std::unique_ptr<IProgressSink> Open(const char*, HWND) override
    {
        return std::make_unique<TimedSink>(m_looks, false);
    }

private:
    Looks& m_looks;
};

// A smooth scene over about six stops, brighter to the right.
void MakeHdr(CHDRIFIle& hdr, int width, int height)
{
    std::vector<BYTE> rgb(size_t(width) * height * 3);
    bench::FillScene(rgb.data(), width, height, 1.0, 3u);
    hdr.Create(width, height);
    BYTE* d = hdr.GetData();
    const BYTE* s = rgb.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = BYTE(125 + 6 * x / width);
        }
}

}  // namespace

int main(int argc, char** argv)
{
    const int width = argc > 2 ? std::atoi(argv[1]) : 6000;
    const int height = argc > 2 ? std::atoi(argv[2]) : 4000;
    std::vector<int> methods;
    for (int i = 3; i < argc; ++i)
        methods.push_back(std::atoi(argv[i]));
    if (methods.empty())
        for (int m = 0; m < kMethodCount; ++m)
            methods.push_back(m);

    CZELIMDoc doc;
    MakeHdr(doc.HDRImage, width, height);
    // The exposures the fusion blends; the document frees them.
    for (int i = 0; i < 3; ++i) {
        auto* rec = new SourceImage;
        rec->Width = rec->AlignedWidth = width;
        rec->Height = rec->AlignedHeight = height;
        rec->ExposureValue = float(2 * i - 2);
        rec->IsReference = i == 1;
        rec->AlignedRgb8 = new BYTE[size_t(width) * height * 3];
        bench::FillScene(rec->AlignedRgb8, width, height, 0.5 * (i + 1), 7u + i);
        doc.SourceImages.Add(rec);
    }
    // The preview box of a 1920 x 1080 screen.
    doc.ViewWidth = 1400;
    doc.ViewHeight = 900;
    doc.ToneMapper.PreviewWidth = 1240;
    doc.ToneMapper.PreviewHeight = 790;
    doc.ToneMapper.SourceImages = &doc.SourceImages;
    doc.ToneMapper.HDRImage = &doc.HDRImage;

    Looks looks;
    TimedBoxes boxes(looks);
    Services().progressDialogs = &boxes;
    std::printf("the full-size tone map of each method at its defaults, %d x %d (%.1f MP)\n",
                width, height, double(width) * height / 1e6);
    std::printf("%-2s %-18s %10s %6s %12s %6s  %s\n", "m", "method", "tone ms", "looks",
                "longest ms", "from", "bytes");
    for (const int method : methods) {
        if (method < 0 || method >= kMethodCount)
            continue;
        doc.ToneMapper.SetMethod(method);
        doc.NeedToneMap = 1;
        looks = Looks{};
        TimedSink box(looks, true);
        const Clock::time_point t0 = Clock::now();
        looks.Start();
        doc.ToneMapFullImage(&box);
        looks.Look();
        const double ms = Ms(Clock::now() - t0);
        std::printf("%-2d %-18s %10.0f %6ld %12.0f %5d%%  %016llx\n", method,
                    kMethodNames[method], ms, looks.count, looks.longest, looks.longestFrom,
                    Fingerprint(doc.ToneMapper.ToneMappedResult));
        std::fflush(stdout);
    }
    Services().progressDialogs = nullptr;
    return 0;
}
