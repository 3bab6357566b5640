// The merged high-dynamic-range image: RGBE pixels with display exposure, gamma and range.
#pragma once

#include "WinTypes.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

class CPtrArray;
class IProgressSink;
class RadianceReader;
class WriteBehindFile;
class WriteProgress;
struct SourceImage;

// What the Radiance header reader picks up.
struct RadianceHeader {
    int width = 0;
    int height = 0;
    DWORD flags = 0;  // kRadianceHasGamma | kRadianceHasExposure
    float gamma = 0.0f;
    float exposure = 0.0f;
};
constexpr DWORD kRadianceHasGamma = 1;
constexpr DWORD kRadianceHasExposure = 2;

// Results of the Radiance reader's parts.
constexpr int kRadianceOk = 0;
constexpr int kRadianceFailed = -1;          // also: first line, short pixel data
constexpr int kRadianceNoMagic = -2;         // second line is no "#?RADIANCE"
constexpr int kRadianceHeaderUnended = -3;   // CR LF header end or no blank line
constexpr int kRadianceNoResolution = -4;
constexpr int kRadianceBadResolution = -5;   // anything but "-Y h +X w"

// Results of the .qvh reader besides the imaging library's last error.
constexpr int kQvhOk = 0;
constexpr int kQvhNoMemory = -1;   // after "Not enough memory"

// Weighting and response modes of the merge.
constexpr int kWeightTriLinear = 0;
constexpr int kWeightGaussian = 1;
constexpr int kWeightFlat = 2;
constexpr int kWeightCustom = 3;
constexpr int kResponseDefault = 0;
constexpr int kResponseLinear = 1;
constexpr int kResponseCustom = 2;

class CHDRIFIle {
public:
    CHDRIFIle();
    virtual ~CHDRIFIle();
    CHDRIFIle(const CHDRIFIle&) = delete;
    CHDRIFIle& operator=(const CHDRIFIle&) = delete;

    bool HasData() const { return Pixels != nullptr; }
    BYTE* GetData() const { return Pixels; }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    const double* GetExponentTable() const { return ExponentTable.data(); }

    int Free();
    // Replaces the pixels by a zeroed width x height image; false (image unchanged) when the
    // size is not positive or the memory is missing.
    bool Create(int width, int height);
    void CopyFrom(const CHDRIFIle& source);
    void Resize(int newWidth, int newHeight, int method);
    void CopyScaled(const CHDRIFIle& source, int width, int height);
    void CopyScaledBy(const CHDRIFIle& source, float factor);

    void ComputeDisplayRange(int step);
    // dest: bottom-up 32-bit BGRA rows of exactly this image's size.
    void RenderToDIB(BYTE* dest, int width, int height, float contrast);

    int MergeExposures(const CPtrArray* records, IProgressSink* progress, int weightingMode,
                       const float* customWeighting, int responseMode,
                       const float* customResponse);

    // With progress, the writers report to it as the rows go out and stop when it says so:
    // WriteRadiance then gives kWriteStopped and WriteRGBEPng 0, without a message or a file.
    static constexpr int kWriteStopped = -2;
    int WriteRadiance(const char* path, WriteProgress* progress = nullptr);
    int ReadRadiance(const char* path);
    int WriteRGBEPng(const char* path, WriteProgress* progress = nullptr);
    int ReadRGBEPng(const char* path);

    static int ReadRadianceHeader(RadianceHeader& header, RadianceReader& stream);
    static int ReadRadianceScanlines(RadianceReader& stream, BYTE* buffer, int width, int height);
    static int WriteRadianceScanlines(WriteBehindFile& stream, const BYTE* pixels, int width,
                                      int height, WriteProgress* progress = nullptr);
    // Appends the run-length code of one component row to out.
    static int WriteRleComponent(std::vector<BYTE>& out, const BYTE* bytes, int length);

    // Merge tables, N entries over the observed range lo..hi.
    static void WeightTriangle(float* table, int n, int lo, int hi);
    static void WeightGaussian(float* table, int n, int lo, int hi);
    static void WeightHat(float* table, int n, int lo, int hi);
    static void WeightCustom(float* table, int n, int lo, int hi, const float* custom);
    static void ResponseLinear(float* table, int n);
    static void ResponseGamma(float* table, int n);
    static void ResponseCustom(float* table, int n, const float* custom);

    float Exposure = 1.0f;
    float Gamma = 2.2f;
    float DisplayLow = 0.0f;
    float DisplayHigh = 0.0f;

private:
    void Release();
    void Adopt(BYTE* pixels, int width, int height);
    int ReadRadianceFile(const char* path);
    bool ScaleInto(const CHDRIFIle& source, int width, int height);
    struct MergeTarget {
        BYTE* pixels;
        int width;
        int height;
    };
    // Returns the number of channel fallbacks.
    static int64_t MergeCore(const std::vector<const SourceImage*>& records, bool masks,
                             const float* rr, const float* rg, const float* rb, const float* w,
                             int n, const MergeTarget& target, IProgressSink* progress);

    BYTE* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    std::array<double, 256> ExponentTable{};
};
