// Layered PSD (version 1, RGB, 8 bits a channel): one layer per record, then a merged image;
// every channel raw or PackBits-packed, whichever is smaller.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <array>
#include <cstdio>
#include <vector>

class CISImageEx;
class IProgressSink;

// One layer, made and deleted by the caller, who also owns the image (24-bit RGB or 32-bit
// RGBA, top-down, rows unpadded).
struct PSDLayer {
    CISImageEx* image = nullptr;
    int left = 0;
    int top = 0;
    CString name;
    int blendIndex = 0;
};

// Results of CPSDWrite4::Write.
enum : int {
    kPsdWritten = 1,
    kPsdFailed = 0,        // size refused or a write failed; the target is untouched
    kPsdCannotCreate = -1,
    kPsdCancelled = -2,    // Cancel pressed in the progress box; the target is untouched
};

// Longest side the format's version 1 allows; it also keeps every packed row within the
// 16-bit row lengths.
constexpr int kPsdMaxSide = 30000;

// Pixels of one plane split, packed or written between two looks at the progress box.
constexpr int kPsdProgressPixels = 1 << 20;

// Blend-mode key of a blend index; the layer stack's blend modes 0-26 are blend indices as
// they are. Indices outside 0-30 give "norm".
const char* PsdBlendKey(int blendIndex);

class CPSDWrite4 {
public:
    CPSDWrite4();
    virtual ~CPSDWrite4();
    CPSDWrite4(const CPSDWrite4&) = delete;
    CPSDWrite4& operator=(const CPSDWrite4&) = delete;

    // merged: the composite, top-down, bytesPerPixel 3 or 4 (R, G, B first). With Progress
    // set, the write drives its whole range and stops at a press of Cancel.
    int Write(const char* path, const BYTE* merged, int width, int height, int bytesPerPixel);

    // Packs one row of n bytes into out (room for n + n / 3 + 4); returns the packed length.
    static WORD PackBitsRow(const BYTE* row, int n, BYTE* out);
    const char* GetBlendKey(int layerIndex) const;

    int Height = 0;
    int Width = 0;
    int Channels = 0;
    int LayerCount = 0;
    std::vector<std::array<int, 4>> LayerRects;   // left, top, width, height
    std::vector<PSDLayer*> Layers;                // bottom layer first; filled by the caller
    int UseOpacityTable = 0;
    std::vector<UINT> Visibility;                 // by layer index, 0 = hidden
    int UseVisibility = 0;
    BYTE OpacityTable[100];
    IProgressSink* Progress = nullptr;            // the caller's box; may be null

private:
    class Output;
    class Steps;
    struct Plane;

    bool SizesFit(int width, int height) const;
    long long TotalRows(int height) const;
    bool WriteHeader(Output& out);
    bool WriteImageResources(Output& out);
    bool WriteLayerAndMaskInfo(Output& out, Steps& steps);
    bool WriteChannelData(Output& out, const Plane& plane, long long lengthField, Steps& steps);
    bool WriteMergedImage(Output& out, const BYTE* pixels, int width, int height,
                          int bytesPerPixel, Steps& steps);
    static bool PackPlane(Plane& plane, const BYTE* pixels, int step, int offset, BYTE fill,
                          Steps& steps);
    static bool WriteRows(Output& out, const Plane& plane, bool packed, Steps& steps);
    static void WriteLayerName(Output& out, const CString& name, int multiple);
};
