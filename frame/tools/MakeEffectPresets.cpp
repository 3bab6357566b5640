// Writes the program folder's default effect presets and their shared picture, at build time,
// through the same stack and preset code the program reads them with.
#include "EffectPresetFiles.h"
#include "effects/CLayerMaster.h"
#include "image/CISImageEx.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kBlurLayer = 5;
constexpr int kBwLayer = 2;
constexpr int kCurvesLayer = 6;
constexpr int kVignetteLayer = 10;

struct DefaultPreset {
    const char* name;
    std::function<void(CLayerMaster&)> build;
};

bool WriteDefaultPicture(const std::string& path)
{
    // A dark blue-grey band, the list's picture for presets without one.
    const int width = 106, height = 68;
    std::vector<BYTE> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = BYTE(40 + x / 3);
            p[1] = BYTE(48 + x / 3);
            p[2] = BYTE(60 + y);
        }
    CISImageEx picture;
    return picture.CopyFromRGB(rgb.data(), width, height) == kImageOk && picture.SaveFile(path.c_str(), 6) == kImageOk;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    const DefaultPreset presets[] = {
        {"Soft Glow",
         [](CLayerMaster& s) {
             CLayer* glow = s.AddLayer(kBlurLayer, -1, "");
             glow->Blend = kBlendScreen;
             glow->Opacity = 45;
         }},
        {"Black and White", [](CLayerMaster& s) { s.AddLayer(kBwLayer, -1, ""); }},
        {"Punchy Contrast",
         [](CLayerMaster& s) {
             CLayer* curves = s.AddLayer(kCurvesLayer, -1, "");
             curves->RemoveCurvePoints();
             curves->AddCurvePoint(0.0, 0.0);
             curves->AddCurvePoint(0.25, 0.18);
             curves->AddCurvePoint(0.75, 0.84);
             curves->AddCurvePoint(1.0, 1.0);
         }},
        {"Dark Corners", [](CLayerMaster& s) { s.AddLayer(kVignetteLayer, -1, ""); }},
    };
    int failures = 0;
    for (const DefaultPreset& preset : presets) {
        CLayerMaster stack;
        stack.InitMainLayer();
        preset.build(stack);
        const std::string path = (folder / (std::string(preset.name) + ".prs")).string();
        if (WriteEffectPreset(path.c_str(), stack) != PresetWriteResult::Written) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    if (!WriteDefaultPicture((folder / "_default_.png").string())) {
        std::fprintf(stderr, "cannot write the default picture\n");
        ++failures;
    }
    return failures ? 1 : 0;
}
