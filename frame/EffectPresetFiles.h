// Effect preset files: the layer stack's archive followed by an int32 0, and the picture of the
// displayed image beside it.
#pragma once

class CLayerMaster;
class CQuickBitmap;

enum class PresetReadResult {
    Loaded,
    NotOpened,  // no such file, or it cannot be opened: ignored
    Damaged,    // not a whole stack: the stack is kept as it was
};

enum class PresetWriteResult {
    Written,
    NotCreated,   // the file could not be made
    WriteFailed,  // a write failed; a preset already there stays as it was
};

// Replaces the stack by the file's; a damaged file changes nothing.
PresetReadResult ReadEffectPreset(const char* path, CLayerMaster& stack);
PresetWriteResult WriteEffectPreset(const char* path, CLayerMaster& stack);
// The display image fitted into 106 x 68, sharpened, as PNG. False, with nothing left behind,
// when the image is empty or the file cannot be written.
bool WriteEffectPresetPicture(const CQuickBitmap& display, const char* pngPath);
