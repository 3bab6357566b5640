// The document's main road at full size: three JPEG exposures loaded, merged and tone-mapped
// to the first preview of a 1920 x 1080 view, then the full-size result written as a JPEG with
// the reference's EXIF tags.
// One run per process (bench/pipeline.sh measures its wall time and peak memory):
//   PipelineBench --run <method 0-8> <out.jpg> <ev1,ev2,ev3> <in1> <in2> <in3>
#include "app/CZELIMDoc.h"
#include "app/IDocWindows.h"
#include "app/JpegExifWriter.h"
#include "bench/BenchSupport.h"
#include "bench/SizedView.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int Run(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: --run <method> <out.jpg> <ev,ev,ev> <in> <in> <in>\n");
        return 2;
    }
    SizedView view;
    GetDocWindows().view = &view;
    const auto start = std::chrono::steady_clock::now();
    CZELIMDoc doc;
    doc.ToneMapper.SetMethod(std::atoi(argv[2]));
    const std::vector<double> evs = bench::ParseEvList(argv[4], 3);
    for (int i = 0; i < 3; ++i)
        doc.AddInputFile(nullptr, argv[5 + i], evs[i], "");
    doc.GoToStep(kStepToneMap);
    if (!doc.DisplayPreview.IsValid()) {
        std::fprintf(stderr, "no preview\n");
        return 1;
    }
    const double preview = Seconds(start);
    const int previewWidth = doc.DisplayPreview.GetWidth();
    const int previewHeight = doc.DisplayPreview.GetHeight();
    doc.ToneMapFullImage();
    const CQuickBitmap& full = doc.ToneMapper.ToneMappedResult;
    if (WriteJpegWithExif(doc.GetReferenceFileName(), argv[3], full, full, 0, 72, "", "", "",
                          "HDR Tone-Mapped with ZELIM6", 1) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("method %s: preview %dx%d after %.2f s, full %dx%d written after %.2f s\n",
                argv[2], previewWidth, previewHeight, preview,
                full.GetWidth(), full.GetHeight(), Seconds(start));
    GetDocWindows().view = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--run") == 0)
        return Run(argc, argv);
    std::fprintf(stderr, "run through bench/pipeline.sh\n");
    return 2;
}
