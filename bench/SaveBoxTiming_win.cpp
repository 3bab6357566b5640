// What the save's box costs each kind of file on Windows: a final image of 24 MP by default
// written by each writer alone, then under a real progress box that the writer reports to and
// that lets the messages through at each look, best of a few writes each; the box's looks, the
// longest stretch with no look from the write's start to its end (the copy into the coder's
// form included) with where the bar stood when it began, and the peak memory after each kind.
// Then a save from the tone-mapping step with each method: the full-size tone map and the
// layered PSD under one box, as the save runs them, the longest stretch of each side counted in
// the one run (the fusion's own box over the save's counts as looks too). Windows only; run it
// under Wine on the disk the program saves to:
//   xvfb-run -a scripts/wine-run build/win64/bench/SaveBoxTiming_win.exe [width height [folder]]
#include "app/CPSDWrite4.h"
#include "app/CZELIMDoc.h"
#include "app/JpegExifWriter.h"
#include "app/LayeredPsdExport.h"
#include "app/Tiff16Writer.h"
#include "hdr/CHDRIFIle.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "image/SourceImage.h"
#include "platform/base/CPtrArray.h"
#include "platform/base/EngineServices.h"
#include "platform/base/ProgressShare.h"
#include "platform/base/WriteProgress.h"
#include "platform/fw/CWinApp.h"
#include "ui/controls/CProgressDlg.h"

#include "bench/Pictures.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWrites = 3;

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

// The stretches between the looks at the boxes of one save.
struct Stretches {
    // The first stretch runs from the start of the write.
    Stretches() : last(Clock::now()) {}
    // A look, or the end of the write.
    void Stretch()
    {
        const Clock::time_point now = Clock::now();
        const double stretch = std::chrono::duration<double, std::milli>(now - last).count();
        if (stretch > longest) {
            longest = stretch;
            longestFrom = lookedAt;
        }
        last = now;
        lookedAt = at;
    }
    long looks = 0;
    double longest = 0;
    int longestFrom = 0;   // where the save's bar stood when the longest stretch began
    int at = 0;
    int lookedAt = 0;
    Clock::time_point last;
};

// The real box, with its looks timed: a move of its bar lets the messages through as a look
// at Cancel does.
class TimedBox : public IProgressSink {
public:
    // bar: the save's own box, whose bar the stretches place.
    TimedBox(IProgressSink& box, Stretches& stretches, bool bar = true)
        : m_box(box), m_stretches(stretches), m_bar(bar)
    {
    }
    void SetRange(int lower, int upper) override { m_box.SetRange(lower, upper); }
    int SetPos(int position) override
    {
        if (m_bar)
            m_stretches.at = position;
        Look();
        return m_box.SetPos(position);
    }
    void SetStatus(const char* text) override { m_box.SetStatus(text); }
    void SetFileName(const char* text) override { m_box.SetFileName(text); }
    BOOL CheckCancelButton() override
    {
        Look();
        return m_box.CheckCancelButton();
    }

private:
    void Look()
    {
        m_stretches.Stretch();
        ++m_stretches.looks;
    }
    IProgressSink& m_box;
    Stretches& m_stretches;
    bool m_bar;
};

// Boxes a run opens of its own over the save's (the fusion's), timed with it.
class TimedBoxes : public IProgressDialogFactory {
public:
    explicit TimedBoxes(Stretches*& stretches) : m_stretches(stretches) {}
    std::unique_ptr<IProgressSink> Open(const char* caption, HWND parent) override
    {
        auto box = std::make_unique<Owned>();
        box->dialog = m_factory.Open(caption, parent);
        if (!box->dialog || !m_stretches)
            return std::move(box->dialog);
        box->timed = std::make_unique<TimedBox>(*box->dialog, *m_stretches, false);
        return box;
    }

private:
    struct Owned : IProgressSink {
        std::unique_ptr<IProgressSink> dialog;
        std::unique_ptr<TimedBox> timed;
        void SetRange(int lower, int upper) override { timed->SetRange(lower, upper); }
        int SetPos(int position) override { return timed->SetPos(position); }
        void SetStatus(const char* text) override { timed->SetStatus(text); }
        void SetFileName(const char* text) override { timed->SetFileName(text); }
        BOOL CheckCancelButton() override { return timed->CheckCancelButton(); }
    };
    CProgressDlgFactory m_factory;
    Stretches*& m_stretches;
};

const char* const kMethodNames[kMethodCount] = {
    "Eye Catching", "Ultra Contrast",  "Enhancer",    "Fusion", "Smooth Compressor",
    "Auto Adaptive", "Negative Film", "Vivid Film", "Helix"};

// A smooth scene with some grain, brighter by gain.
void MakePicture(CISImageEx& image, int width, int height, double gain, unsigned seed)
{
    image.Create(width, height, 24);
    bench::FillScene(image.GetPixels(), width, height, gain, seed);
}

using Write = std::function<bool(IProgressSink* box)>;

}  // namespace

int main(int argc, char** argv)
{
    CWinApp app("ZELIM");
    const int width = argc > 2 ? std::atoi(argv[1]) : 6000;
    const int height = argc > 2 ? std::atoi(argv[2]) : 4000;
    const std::filesystem::path folder =
        argc > 3 ? std::filesystem::path(argv[3]) : std::filesystem::temp_directory_path();
    auto out = [&](const char* name) { return (folder / name).string(); };

    CISImageEx rgb;
    MakePicture(rgb, width, height, 1.2, 11u);
    CQuickBitmap final;
    final.EnableFraction(TRUE);
    final.FromRGB(rgb.GetPixels(), width, height);
    CQuickBitmap thumb;
    thumb.Create(160, 107);
    CISImageEx inputs[3];
    SourceImage records[3];   // their buffers stay the pictures'
    CPtrArray sources;
    for (int i = 0; i < 3; ++i) {
        MakePicture(inputs[i], width, height, 0.5 * (i + 1), 7u + i);
        records[i].FileName = "IMG_000" + CString(char('1' + i)) + ".JPG";
        records[i].AlignedRgb8 = inputs[i].GetPixels();
        records[i].AlignedWidth = width;
        records[i].AlignedHeight = height;
        sources.Add(&records[i]);
    }
    CHDRIFIle hdr;
    if (hdr.Create(width, height)) {
        const BYTE* s = rgb.GetPixels();
        BYTE* d = hdr.GetData();
        for (size_t i = 0, n = size_t(width) * height; i < n; ++i, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 128;
        }
    }
    std::printf("each kind at %d x %d (%.1f MP) to %s, best of %d writes; peak before %.0f MiB\n",
                width, height, double(width) * height / 1e6, folder.string().c_str(), kWrites,
                PeakMiB());

    auto other = [&](const char* name) {
        return [&, name](IProgressSink* box) {
            WriteProgress progress(box);
            CISImageEx copy;
            progress.SetPart(0, WriteProgress::kCopySteps);
            if (copy.CopyFromDIB32(final.GetBits(), UINT(width), UINT(height), &progress) !=
                kImageOk)
                return false;
            progress.SetPart(WriteProgress::kCopySteps, WriteProgress::kSteps);
            return copy.SaveFile(out(name).c_str(), kFileTypeNone, &progress) == kImageOk;
        };
    };
    const struct {
        const char* kind;
        Write write;
    } kinds[] = {
        {"JPEG with EXIF", [&](IProgressSink* box) {
             WriteProgress progress(box);
             return WriteJpegWithExif("", out("timing.jpg").c_str(), thumb, final, 1, 300, "",
                                      "x.jpg", "", "", 0, &progress) == 0;
         }},
        {"PNG", other("timing.png")},
        {"BMP", other("timing.bmp")},
        {"TGA", other("timing.tga")},
        {"8-bit TIFF", other("timing.tif")},
        {"simple PSD", other("timing.psd")},
        {"16-bit TIFF", [&](IProgressSink* box) {
             WriteProgress progress(box);
             // Not cleared, as the save's own buffer.
             std::unique_ptr<WORD[]> samples(new WORD[size_t(width) * height * 3]);
             progress.SetPart(0, WriteProgress::kCopySteps);
             if (!final.ExportRGB16(samples.get(), width, height, &progress))
                 return false;
             progress.SetPart(WriteProgress::kCopySteps, WriteProgress::kSteps);
             return WriteTiff16(out("timing16.tif").c_str(), samples.get(), width, height,
                                &progress) == 1;
         }},
        {"layered PSD", [&](IProgressSink* box) {
             return WriteLayeredPsd(sources, final, out("timing-layers.psd").c_str(), box) ==
                    kPsdWritten;
         }},
        {"Radiance .hdr", [&](IProgressSink* box) {
             WriteProgress progress(box);
             return hdr.WriteRadiance(out("timing.hdr").c_str(), &progress) == 0;
         }},
    };
    // The box's own part of each cost: opened, shown, painted and closed with nothing under it.
    double boxAlone = 1e12;
    for (int n = 0; n < kWrites; ++n) {
        const Clock::time_point t0 = Clock::now();
        {
            CProgressDlg box("Processing Full Image");
            if (!box.Create())
                return 1;
            box.SetRange(0, 1000);
            box.SetPos(1000);
            box.CheckCancelButton();
        }
        boxAlone = std::min(boxAlone, MsSince(t0));
    }
    std::printf("the box alone, opened, shown and closed: %.0f ms\n", boxAlone);
    std::printf("%-16s %10s %10s %8s %6s %12s %8s %10s\n", "kind", "alone ms", "box ms", "cost",
                "looks", "longest ms", "from", "peak MiB");
    for (const auto& k : kinds) {
        double alone = 1e12, boxed = 1e12, longest = 0;
        long looks = 0;
        int longestFrom = 0;
        for (int n = 0; n < kWrites; ++n) {
            Clock::time_point t0 = Clock::now();
            if (!k.write(nullptr)) {
                std::printf("%-16s the write failed\n", k.kind);
                return 1;
            }
            alone = std::min(alone, MsSince(t0));
            t0 = Clock::now();
            // Opened and closed within the time, as the save does.
            {
                CProgressDlg box("Processing Full Image");
                if (!box.Create())
                    return 1;
                box.SetRange(0, 1000);
                Stretches stretches;
                TimedBox timed(box, stretches);
                if (!k.write(&timed)) {
                    std::printf("%-16s the write under the box failed\n", k.kind);
                    return 1;
                }
                stretches.Stretch();
                looks = stretches.looks;
                if (stretches.longest > longest) {
                    longest = stretches.longest;
                    longestFrom = stretches.longestFrom;
                }
            }
            boxed = std::min(boxed, MsSince(t0));
        }
        std::printf("%-16s %10.0f %10.0f %7.1f%% %6ld %12.0f %7.1f%% %10.0f\n", k.kind, alone,
                    boxed, 100 * (boxed - alone) / alone, looks, longest, longestFrom / 10.0,
                    PeakMiB());
    }

    // From the tone-mapping step: the tone map at full size, then the layered PSD, one box.
    {
        CZELIMDoc doc;
        struct Borrowed {
            CPtrArray& list;
            ~Borrowed() { list.RemoveAll(); }  // the records stay the bench's
        } borrowed{doc.SourceImages};
        for (auto& record : records)
            doc.SourceImages.Add(&record);
        // The picture over about six stops.
        if (!doc.HDRImage.Create(width, height))
            return 1;
        std::memcpy(doc.HDRImage.GetData(), hdr.GetData(), size_t(width) * height * 4);
        BYTE* d = doc.HDRImage.GetData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, d += 4)
                d[3] = BYTE(125 + 6 * x / width);
        doc.ViewWidth = 1400;
        doc.ViewHeight = 900;
        doc.ToneMapper.PreviewWidth = 1240;
        doc.ToneMapper.PreviewHeight = 790;
        doc.ToneMapper.SourceImages = &doc.SourceImages;
        doc.ToneMapper.HDRImage = &doc.HDRImage;
        Stretches* current = nullptr;
        TimedBoxes ownBoxes(current);
        IProgressDialogFactory* const factory = Services().progressDialogs;
        Services().progressDialogs = &ownBoxes;
        constexpr int kToneMapShare = 200;  // as the save shares its bar
        std::printf("\nlayered PSD saved from the tone-mapping step, tone map and write under one box\n");
        std::printf("%-18s %8s %6s %12s %6s %9s %12s %6s %9s\n", "method", "tone ms", "looks",
                    "longest ms", "from", "write ms", "longest ms", "from", "peak MiB");
        for (int method = 0; method < kMethodCount; ++method) {
            doc.ToneMapper.SetMethod(method);
            doc.NeedToneMap = 1;
            Stretches tone, write;
            double toneMs = 0, writeMs = 0;
            {
                CProgressDlg box("Processing Full Image");
                if (!box.Create())
                    return 1;
                box.SetRange(0, 1000);
                current = &tone;
                TimedBox timedTone(box, tone);
                Clock::time_point t0 = Clock::now();
                tone.last = t0;
                {
                    ProgressShare share(timedTone, 0, kToneMapShare);
                    doc.ToneMapFullImage(&share);
                }
                toneMs = MsSince(t0);
                // The save's look at Cancel ends the tone map's side.
                timedTone.CheckCancelButton();
                current = &write;
                write.last = Clock::now();
                write.at = write.lookedAt = kToneMapShare;
                TimedBox timedWrite(box, write);
                t0 = Clock::now();
                ProgressShare writing(timedWrite, kToneMapShare, 1000);
                if (WriteLayeredPsd(sources, doc.ToneMapper.ToneMappedResult,
                                    out("timing-layers.psd").c_str(), &writing) != kPsdWritten) {
                    std::printf("%-18s the write failed\n", kMethodNames[method]);
                    return 1;
                }
                write.Stretch();
                writeMs = MsSince(t0);
                current = nullptr;
            }
            std::printf("%-18s %8.0f %6ld %12.0f %5.1f%% %9.0f %12.0f %5.1f%% %9.0f\n",
                        kMethodNames[method], toneMs, tone.looks, tone.longest,
                        tone.longestFrom / 10.0, writeMs, write.longest, write.longestFrom / 10.0,
                        PeakMiB());
            std::fflush(stdout);
        }
        Services().progressDialogs = factory;
    }
    for (const char* name : {"timing.jpg", "timing.png", "timing.bmp", "timing.tga", "timing.tif",
                             "timing.psd", "timing16.tif", "timing-layers.psd", "timing.hdr"})
        std::filesystem::remove(out(name));
    return 0;
}
