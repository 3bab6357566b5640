// The layered export of the final image, under the caller's progress box.
#include "app/LayeredPsdExport.h"

#include "app/CPSDWrite4.h"
#include "app/OutputNames.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "image/SourceImage.h"
#include "platform/base/CPtrArray.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/ProgressShare.h"
#include "platform/base/WriteProgress.h"

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr const char* kFinalLayerName = "ZELIM 6";
constexpr const char* kSavingLabel = "Saving:";
// The bar's tenths of a percent; the copies take the first share, the writer the rest. The
// copies are memory-bound and fast beside the packing and writing of every plane.
constexpr int kBarSteps = 1000;
// The copies end at 50 of the 1000 steps. The final image takes 0 to 25, and all layer copies
// together share 25 to 50.
constexpr int kCopiesShare = 50;
constexpr int kFinalCopyShare = 25;   // the final image's copy, the first of them

}  // namespace

// Layers are gathered bottom to top: the sources in array order, then the final image. Each
// PSDLayer holds only a raw pointer to its picture; finalImage and images own the pixels and must
// live until psd.Write returns.
int WriteLayeredPsd(const CPtrArray& sources, const CQuickBitmap& result, const char* path,
                    IProgressSink* progress)
{
    // Running out of memory in the copies or the writer ends as kPsdFailed; other exceptions pass
    // through to the caller.
    try {
        if (progress) {
            progress->SetRange(0, kBarSteps);
            progress->SetFileName(kSavingLabel);
            progress->SetStatus(kFinalLayerName);
        }
        auto cancelled = [&] { return progress && progress->CheckCancelButton(); };
        CISImageEx finalImage;
        {
            // Stays null without a progress sink, and the copy then runs with a null share. It is
            // declared before copying, which is given its raw pointer, so it is destroyed after
            // it.
            std::unique_ptr<ProgressShare> share;
            if (progress)
                share = std::make_unique<ProgressShare>(*progress, 0, kFinalCopyShare);
            WriteProgress copying(share.get());
            const int copied = finalImage.CopyFromDIB32(result.GetBits(), UINT(result.GetWidth()),
                                                        UINT(result.GetHeight()), &copying);
            // Tested before the status, so a copy stopped by Cancel is returned as kPsdCancelled
            // whatever status it gave.
            if (copying.Stopped())
                return kPsdCancelled;
            if (copied != kImageOk)
                return kPsdFailed;
        }
        const int count = int(sources.GetSize());
        std::vector<std::unique_ptr<CISImageEx>> images;
        std::vector<std::unique_ptr<PSDLayer>> layers;
        for (int i = 0; i < count; ++i) {
            // Multiplying before dividing keeps the integer steps: with 4 sources the layers start
            // at 25, 31, 37 and 43, and the last ends at 50. The loop body never runs with a count
            // of 0, so the division is defined.
            const int from = kFinalCopyShare + (kCopiesShare - kFinalCopyShare) * i / count;
            if (progress)
                progress->SetPos(from);
            if (cancelled())
                return kPsdCancelled;
            // A skipped source still owns its slice of the bar, which the next SetPos or the
            // writer's share passes over.
            const auto* rec = RecordAt(sources, i);
            if (!rec || !rec->AlignedRgb8)
                continue;
            auto layer = std::make_unique<PSDLayer>();
            layer->name = FileNameOfPath(rec->FileName);
            if (progress)
                progress->SetStatus(layer->name);
            auto image = std::make_unique<CISImageEx>();
            // A layer's copy is hundreds of milliseconds at full size: it reports its rows too.
            std::unique_ptr<ProgressShare> share;
            if (progress)
                share = std::make_unique<ProgressShare>(
                    *progress, from, kFinalCopyShare + (kCopiesShare - kFinalCopyShare) * (i + 1) / count);
            WriteProgress copying(share.get());
            const int copied = image->CopyFromRGB(rec->AlignedRgb8, UINT(rec->AlignedWidth),
                                                  UINT(rec->AlignedHeight), &copying);
            if (copying.Stopped())
                return kPsdCancelled;
            if (copied != kImageOk)
                return kPsdFailed;
            // The raw pointer stays valid after the move into images: growth of that vector moves
            // the unique_ptrs, not the pictures they own.
            layer->image = image.get();
            images.push_back(std::move(image));
            layers.push_back(std::move(layer));
        }
        // Added last because the order of Layers puts the final image on top. With no usable
        // source it is the only layer, and the file is still written.
        auto top = std::make_unique<PSDLayer>();
        top->image = &finalImage;
        top->name = kFinalLayerName;
        layers.push_back(std::move(top));

        std::unique_ptr<ProgressShare> writing;
        if (progress)
            writing = std::make_unique<ProgressShare>(*progress, kCopiesShare, kBarSteps);
        CPSDWrite4 psd;
        psd.Progress = writing.get();
        for (const auto& layer : layers)
            psd.Layers.push_back(layer.get());
        return psd.Write(path, finalImage.GetPixels(), int(finalImage.Width),
                         int(finalImage.Height), 3);
    } catch (const std::bad_alloc&) {
        return kPsdFailed;
    }
}
