// A finished parameter edit in the tone-mapping step, as the method pane handles it: the
// view-sized preview rendered again (mode 0, invalidating) and an undo snapshot of the tone
// mapper, on a project of three full-size JPEG exposures in a 1920 x 1080 view. Times each
// method's changes after one warm-up render, and writes the preview-sized HDR the methods
// start from, so a peer can tone-map the very same pixels.
//   ParamChangeBench --run <preview.hdr> <changes> <ev,ev,ev> <in1> <in2> <in3>
#include "app/CZELIMDoc.h"
#include "app/IDocWindows.h"
#include "bench/BenchSupport.h"
#include "bench/SizedView.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double Milliseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

// The first slider of the method, moved a tenth of its range away and back, as a drag would.
void NudgeFirstSlider(CGraphParameter& set, int step)
{
    for (int i = 0; i < set.GetCount(); ++i) {
        const GraphParameterEntry* e = set.GetEntry(i);
        if (!e || e->kind != kParamSlider || !(e->max > e->min))
            continue;
        const double delta = (e->max - e->min) * 0.1 * ((step & 1) ? 1 : -1);
        set.SetValue(i, std::clamp(e->value + delta, e->min, e->max));
        return;
    }
}

int Run(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: --run <preview.hdr> <changes> <ev,ev,ev> <in> <in> <in>\n");
        return 2;
    }
    const int changes = std::max(1, std::atoi(argv[3]));
    SizedView view;
    GetDocWindows().view = &view;
    CZELIMDoc doc;
    const std::vector<double> evs = bench::ParseEvList(argv[4], 3);
    for (int i = 0; i < 3; ++i)
        doc.AddInputFile(nullptr, argv[5 + i], evs[i], "");
    auto start = std::chrono::steady_clock::now();
    doc.GoToStep(kStepToneMap);
    if (!doc.DisplayPreview.IsValid()) {
        std::fprintf(stderr, "no preview\n");
        return 1;
    }
    std::printf("merged %dx%d, first preview %dx%d after %.0f ms\n", doc.HDRImage.GetWidth(),
                doc.HDRImage.GetHeight(), doc.DisplayPreview.GetWidth(),
                doc.DisplayPreview.GetHeight(), Milliseconds(start));
    if (doc.ToneMapper.HDRPreview.WriteRadiance(argv[2]) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    for (int method = 0; method < kMethodCount; ++method) {
        doc.ToneMapper.SetMethod(method);
        doc.RunToneMapping(kTargetPreview, 1);  // the method's own caches, as a choice makes them
        std::vector<double> times;
        for (int c = 0; c < changes; ++c) {
            NudgeFirstSlider(doc.ToneMapper.Parameters[method], c);
            start = std::chrono::steady_clock::now();
            doc.RunToneMapping(kTargetPreview, 1);
            doc.ToneMapper.SaveSnapshot();
            times.push_back(Milliseconds(start));
        }
        std::sort(times.begin(), times.end());
        std::printf("method %d: median %.1f ms, best %.1f ms, worst %.1f ms (%d changes)\n",
                    method, times[times.size() / 2], times.front(), times.back(), changes);
    }
    GetDocWindows().view = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--run") == 0)
        return Run(argc, argv);
    std::fprintf(stderr, "run through bench/paramchange.sh\n");
    return 2;
}
