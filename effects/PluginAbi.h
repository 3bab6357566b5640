// What the host and an effect plug-in DLL exchange: the parameter record, the exports and the
// slots of the plug-in object's table of virtual operations.
#pragma once

#include "WinTypes.h"

#include <cstddef>

constexpr int kPluginNameSize = 256;    // 255 characters and the terminator
constexpr int kPluginMaxParameters = 30;

struct PluginParameter {
    char name[kPluginNameSize];  // caption, or the text value of the text kinds
    double value;
    double min;
    double max;
    double extra;
    int kind;
    int reserved;  // the plug-in's own
};
static_assert(sizeof(PluginParameter) == 296);
static_assert(offsetof(PluginParameter, value) == 256 && offsetof(PluginParameter, kind) == 288);

// Exports, looked up by name.
using PluginTextExport = const char* (*)();
using PluginCategoryExport = int (*)();
using PluginCreateExport = void* (*)();
using PluginReleaseExport = void (*)(void* object);

// The plug-in object is built by another compiler: its first word points at a table of
// functions that take the object first (the x64 convention of member functions). The
// destructor's slot is the plug-in's own and is never called.
enum PluginSlot : int {
    kSlotGetName = 0,
    kSlotGetDescription = 1,
    kSlotPrepare = 2,      // called once after the flags are read
    kSlotPrepareMore = 3,  // called once right after kSlotPrepare
    kSlotGetFlags = 7,
    kSlotGetParameters = 8,
    kSlotParametersChanged = 11,
    kSlotSetImageInfo = 12,
    kSlotProcess = 13,
};

constexpr int kPluginFlagNotifyChanges = 2;

using PluginGetTextSlot = const char* (*)(void* self);
using PluginVoidSlot = void (*)(void* self);
using PluginGetFlagsSlot = int (*)(void* self);
using PluginGetParametersSlot = int (*)(void* self, PluginParameter* block);
using PluginParametersChangedSlot = int (*)(void* self, PluginParameter* block, int item);
using PluginSetImageInfoSlot = void (*)(void* self, int width, int height, int fullWidth,
                                        int fullHeight, double left, double top, double right,
                                        double bottom, double zoom);
// Pixels: 32 bits B, G, R, A, rows bottom-up, width x 4 bytes per row.
using PluginProcessSlot = void (*)(void* self, BYTE* destination, const BYTE* source, int width,
                                   int height, PluginParameter* block);

template <class Slot>
Slot PluginSlotOf(void* object, PluginSlot slot)
{
    void* const* table = *static_cast<void* const* const*>(object);
    return reinterpret_cast<Slot>(table[slot]);
}
