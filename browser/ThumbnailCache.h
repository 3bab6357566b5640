// The browser's thumbnail cache: a ring of slots keyed by path, filled by the loader thread with
// thumbnails of the files the last paint drew. One lock guards the slots.
#pragma once

#include "WinTypes.h"
#include "image/CISImageEx.h"
#include "platform/base/CString.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

constexpr int kThumbnailSlotCount = 200;

struct ThumbnailSlot {
    CString path;          // empty: free
    CISImageEx thumbnail;  // empty until loaded
    BYTE loaded = 0;
    BYTE wanted = 0;
    unsigned generation = 0;   // changes whenever the slot is given a path or reset
};

// Reads one file at about thumbnail size; 0 on success. Tests put a fake in place.
class ThumbnailSource {
public:
    virtual ~ThumbnailSource() = default;
    virtual int Load(CISImageEx& image, const CString& path, int width, int height) = 0;
};

// The image files: JPEG at reduced scale through the decode hint, RAW files by their embedded
// thumbnail. Both keep their state per call and per thread, so two threads may load at once.
class ImageFileThumbnailSource : public ThumbnailSource {
public:
    int Load(CISImageEx& image, const CString& path, int width, int height) override;
};

enum class ThumbnailResult { Loaded, Failed, ZeroSize };

// Size of a w x h picture fitted into tw x th, never enlarged; each side at least 1.
SIZE FitThumbnailSize(UINT w, UINT h, int tw, int th);

// Loads path through source into scratch and makes out the fitted thumbnail (Loaded); out is
// left alone on Failed and ZeroSize.
ThumbnailResult LoadAndFit(ThumbnailSource& source, const CString& path, int tw, int th,
                           CISImageEx& scratch, CISImageEx& out);

// The tiles shown in place of a thumbnail: 24-bit, tw x th.
void DrawFailureTile(CISImageEx& tile, int tw, int th);
void DrawZeroSizeTile(CISImageEx& tile, int tw, int th);
// Writes a tile text in white Arial 12 (the Windows build; nothing natively).
void DrawTileText(CISImageEx& tile, const char* text, int x, int y);

class ThumbnailCache {
public:
    ThumbnailCache();

    // The slot of path becomes wanted; a path without one takes the next slot of the ring.
    void Request(const CString& path);
    void ClearWanted();
    // Frees every slot. A load running meanwhile finds its slot changed and stores nothing.
    void Reset();

    // Runs fn on path's slot under the lock (the painting's share); false when no slot holds it.
    bool WithSlot(const CString& path, const std::function<void(ThumbnailSlot&)>& fn);
    // Copies the image of the last slot holding path with pixels into dst; false when none.
    bool CopyThumbnail(const CString& path, CISImageEx& dst) const;

    // One pass of the loader over the wanted, unloaded slots, from the last to the first. stop
    // is read before each slot and around each decode. onStored runs after each stored result,
    // outside the lock. Returns the number of results stored.
    int LoadPass(ThumbnailSource& source, int tw, int th, const std::atomic<BYTE>& stop,
                 CISImageEx& scratch, const std::function<void()>& onStored);

    int SlotCount() const { return kThumbnailSlotCount; }
    // A copy of a slot's state for tests and diagnostics (the image is not copied).
    struct SlotState {
        CString path;
        BYTE loaded, wanted;
        UINT width, height;
    };
    SlotState State(int index) const;

private:
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<ThumbnailSlot>> m_slots;
    int m_next = 0;
    unsigned m_generation = 0;
};
