// Gaussian or Laplacian pyramid of 3-channel 16-bit levels (finest first), with an optional
// 8-bit luminance map per level. The 1-4-6-4-1 kernel in both directions.
#pragma once

#include "image/CIntImage.h"

#include <memory>
#include <vector>

class CLaplacePyramid {
public:
    CLaplacePyramid();
    virtual ~CLaplacePyramid();
    CLaplacePyramid(const CLaplacePyramid&) = delete;
    CLaplacePyramid& operator=(const CLaplacePyramid&) = delete;

    // source: width x height pixels of 3 bytes, rows packed. Level k + 1 is half of level k,
    // rounded up, and no level but a tiny source's level 0 is below 2 pixels on a side.
    // Returns the samples of the coarsest level (null when nothing could be built).
    short* BuildLaplacian(const BYTE* source, int width, int height, int maxLevels,
                          bool withLuminance);
    void BuildGaussian(const BYTE* source, int width, int height, int maxLevels);
    // Every level becomes its reconstructed Gaussian level; level 0 holds the image.
    void Collapse();
    // Levels only; luminance maps are not copied.
    void CopyFrom(const CLaplacePyramid& other);
    void ClearLevels();
    void FreeLevels();
    void FreeLuminance();

    int GetLevelCount() const { return static_cast<int>(Levels.size()); }
    // 0 x 0 / null for an index outside the pyramid.
    void GetLevelSize(int level, int& width, int& height) const;
    short* GetLevelData(int level) const;
    // Null unless every level has its map.
    BYTE* GetLuminance(int level) const;
    int GetWidth() const;
    int GetHeight() const;
    void CopyToDIB32(BYTE* destination, int width, int height) const;

    // One reduction step of 3 interleaved channels into (width + 1) / 2 x (height + 1) / 2:
    // 5 x 5 weights 1-4-6-4-1, edges repeated, / 256 truncated toward zero. False for a
    // source 1 pixel wide or high or a destination width other than (width + 1) / 2.
    static bool Reduce(const short* source, int width, int height, short* destination,
                       int destinationWidth);
    // One expansion step of one channel (pixel stride Channels): the coarse level spread with
    // the kernel over a fine level twice its size or one less, normalised by the weights that
    // fall inside; mode 0 subtracts it from the fine samples, mode 1 adds it (16-bit wrap).
    void Expand(const short* coarse, int coarseWidth, int coarseHeight, short* fine,
                int fineWidth, int fineHeight, int mode) const;

private:
    CIntImage* Level(int level) const;
    bool BuildLevels(const BYTE* source, int width, int height, int maxLevels,
                     bool withLuminance);

    int Channels = 3;
    std::vector<std::unique_ptr<CIntImage>> Levels;
    std::vector<std::unique_ptr<BYTE[]>> Luminance;
};

// The expansion step over `channels` channels at once (pixel stride `stride`, channels <= stride).
void ExpandChannels(const short* coarse, int coarseWidth, int coarseHeight, short* fine,
                    int fineWidth, int fineHeight, int mode, int stride, int channels);
