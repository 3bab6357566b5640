// Where the time of the layered save goes on Windows: a bracket of three exposures and the final
// image (17.3 MP by default) copied into layers, then packed and written, phase by phase, with
// each phase's share of the time, then the writer alone on the same layers; peak memory after
// each. Windows only; run it under Wine, on the disk the program saves to:
//   scripts/wine-run build/win64/bench/LayeredSaveTiming_win.exe [width height [folder]]
#include "app/CPSDWrite4.h"
#include "app/LayeredPsdExport.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "image/SourceImage.h"
#include "platform/base/CPtrArray.h"
#include "platform/base/IProgressSink.h"

#include "bench/Pictures.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double PeakMiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return double(counters.PeakWorkingSetSize) / (1 << 20);
}

// Times the save by the texts it shows, and the longest stretch between two looks at the box.
class PhaseClock : public IProgressSink {
public:
    void SetRange(int, int) override {}
    int SetPos(int) override
    {
        Look();
        return 0;
    }
    void SetStatus(const char* text) override { marks.emplace_back(text, Clock::now()); }
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override
    {
        Look();
        return FALSE;
    }
    void Look()
    {
        const Clock::time_point now = Clock::now();
        if (looks++) {
            const double gap = std::chrono::duration<double, std::milli>(now - last).count();
            if (gap > longest) {
                longest = gap;
                longestAfter = marks.empty() ? std::string() : marks.back().first;
                longestAt = looks;
            }
        }
        last = now;
    }
    std::vector<std::pair<std::string, Clock::time_point>> marks;
    Clock::time_point last;
    double longest = 0;
    long looks = 0;
    // Where the longest stretch ended: the text shown then, and the look's number.
    std::string longestAfter;
    long longestAt = 0;
};

// An exposure of a smooth scene with some grain, brighter by gain.
void MakeExposure(CISImageEx& image, int width, int height, double gain, unsigned seed)
{
    image.Create(width, height, 24);
    bench::FillScene(image.GetPixels(), width, height, gain, seed);
}

}  // namespace

int main(int argc, char** argv)
{
    const int width = argc > 2 ? std::atoi(argv[1]) : 4800;
    const int height = argc > 2 ? std::atoi(argv[2]) : 3600;
    const std::filesystem::path folder =
        argc > 3 ? std::filesystem::path(argv[3]) : std::filesystem::temp_directory_path();
    const std::string path = (folder / "zelim-layered-timing.psd").string();

    CISImageEx inputs[3];
    SourceImage records[3];   // their buffers stay the images'
    CPtrArray sources;
    for (int i = 0; i < 3; ++i) {
        MakeExposure(inputs[i], width, height, 0.5 * (i + 1), 7u + i);
        records[i].FileName = "IMG_000" + CString(char('1' + i)) + ".JPG";
        records[i].AlignedRgb8 = inputs[i].GetPixels();
        records[i].AlignedWidth = width;
        records[i].AlignedHeight = height;
        sources.Add(&records[i]);
    }
    CISImageEx finalRgb;
    MakeExposure(finalRgb, width, height, 1.2, 11u);
    CQuickBitmap final;
    final.EnableFraction(TRUE);
    final.FromRGB(finalRgb.GetPixels(), width, height);
    std::printf("layered save of %d x %d (%.1f MP): three inputs and the final image, to %s\n",
                width, height, double(width) * height / 1e6, path.c_str());
    std::printf("  peak before: %.0f MiB\n", PeakMiB());

    PhaseClock box;
    const Clock::time_point t0 = Clock::now();
    const int result = WriteLayeredPsd(sources, final, path.c_str(), &box);
    const double whole = MsSince(t0);
    if (result != kPsdWritten) {
        std::printf("  the save failed: %d\n", result);
        return 1;
    }
    const double size = double(std::filesystem::file_size(path)) / (1 << 20);
    auto at = [&](size_t n) { return n < box.marks.size() ? box.marks[n].second : Clock::now(); };
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    const Clock::time_point end = t0 + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double, std::milli>(whole));
    // Texts: the final layer's name, one per input copied, one per layer written, the merged.
    const double copies = ms(t0, at(4));
    const double layers = ms(at(4), at(box.marks.size() - 1));
    const double merged = ms(at(box.marks.size() - 1), end);
    std::printf("  whole save %.0f ms (%.0f MiB file): copies of the inputs and the final image "
                "%.0f ms (%.0f%%), four layers packed and written %.0f ms (%.0f%%), merged image "
                "%.0f ms (%.0f%%)\n",
                whole, size, copies, 100 * copies / whole, layers, 100 * layers / whole, merged,
                100 * merged / whole);
    std::printf("  the box was looked at %ld times, at most %.0f ms apart, the last %.0f ms before "
                "the save's end; peak %.0f MiB\n",
                box.looks, box.longest, ms(box.last, end), PeakMiB());
    std::printf("  the longest stretch ended at look %ld, with \"%s\" shown\n", box.longestAt,
                box.longestAfter.c_str());

    // The writer alone on layers already made, as the export bench runs it.
    CISImageEx finalLayer;
    finalLayer.CopyFromDIB32(final.GetBits(), UINT(width), UINT(height));
    PSDLayer layerRecords[4];
    CPSDWrite4 psd;
    for (int i = 0; i < 4; ++i) {
        layerRecords[i].image = i < 3 ? &inputs[i] : &finalLayer;
        layerRecords[i].name = i < 3 ? records[i].FileName : CString("ZELIM 6");
        psd.Layers.push_back(&layerRecords[i]);
    }
    const Clock::time_point t1 = Clock::now();
    if (psd.Write(path.c_str(), finalLayer.GetPixels(), width, height, 3) != kPsdWritten)
        return 1;
    std::printf("  the writer alone %.0f ms; peak %.0f MiB\n", MsSince(t1), PeakMiB());
    std::filesystem::remove(path);
    return 0;
}
