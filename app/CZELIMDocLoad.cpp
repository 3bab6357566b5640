// Loading the input files into working images, and reading a file's exposure data.
#include "app/CZELIMDoc.h"

#include "app/DocInternal.h"
#include "image/SourceImage.h"
#include "image/names/FileEndings.h"
#include "image/names/IsRawFileName.h"
#include "image/raw/RawBridge.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/ParallelRows.h"
#include "platform/is6/is6.h"
#include "platform/is6/is6JpegRows.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <utility>

namespace {

// Decodes the input files into SourceImage records and marks what must be computed again.
// LoadInputs sends each file down one of three ways: HDR files go into HDRImage with a record that
// has no pixels, raw files with RawMode set give 16-bit and 8-bit samples, and everything else
// ends as 24-bit RGB. Samples stay in owning pointers until a record takes them, while LoadPump
// keeps the loading box answering and carries a Cancel past the decoder. ReadExposureInfo works
// apart from this and remembers its answer for each path.
constexpr int kLoadResizeMethod = 17;
// Where the search for the smallest absolute exposure value starts; only a record below 100 can
// become the reference.
constexpr float kNoCandidate = 100.0f;

// The reduced size of the working-size rule.
void ReducedSize(double factor, int width, int height, int& outWidth, int& outHeight)
{
    outWidth = ResizedLength(factor, width);
    outHeight = ResizedLength(factor, height);
}

// A record's pixels until the record takes them; a look's exception (a Cancel) frees them.
template <typename T>
using Samples = std::unique_ptr<T[]>;

template <typename T>
Samples<T> NewSamples(int width, int height)
{
    // Returns null instead of throwing when memory runs out, so callers test it. The casts come
    // before the multiplication because the product can exceed an int: 40000 by 20000 pixels need
    // 2,400,000,000 samples, above 2,147,483,647.
    return Samples<T>(new (std::nothrow) T[size_t(width) * size_t(height) * 3]);
}

// A large file takes a second or more to decode and reduce. Setting the same position again
// lets the loading box handle its window messages meanwhile (a click that brings it up), and the
// work that loads looks up (LookIfDue). A look's exception (a Cancel) cannot pass through the
// decoder: it stops the decode, and comes again once the decoder has let go (RethrowStop).
struct LoadPump {
    IProgressSink* progress = nullptr;
    int position = 0;
    bool pumping = false;
    std::exception_ptr stop;

    void operator()()
    {
        if (pumping)
            return;  // a decode started by a message handled here does not pump again
        // Clears the flag in its destructor, so pumping works again even when SetPos or the look
        // throws.
        struct Pumping {
            bool& on;
            explicit Pumping(bool& flag) : on(flag) { on = true; }
            ~Pumping() { on = false; }
        } pumpingNow(pumping);
        if (progress)
            progress->SetPos(position);
        LookIfDue();
    }
    static bool Rows(void* self)
    {
        auto& pump = *static_cast<LoadPump*>(self);
        try {
            pump();
            return true;
        } catch (...) {
            pump.stop = std::current_exception();
            return false;
        }
    }
    void RethrowStop()
    {
        // Empties the stored exception before throwing it, so it is not raised a second time after
        // a later decode.
        if (stop)
            std::rethrow_exception(std::exchange(stop, nullptr));
    }
};

struct ScopedRowsCallback {
    // The decoder gets a bare pointer to the pump, which must outlive this object; the destructor
    // unhooks it on every way out, exceptions included.
    explicit ScopedRowsCallback(LoadPump& pump) { _is6_SetJPGRowsCallback(&LoadPump::Rows, &pump); }
    ~ScopedRowsCallback() { _is6_SetJPGRowsCallback(nullptr, nullptr); }
    ScopedRowsCallback(const ScopedRowsCallback&) = delete;
    ScopedRowsCallback& operator=(const ScopedRowsCallback&) = delete;
};

// A buffer resampled to the reduced size; null when the size is empty or memory runs out.
template <typename T>
Samples<T> ReduceSamples(const T* src, int width, int height, int newWidth, int newHeight)
{
    if (newWidth <= 0 || newHeight <= 0)
        return nullptr;
    Samples<T> dst = NewSamples<T>(newWidth, newHeight);
    if (!dst)
        return nullptr;
    // The sample size settles both the flag and the row length: 1000 pixels are 6000 bytes of
    // 16-bit samples or 3000 bytes of 8-bit ones.
    const UINT flags = sizeof(T) == 2 ? UINT(kIs6Resize16BitSamples) : 0u;
    if (!_is6_ResizeImage(reinterpret_cast<const BYTE*>(src), UINT(width), UINT(height),
                          UINT(width * 3 * sizeof(T)), reinterpret_cast<BYTE*>(dst.get()),
                          UINT(newWidth), UINT(newHeight), UINT(newWidth * 3 * sizeof(T)), 3,
                          kLoadResizeMethod, flags))
        return nullptr;
    return dst;
}

// The 8-bit buffer editors and previews read, from the high bytes of the 16-bit samples.
Samples<BYTE> HighBytes(const WORD* src, int width, int height)
{
    Samples<BYTE> dst = NewSamples<BYTE>(width, height);
    if (!dst)
        return nullptr;
    const size_t rowSamples = size_t(width) * 3;
    // Each band writes only its own rows, so the bands need no lock. The shift keeps the upper
    // byte: 43981 (0xABCD) becomes 171 (0xAB).
    ParallelRows(height, [&](int y0, int y1) {
        for (size_t i = size_t(y0) * rowSamples; i < size_t(y1) * rowSamples; ++i)
            dst[i] = BYTE(src[i] >> 8);
    }, width);
    return dst;
}

SourceImage* NewRecord(const InputFileEntry& entry)
{
    auto* rec = new SourceImage;
    rec->ExposureValue = float(entry.ExposureValue);
    // The factor is two to the power of the exposure value: 2 gives 4.0, 0 gives 1.0 and -1 gives
    // 0.5.
    rec->ExposureFactor = std::pow(2.0f, float(entry.ExposureValue));
    rec->FileName = entry.Path;
    return rec;
}

}  // namespace

CString CameraText(const char* make, const char* model)
{
    CString makeText(make), modelText(model);
    makeText.Trim();
    modelText.Trim();
    // Avoids naming the maker twice: "ACME" with "ACME X1" gives "ACME X1", and "ACME" with "X1"
    // gives the same text.
    if (modelText.Find(makeText) >= 0)
        return modelText;
    CString text;
    text.Format("%s %s", makeText.GetString(), modelText.GetString());
    return text;
}

void CZELIMDoc::LoadInputs(std::vector<CString>* unreadable)
{
    std::unique_ptr<IProgressSink> progress;
    if (IProgressDialogFactory* factory = Services().progressDialogs)
        progress = factory->Open("Loading files", nullptr);
    if (progress) {
        progress->SetRange(0, (int)InputFiles.size());
        // The dialog names the file that comes first, not its template's placeholder.
        for (const auto& entry : InputFiles)
            if (entry) {
                progress->SetStatus(entry->Path);
                break;
            }
    }
    NotifyPanes(kPaneFilesLeft, 4, 0);
    // The old set goes before the first decode, so two sets of images are not in memory together.
    FreeSourceImages();
    LookIfDue();  // freeing a large set takes a moment
    FreePreviewSources();
    ToneMapper.FreeBuffers();
    LookIfDue();

    bool sawHDR = false;
    SourceImage* candidate = nullptr;
    // The HDR readers name their own failures.
    auto leftOut = [unreadable](const char* path) {
        if (unreadable)
            unreadable->emplace_back(path);
    };
    float bestEV = kNoCandidate;
    CISImageEx work;
    const bool reduce = InternalResize != 0;
    LoadPump pump{progress.get()};
    // Declared after the pump and so destroyed before it: the decoder never holds a pointer to a
    // pump that is gone.
    ScopedRowsCallback rowsPump(pump);
    for (size_t i = 0; i < InputFiles.size(); ++i) {
        const InputFileEntry* entry = InputFiles[i].get();
        if (!entry)
            continue;
        if (progress) {
            // Named before the position moves: setting the position pumps the repaint, and
            // the file's decoding holds the next one back.
            progress->SetStatus(entry->Path);
            progress->SetPos(int(i) + 1);
        }
        // The pump sets this same position again and again while the file is decoded.
        pump.position = int(i) + 1;
        LookIfDue();
        const char* path = entry->Path;
        if (IsHDRFileName(path)) {
            DisplayPreview.Free();
            const int status = PathEndsWith(path, {".qvh"}) ? HDRImage.ReadRGBEPng(path)
                                                           : HDRImage.ReadRadiance(path);
            // A failed HDR file is skipped and does not appear in the unreadable list.
            if (status != 0)
                continue;
            if (HDRImage.GetWidth() == 0 || HDRImage.GetHeight() == 0)
                return;  // the progress dialog closes with its owner; flags stay as they were
            // The size before any reduction. Each decoded file overwrites it, so after the loop it
            // is that of the last one.
            WorkWidth = HDRImage.GetWidth();
            WorkHeight = HDRImage.GetHeight();
            SourceImage* rec = NewRecord(*entry);
            // An HDR file gets the neutral exposure, factor 1.0 and value 0, whatever its list
            // entry says.
            rec->ExposureFactor = 1.0f;
            rec->ExposureValue = 0.0f;
            rec->Width = WorkWidth;
            rec->Height = WorkHeight;
            if (reduce) {
                int w = 0, h = 0;
                ReducedSize(ResizeFactor, WorkWidth, WorkHeight, w, h);
                HDRImage.Resize(w, h, 0);
                rec->Width = HDRImage.GetWidth();
                rec->Height = HDRImage.GetHeight();
            }
            SourceImages.Add(rec);
            sawHDR = true;
            // Leaves before the reference search, so an HDR record never becomes the candidate.
            continue;
        }

        Samples<BYTE> rgb8;
        Samples<WORD> rgb16;
        int width = 0, height = 0;
        // With RawMode 0 a raw file takes the 8-bit way below. Other values are one above the
        // decoder's own mode, so 1 is passed as 0.
        if (IsRawFileName(path) && RawMode != 0) {
            ScopedWaitCursor wait;
            rgb16.reset(RawDecodeRgb16(path, width, height, RawMode - 1, 0, 1));
            if (!rgb16) {
                leftOut(path);
                continue;
            }
            WorkWidth = width;
            WorkHeight = height;
            pump();
            rgb8.reset(RawGetPreview8());
            // When the decoder offers no 8-bit picture, one is made from the 16-bit samples.
            if (!rgb8)
                rgb8 = HighBytes(rgb16.get(), width, height);
            if (reduce) {
                pump();
                int w = 0, h = 0;
                ReducedSize(ResizeFactor, width, height, w, h);
                Samples<BYTE> small8 = rgb8 ? ReduceSamples(rgb8.get(), width, height, w, h)
                                            : nullptr;
                rgb16 = ReduceSamples(rgb16.get(), width, height, w, h);
                rgb8 = std::move(small8);
                // Changed only after both buffers are reduced, as both reductions read the full
                // size.
                width = w;
                height = h;
                if (!rgb16) {
                    leftOut(path);
                    continue;
                }
            }
        } else {
            if (IsRawFileName(path)) {
                ScopedWaitCursor wait;
                const Samples<BYTE> decoded(RawDecodeAuto8(path, width, height));
                if (!decoded) {
                    leftOut(path);
                    continue;
                }
                work.CopyFromRGB(decoded.get(), UINT(width), UINT(height));
            } else {
                work.LoadFile(path, kFileTypeNone, 0);
                // Has to come before the test for an empty image: a Cancel that stopped the
                // decoder would otherwise be listed as an unreadable file.
                pump.RethrowStop();
                if (!work.IsEmpty() && work.BitsPerPixel != 24)
                    work.ConvertTo24Bit();
            }
            // The code below reads three bytes per pixel, so any other format is left out here.
            if (work.IsEmpty() || work.BitsPerPixel != 24) {
                leftOut(path);
                continue;
            }
            pump();
            width = int(work.Width);
            height = int(work.Height);
            WorkWidth = width;
            WorkHeight = height;
            if (reduce) {
                int w = 0, h = 0;
                ReducedSize(ResizeFactor, width, height, w, h);
                rgb8 = ReduceSamples(work.GetPixels(), width, height, w, h);
                width = w;
                height = h;
            } else {
                // The pixels are copied because work is used again for the next file.
                rgb8 = NewSamples<BYTE>(width, height);
                if (rgb8)
                    ParallelCopy(rgb8.get(), work.GetPixels(), size_t(width) * height * 3);
            }
            if (!rgb8) {
                leftOut(path);
                continue;
            }
        }
        SourceImage* rec = NewRecord(*entry);
        rec->Width = width;
        rec->Height = height;
        // Read before the release below, which leaves rgb16 null.
        rec->Is16Bit = rgb16 ? 1 : 0;
        // From here the record owns the buffers. No look runs between this and the Add, so a
        // Cancel cannot strand them.
        rec->Rgb8 = rgb8.release();
        rec->Rgb16 = rgb16.release();
        SourceImages.Add(rec);
        // The value nearest zero wins: -2, 0 and 2 choose 0. The comparison is strict, so with -1
        // and 1 the earlier file stays.
        if (std::fabs(rec->ExposureValue) < bestEV) {
            bestEV = std::fabs(rec->ExposureValue);
            candidate = rec;
        }
    }
    progress.reset();
    // Null when the loop found no candidate, for instance with HDR files only.
    if (candidate)
        candidate->IsReference = 1;
    // Reached only when the loop runs to its end. The sources are new, so alignment, HDR image and
    // tone mapping all have to be made again.
    NeedReload = 0;
    NeedNewHDR = 1;
    NeedRealign = 1;
    NeedToneMap = 1;
    DisplayPreview.Free();
    ToneMapper.HDRFileInput = sawHDR ? 1 : 0;
}

double CZELIMDoc::ReadExposureInfo(const char* path, CString& camera)
{
    // A path found here is answered without touching the file again. The comparison is exact, so
    // the same file spelled in another case gets its own entry.
    for (const auto& info : ExposureCache)
        if (info && std::strcmp(info->Path, path) == 0) {
            camera = info->Camera;
            return info->ExposureValue;
        }
    double ev = 0.0;
    CString text;
    // Everything that is not a JPEG by its ending goes to the raw reader.
    if (PathEndsWith(path, {".jpg", "jpeg"})) {
        CISImageEx reader;
        ev = reader.ReadCameraInfo(path, text);
    } else {
        // Zero-filled, so a reader that writes nothing leaves two empty strings.
        char make[256] = {}, model[256] = {};
        ev = RawReadCameraInfo(path, make, model);
        text = CameraText(make, model);
    }
    // Stored whatever the reader returned, so a file that gave 0 is not read again either.
    auto info = std::make_unique<ExposureInfo>();
    info->Path = path;
    info->ExposureValue = ev;
    info->Camera = text;
    ExposureCache.push_back(std::move(info));
    camera = text;
    return ev;
}
