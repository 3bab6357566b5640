// The thumbnail cache and the loader's load-and-fit.
#include "browser/ThumbnailCache.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Decodes image files into small thumbnails and keeps them in a fixed ring of slots shared between
// threads. Request marks a path as wanted, LoadPass decodes the wanted slots and stores a
// thumbnail or an error tile, and WithSlot and CopyThumbnail hand the result out. One mutex guards
// the slots but is not held while a file is decoded; a generation number per slot tells LoadPass
// whether its result still belongs there.
constexpr UINT kThumbnailResizeFilter = 18;
// COLORREF keeps red in the low byte, so this is R 0x84, G 0x8B, B 0x95.
constexpr COLORREF kFailureTileColour = 0x958B84;
constexpr COLORREF kZeroSizeTileColour = 0x808080;
constexpr COLORREF kTileLineColour = 255;   // red

// A one-pixel line on a 24-bit image (rows of R, G, B), clipped to the image.
void DrawLine(CISImageEx& img, int x0, int y0, int x1, int y1, COLORREF colour)
{
    BYTE* pixels = img.GetPixels();
    if (!pixels || img.BitsPerPixel != 24)
        return;
    const UINT rowBytes = img.GetRowBytes();
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Integer Bresenham: err tracks the distance from the ideal line, and one pass may step in x,
    // y or both. From (0,0) to (4,2) it sets (0,0), (1,1), (2,1), (3,2) and (4,2).
    int err = dx + dy;
    for (;;) {
        // Clipping is per pixel: points outside are walked over but not written, so the slope
        // stays right.
        if (x0 >= 0 && y0 >= 0 && x0 < int(img.Width) && y0 < int(img.Height)) {
            BYTE* p = pixels + size_t(y0) * rowBytes + size_t(x0) * 3;
            p[0] = GetRValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetBValue(colour);
        }
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

bool MakeTile(CISImageEx& tile, int tw, int th, COLORREF colour)
{
    // Sides below 1 are raised to 1, so the line ends computed from the tile's size stay inside
    // it.
    if (tile.CreateSize(SIZE{std::max(tw, 1), std::max(th, 1)}, 24) != kImageOk)
        return false;
    tile.Fill(colour);
    return true;
}

}  // namespace

int ImageFileThumbnailSource::Load(CISImageEx& image, const CString& path, int width, int height)
{
    const int point = path.ReverseFind('.');
    const CString extension = point >= 0 ? path.Mid(point) : CString();
    // The hint has to be set before the load call that decodes the file.
    image.SetDecodeSizeHint(width, height);
    const int type = CISImageEx::GetFileTypeFromExtension(extension);
    // An extension with no known type is tried as a RAW file.
    if (type == kFileTypeNone)
        return image.LoadRawThumbnail(path);
    return image.LoadFile(path, type, 0);
}

SIZE FitThumbnailSize(UINT w, UINT h, int tw, int th)
{
    if (int(w) <= tw && int(h) <= th)
        return SIZE{LONG(w), LONG(h)};
    const float byHeight = float(h) / float(th), byWidth = float(w) / float(tw);
    // The larger ratio decides, so both sides fit: 400 x 200 into 100 x 100 gives ratios 4 and 2,
    // hence 100 x 50.
    const float t = std::max(byHeight, byWidth);
    const float inverse = 1.0f / t;
    // A very flat picture would truncate to 0: 1000 x 2 into 100 x 100 gives a height of 0.2,
    // raised to 1.
    SIZE size{std::max(1, int(float(w) * inverse)), std::max(1, int(float(h) * inverse))};
    // The side that sets the factor fills its box exactly; in single precision w x (1 / t)
    // can fall just below tw (4000 into 24 gives 23.99...).
    if (byWidth >= byHeight)
        size.cx = tw;
    else
        size.cy = th;
    return size;
}

ThumbnailResult LoadAndFit(ThumbnailSource& source, const CString& path, int tw, int th,
                           CISImageEx& scratch, CISImageEx& out)
{
    if (source.Load(scratch, path, tw, th) != kImageOk)
        return ThumbnailResult::Failed;
    const UINT w = scratch.Width, h = scratch.Height;
    if (w == 0 || h == 0 || scratch.IsEmpty())
        return ThumbnailResult::ZeroSize;
    if (int(w) > tw || int(h) > th) {
        // Only pictures that need resizing are converted to 24 bits; smaller ones are copied below
        // without conversion.
        if (scratch.BitsPerPixel != 24 && scratch.ConvertTo24Bit() != kImageOk)
            return ThumbnailResult::Failed;
        if (out.CreateResized(FitThumbnailSize(w, h, tw, th), scratch, kThumbnailResizeFilter) !=
            kImageOk)
            return ThumbnailResult::Failed;
        return ThumbnailResult::Loaded;
    }
    return out.Copy(scratch) == kImageOk ? ThumbnailResult::Loaded : ThumbnailResult::Failed;
}

void DrawFailureTile(CISImageEx& tile, int tw, int th)
{
    if (!MakeTile(tile, tw, th, kFailureTileColour))
        return;
    DrawLine(tile, int(tile.Width) - 1, 0, 0, int(tile.Height) - 1, kTileLineColour);
    DrawTileText(tile, "File Corrupted\nor not Supported", 14, 4);
}

void DrawZeroSizeTile(CISImageEx& tile, int tw, int th)
{
    if (!MakeTile(tile, tw, th, kZeroSizeTileColour))
        return;
    const int r = int(tile.Width) - 1, b = int(tile.Height) - 1;
    DrawLine(tile, 0, 0, r, b, kTileLineColour);
    DrawLine(tile, r, 0, 0, b, kTileLineColour);
    DrawTileText(tile, "File Corrupted", 10, 0);
}

ThumbnailCache::ThumbnailCache()
{
    // The vector keeps this size for the cache's lifetime, so the index LoadPass holds while
    // unlocked stays valid.
    m_slots.reserve(kThumbnailSlotCount);
    for (int i = 0; i < kThumbnailSlotCount; ++i)
        m_slots.push_back(std::make_unique<ThumbnailSlot>());
}

void ThumbnailCache::Request(const CString& path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& slot : m_slots)
        if (slot->path == path) {
            // The generation stays as it is, so a load already running for this path can still be
            // stored.
            slot->wanted = 1;
            return;
        }
    if (m_next >= kThumbnailSlotCount || m_next < 0)
        m_next = 0;
    // The slot is taken whatever it holds, so the 201st distinct path replaces the first. Path,
    // loaded flag and generation change under one lock, so LoadPass sees them together.
    ThumbnailSlot& slot = *m_slots[size_t(m_next)];
    slot.path = path;
    slot.loaded = 0;
    slot.wanted = 1;
    slot.generation = ++m_generation;   // its old image stays until replaced
    m_next = (m_next + 1) % kThumbnailSlotCount;
}

void ThumbnailCache::ClearWanted()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& slot : m_slots)
        slot->wanted = 0;
}

void ThumbnailCache::Reset()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& slot : m_slots) {
        slot->loaded = 0;
        slot->wanted = 0;
        slot->path.Empty();
        slot->thumbnail.Free();
        // Without a new generation, a slot reset and then given the same path again would accept a
        // result begun before the reset.
        slot->generation = ++m_generation;
    }
}

bool ThumbnailCache::WithSlot(const CString& path, const std::function<void(ThumbnailSlot&)>& fn)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& slot : m_slots)
        if (!slot->path.IsEmpty() && slot->path == path) {
            // fn runs with the mutex held, and std::mutex is not recursive, so fn must not call
            // back into this cache. It should not keep the slot reference either, since other
            // threads may change the slot after the return.
            fn(*slot);
            return true;
        }
    return false;
}

bool ThumbnailCache::CopyThumbnail(const CString& path, CISImageEx& dst) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    bool copied = false;
    for (const auto& slot : m_slots)
        if (!slot->path.IsEmpty() && slot->path == path && !slot->thumbnail.IsEmpty())
            copied = dst.Copy(slot->thumbnail) == kImageOk || copied;
    return copied;
}

int ThumbnailCache::LoadPass(ThumbnailSource& source, int tw, int th, const std::atomic<BYTE>& stop,
                             CISImageEx& scratch, const std::function<void()>& onStored)
{
    int stored = 0;
    for (int i = kThumbnailSlotCount - 1; i >= 0; --i) {
        // Relaxed order is enough because the flag carries no other data; the slots are
        // synchronised by the mutex.
        if (stop.load(std::memory_order_relaxed))
            return stored;
        CString path;
        unsigned generation;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            const ThumbnailSlot& slot = *m_slots[size_t(i)];
            if (slot.path.IsEmpty() || slot.loaded || !slot.wanted)
                continue;
            // Path and generation are copied so that decoding can run unlocked without blocking
            // Request or painting.
            path = slot.path;
            generation = slot.generation;
        }
        CISImageEx result;
        const ThumbnailResult outcome = LoadAndFit(source, path, tw, th, scratch, result);
        scratch.Free();
        // A result dropped here leaves loaded at 0, so a later pass can try the slot again.
        if (stop.load(std::memory_order_relaxed))
            return stored;
        if (outcome == ThumbnailResult::Failed)
            DrawFailureTile(result, tw, th);
        else if (outcome == ThumbnailResult::ZeroSize)
            DrawZeroSizeTile(result, tw, th);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            ThumbnailSlot& slot = *m_slots[size_t(i)];
            // Reset or given to another path while loading: the result is stale.
            if (slot.generation != generation || slot.path != path)
                continue;
            slot.thumbnail.TakeOver(result);
            slot.loaded = 1;   // also after a failure: one try per request
        }
        ++stored;
        if (onStored)
            onStored();
    }
    return stored;
}

ThumbnailCache::SlotState ThumbnailCache::State(int index) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // at() throws std::out_of_range for a bad index, including a negative one, which turns into a
    // huge size_t.
    const ThumbnailSlot& slot = *m_slots.at(size_t(index));
    return {slot.path, slot.loaded, slot.wanted, slot.thumbnail.Width, slot.thumbnail.Height};
}
