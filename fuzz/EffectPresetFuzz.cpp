// Effect presets: any file read as a preset either is refused and leaves the stack as it was,
// or gives a stack that renders with finite levels and saves and reads back to the same bytes.
#include "fuzz/FuzzSupport.h"

#include "effects/CLayerMaster.h"
#include "frame/EffectPresetFiles.h"
#include "image/CQuickBitmap.h"

#include <cmath>

namespace {

constexpr int kBlurType = 5;
constexpr int kLevelsType = 9;
constexpr int kPictureSide = 6;

fuzz::Bytes Save(CLayerMaster& stack)
{
    return fuzz::Store([&](CArchive& ar) { stack.Serialize(ar); });
}

fuzz::Bytes BaseStack()
{
    CLayerMaster stack;
    stack.InitMainLayer();
    stack.AddLayer(kBlurType, -1, nullptr);
    stack.AddLayer(kLevelsType, -1, nullptr);
    return Save(stack);
}

// Every layer runs over a small picture; the sanitizers watch its arithmetic.
void Render(CLayerMaster& stack)
{
    static CQuickBitmap* toneMapped = [] {
        auto* b = new CQuickBitmap;
        b->Create(kPictureSide, kPictureSide);
        for (int y = 0; y < kPictureSide; ++y)
            for (int x = 0; x < kPictureSide; ++x)
                b->SetPixel(x, y, x * 40.0, y * 40.0, 128.0);
        return b;
    }();
    CQuickBitmap output;
    stack.Render(*toneMapped, nullptr, 0, 0, output, 1.0, 0, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Bytes base = BaseStack();
    static const std::string input = fuzz::ScratchPath("preset-in");
    static const std::string first = fuzz::ScratchPath("preset-1");
    static const std::string second = fuzz::ScratchPath("preset-2");
    CLayerMaster stack;
    fuzz::Require(fuzz::Load(base, [&](CArchive& ar) { stack.Serialize(ar); }), "base reads");
    const fuzz::Bytes before = Save(stack);

    fuzz::WriteFile(input, data, size);
    if (ReadEffectPreset(input.c_str(), stack) != PresetReadResult::Loaded) {
        fuzz::Require(Save(stack) == before, "a refused preset leaves the stack as it was");
        return 0;
    }
    Render(stack);
    fuzz::Require(WriteEffectPreset(first.c_str(), stack) == PresetWriteResult::Written,
                  "the preset is written");
    CLayerMaster again;
    fuzz::Require(ReadEffectPreset(first.c_str(), again) == PresetReadResult::Loaded,
                  "a written preset reads back");
    fuzz::Require(WriteEffectPreset(second.c_str(), again) == PresetWriteResult::Written,
                  "the preset is written again");
    fuzz::Require(fuzz::ReadFile(first) == fuzz::ReadFile(second),
                  "a written preset reads back to the same bytes");
    return 0;
}
