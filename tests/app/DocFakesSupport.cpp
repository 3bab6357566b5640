/*
 * Builds the inputs that the document tests run on. Images are either placed straight in the
 * document's list as flat grey records, or computed as a scene whose gain acts as exposure and
 * written to disk. Temp paths keep files of parallel test processes apart.
 */
#include "tests/app/DocFakes.h"

#include "image/SourceImage.h"
#include "image/CISImageEx.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

SourceImage* AddTestImage(CZELIMDoc& doc, int width, int height, BYTE grey, float ev,
                          int reference, const char* name)
{
    auto* rec = new SourceImage;
    rec->Width = width;
    rec->Height = height;
    rec->ExposureValue = ev;
    // Two to the power of EV: -1 gives 0.5, 0 gives 1 and 2 gives 4.
    rec->ExposureFactor = std::pow(2.0f, ev);
    rec->IsReference = reference;
    rec->FileName = name;
    rec->Rgb8 = new BYTE[size_t(width) * height * 3];
    std::memset(rec->Rgb8, grey, size_t(width) * height * 3);
    doc.SourceImages.Add(rec);
    return rec;
}

std::string DocTempPath(const std::string& name)
{
    // Drawn once per process, so the same name gives the same path at each call.
    static const unsigned tag = std::random_device{}();
    return testing::TempDir() + "zelim_doc_" + std::to_string(tag) + "_" + name;
}

bool WriteTestImage(const std::string& path, int width, int height, const std::vector<BYTE>& rgb,
                    int fileType)
{
    CISImageEx image;
    if (image.CopyFromRGB(rgb.data(), UINT(width), UINT(height)) != kImageOk)
        return false;
    return image.SaveFile(path.c_str(), fileType) == kImageOk;
}

// Width must be at least 2, as the column is divided by width - 1.
std::vector<BYTE> SceneRgb(int width, int height, double gain)
{
    std::vector<BYTE> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Radiance spans about 1:60 across the frame, with coloured bands.
            const double base = 4.0 * std::pow(60.0, double(x) / (width - 1));
            const double band = 0.75 + 0.25 * std::sin(y * 0.05 + x * 0.01);
            BYTE* p = &rgb[(size_t(y) * width + x) * 3];
            const double c[3] = {base * band, base * (1.5 - band * 0.5), base * 0.6};
            // Clipped, then gamma-encoded: 240 at gain 1 becomes 248, at gain 2 it saturates to
            // 255.
            for (int k = 0; k < 3; ++k)
                p[k] = BYTE(std::clamp(255.0 * std::pow(std::min(1.0, c[k] * gain / 255.0),
                                                        1.0 / 2.2),
                                       0.0, 255.0));
        }
    return rgb;
}
