// Per-frame records kept by window handle; the user-interface thread alone uses them.
#include "platform/fw/FrameState.h"

#include <map>
#include <vector>

namespace {

// Keeps, in one map, the pending idle flags and accelerator table of each frame, and tests a key
// press against such a table. The setters create an entry on demand and it is erased once both its
// fields are empty, so the getters look up without inserting and answer 0 or null for a frame they
// don't find.
struct FrameRecord {
    UINT idleFlags = 0;
    HACCEL accelerator = nullptr;
};

std::map<HWND, FrameRecord>& Frames()
{
    static std::map<HWND, FrameRecord> frames;
    return frames;
}

void ForgetIfEmpty(std::map<HWND, FrameRecord>::iterator it)
{
    if (it->second.idleFlags == 0 && !it->second.accelerator)
        Frames().erase(it);
}

}  // namespace

void AfxSetIdleFlags(HWND frame, UINT flags)
{
    if (frame && flags)
        Frames()[frame].idleFlags |= flags;
}

UINT AfxGetIdleFlags(HWND frame)
{
    auto it = Frames().find(frame);
    return it == Frames().end() ? 0 : it->second.idleFlags;
}

void AfxClearIdleFlags(HWND frame, UINT flags)
{
    auto it = Frames().find(frame);
    if (it == Frames().end())
        return;
    // With 0x9 pending, clearing 0x8 leaves 0x1 and the record stays.
    it->second.idleFlags &= ~flags;
    ForgetIfEmpty(it);
}

void AfxSetFrameAccelerator(HWND frame, HACCEL table)
{
    if (!frame)
        return;
    Frames()[frame].accelerator = table;
    // Storing null may just have created an empty record through operator[]; this drops it again.
    ForgetIfEmpty(Frames().find(frame));
}

HACCEL AfxGetFrameAccelerator(HWND frame)
{
    auto it = Frames().find(frame);
    return it == Frames().end() ? nullptr : it->second.accelerator;
}

bool AfxIsAcceleratorKey(HACCEL table, UINT vk, char typed, BYTE modifiers)
{
    const int count = table ? ::CopyAcceleratorTableA(table, nullptr, 0) : 0;
    if (count <= 0)
        return false;
    std::vector<ACCEL> entries(static_cast<size_t>(count));
    ::CopyAcceleratorTableA(table, entries.data(), count);
    // Other bits would make the exact comparison below fail.
    const BYTE held = modifiers & (FCONTROL | FSHIFT | FALT);
    for (const ACCEL& a : entries) {
        if (a.fVirt & FVIRTKEY) {
            if (a.key == vk && (a.fVirt & (FCONTROL | FSHIFT | FALT)) == held)
                return true;
        } else if (typed && !held && a.key == BYTE(typed)) {
            return true;
        }
    }
    return false;
}
