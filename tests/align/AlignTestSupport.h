// Fixtures of the alignment tests: records that own their buffers and procedural pictures.
#pragma once

#include "align/AlignEditorState.h"
#include "image/SourceImage.h"
#include "platform/base/CPtrArray.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace aligntest {

// A record whose buffers are freed with it, as the document frees them.
struct Record {
    std::unique_ptr<SourceImage> rec = std::make_unique<SourceImage>();
    Record(int width, int height, float ev = 0.0f, const char* name = "C:\\shots\\x.jpg")
    {
        rec->Reset();
        rec->Width = width;
        rec->Height = height;
        rec->ExposureValue = ev;
        rec->ExposureFactor = std::pow(2.0f, ev);
        rec->FileName = name;
    }
    ~Record()
    {
        if (rec)
            FreeSourceBuffers(*rec);
    }
    Record(Record&&) = default;
    SourceImage* operator->() const { return rec.get(); }
    size_t Samples() const { return size_t(rec->Width) * rec->Height * 3; }
    BYTE* Make8()
    {
        delete[] rec->Rgb8;
        rec->Rgb8 = new BYTE[Samples()]();
        return rec->Rgb8;
    }
    WORD* Make16()
    {
        delete[] rec->Rgb16;
        rec->Rgb16 = new WORD[Samples()]();
        rec->Is16Bit = 1;
        return rec->Rgb16;
    }
};

inline void ListOf(const std::vector<Record*>& records, CPtrArray& list)
{
    list.RemoveAll();
    for (Record* r : records)
        list.Add(r->rec.get());
}

// An editor state over the records with its pairs listed, crops of w x h and the reference
// cut; `list` must outlive it.
inline void OpenEditor(AlignEditorState& s, CPtrArray& list, const std::vector<Record*>& records,
                       int w, int h)
{
    ListOf(records, list);
    s.SourceImages = &list;
    s.BuildPairs();
    s.AllocateCrops(w, h);
    s.CropImages(s.Reference, nullptr, false);
}

// Soft blobs and sharp-edged patches at random places: structure at every scale without a
// period, as a linear radiance at scene position (x, y).
class Scene {
public:
    explicit Scene(unsigned seed = 7)
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (auto& b : m_blobs)
            b = {u(rng) * 900 - 100, u(rng) * 900 - 100, 8 + u(rng) * 50, u(rng) * 0.5};
        for (auto& r : m_patches)
            r = {u(rng) * 900 - 100, u(rng) * 900 - 100, 4 + u(rng) * 70, 4 + u(rng) * 70,
                 u(rng) * 0.5 - 0.1};
    }
    double At(double x, double y) const
    {
        double v = 0.1;
        for (const auto& b : m_blobs) {
            const double d2 = (x - b[0]) * (x - b[0]) + (y - b[1]) * (y - b[1]);
            v += b[3] * std::exp(-d2 / (2 * b[2] * b[2]));
        }
        for (const auto& r : m_patches)
            if (x >= r[0] && y >= r[1] && x < r[0] + r[2] && y < r[1] + r[3])
                v += r[4];
        return std::max(v, 0.0);
    }

private:
    std::array<double, 4> m_blobs[30];
    std::array<double, 5> m_patches[90];
};

// 8-bit gamma-encoded value of radiance v at `gain`, clipped.
inline BYTE Expose(double v, double gain, double noise = 0.0)
{
    const double lin = std::clamp(v * gain, 0.0, 1.0);
    return BYTE(std::clamp(std::pow(lin, 1 / 2.2) * 255.0 + noise + 0.5, 0.0, 255.0));
}

}  // namespace aligntest
