#include "image/CLaplacePyramid.h"

#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

inline double Luma(int c0, int c1, int c2) { return 0.21268 * c0 + 0.7151 * c1 + 0.07217 * c2; }

// Luminance maps are written in full by the bands that compute them, so they are left
// unfilled: the first touch of each page then happens on the band's own thread.
std::unique_ptr<BYTE[]> NewMap(size_t bytes)
{
    std::unique_ptr<BYTE[]> map(new (std::nothrow) BYTE[bytes]);
    if (map)
        CIntImage::AdviseLargeBuffer(map.get(), bytes);
    return map;
}

}  // namespace

CLaplacePyramid::CLaplacePyramid() = default;

CLaplacePyramid::~CLaplacePyramid()
{
    FreeLevels();
    FreeLuminance();
}

void CLaplacePyramid::FreeLevels() { Levels.clear(); }

void CLaplacePyramid::FreeLuminance() { Luminance.clear(); }

CIntImage* CLaplacePyramid::Level(int level) const
{
    if (level < 0 || level >= GetLevelCount())
        return nullptr;
    return Levels[size_t(level)].get();
}

bool CLaplacePyramid::BuildLevels(const BYTE* source, int width, int height, int maxLevels,
                                  bool withLuminance)
{
    FreeLevels();
    FreeLuminance();
    if (!source || width <= 0 || height <= 0)
        return false;
    auto first = std::make_unique<CIntImage>();
    if (!first->Create(width, height))
        return false;
    first->CopyFromRGB8(source, width, height);
    Levels.push_back(std::move(first));
    if (withLuminance) {
        std::unique_ptr<BYTE[]> map = NewMap(size_t(width) * height);
        if (!map) {
            FreeLevels();
            return false;
        }
        ParallelRows(height, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const BYTE* s = source + size_t(y) * width * 3;
                BYTE* d = map.get() + size_t(y) * width;
                for (int x = 0; x < width; ++x, s += 3)
                    d[x] = static_cast<BYTE>(std::clamp(Luma(s[0], s[1], s[2]), 0.0, 255.0));
            }
        }, width);
        Luminance.push_back(std::move(map));
    }
    int w = width, h = height;
    for (int k = 1; k < maxLevels; ++k) {
        const int nw = (w + 1) / 2, nh = (h + 1) / 2;
        if (nw < 2 || nh < 2)
            break;
        auto next = std::make_unique<CIntImage>();
        if (!next->Create(nw, nh)) {
            FreeLevels();
            FreeLuminance();
            return false;
        }
        Reduce(Levels.back()->GetData(), w, h, next->GetData(), nw);
        if (withLuminance) {
            std::unique_ptr<BYTE[]> map = NewMap(size_t(nw) * nh);
            if (!map) {
                FreeLevels();
                FreeLuminance();
                return false;
            }
            const short* samples = next->GetData();
            ParallelRows(nh, [&](int y0, int y1) {
                const short* s = samples + size_t(y0) * nw * 3;
                BYTE* d = map.get() + size_t(y0) * nw;
                BYTE* end = map.get() + size_t(y1) * nw;
                for (; d != end; ++d, s += 3)
                    *d = static_cast<BYTE>(static_cast<int>(std::trunc(Luma(s[0], s[1], s[2]))));
            }, nw);
            Luminance.push_back(std::move(map));
        }
        Levels.push_back(std::move(next));
        w = nw;
        h = nh;
    }
    return true;
}

short* CLaplacePyramid::BuildLaplacian(const BYTE* source, int width, int height, int maxLevels,
                                       bool withLuminance)
{
    if (!BuildLevels(source, width, height, maxLevels, withLuminance))
        return nullptr;
    // Finest first, so level k + 1 is still Gaussian when it is expanded into level k.
    for (int k = 0; k + 1 < GetLevelCount(); ++k) {
        const CIntImage& coarse = *Levels[size_t(k) + 1];
        CIntImage& fine = *Levels[size_t(k)];
        ExpandChannels(coarse.GetData(), coarse.GetWidth(), coarse.GetHeight(), fine.GetData(),
                       fine.GetWidth(), fine.GetHeight(), 0, Channels, 3);
    }
    return Levels.back()->GetData();
}

void CLaplacePyramid::BuildGaussian(const BYTE* source, int width, int height, int maxLevels)
{
    BuildLevels(source, width, height, maxLevels, false);
}

void CLaplacePyramid::Collapse()
{
    if (Channels != 3)
        return;
    for (int k = GetLevelCount() - 2; k >= 0; --k) {
        const CIntImage& coarse = *Levels[size_t(k) + 1];
        CIntImage& fine = *Levels[size_t(k)];
        ExpandChannels(coarse.GetData(), coarse.GetWidth(), coarse.GetHeight(), fine.GetData(),
                       fine.GetWidth(), fine.GetHeight(), 1, Channels, 3);
    }
}

void CLaplacePyramid::CopyFrom(const CLaplacePyramid& other)
{
    if (&other == this)
        return;
    FreeLevels();
    FreeLuminance();
    for (const auto& level : other.Levels) {
        auto copy = std::make_unique<CIntImage>();
        copy->CopyFrom(*level);
        Levels.push_back(std::move(copy));
    }
}

void CLaplacePyramid::ClearLevels()
{
    for (auto& level : Levels)
        level->Fill(0, 0, 0, 0);
}

void CLaplacePyramid::GetLevelSize(int level, int& width, int& height) const
{
    const CIntImage* image = Level(level);
    width = image ? image->GetWidth() : 0;
    height = image ? image->GetHeight() : 0;
}

short* CLaplacePyramid::GetLevelData(int level) const
{
    const CIntImage* image = Level(level);
    return image ? image->GetData() : nullptr;
}

BYTE* CLaplacePyramid::GetLuminance(int level) const
{
    if (Luminance.size() != Levels.size() || level < 0 || level >= GetLevelCount())
        return nullptr;
    return Luminance[size_t(level)].get();
}

int CLaplacePyramid::GetWidth() const { return Levels.empty() ? 0 : Levels[0]->GetWidth(); }

int CLaplacePyramid::GetHeight() const { return Levels.empty() ? 0 : Levels[0]->GetHeight(); }

void CLaplacePyramid::CopyToDIB32(BYTE* destination, int width, int height) const
{
    if (!Levels.empty())
        Levels[0]->CopyToDIB32(destination, width, height);
}

void CLaplacePyramid::Expand(const short* coarse, int coarseWidth, int coarseHeight,
                             short* fine, int fineWidth, int fineHeight, int mode) const
{
    ExpandChannels(coarse, coarseWidth, coarseHeight, fine, fineWidth, fineHeight, mode,
                   Channels, 1);
}
