// Tone-mapping presets: any file read as a preset either is refused and leaves the tone mapper
// as it was, or gives settings that save and read back to the same bytes.
#include "fuzz/FuzzSupport.h"

#include "frame/ToneMapPresetFiles.h"
#include "hdr/tonemap/CToneMappingProc.h"

namespace {

// Loads the input as a preset into one long-lived tone mapper and checks it by comparing
// serialized bytes. Each run first loads the base settings, which removes what the run before
// left. A refused file must leave the same bytes as before; an accepted one is saved, loaded and
// saved again, and the two files must match.
fuzz::Bytes Save(CToneMappingProc& toneMapper)
{
    return fuzz::Store([&](CArchive& ar) { toneMapper.Serialize(ar); });
}

// Created on first use and kept for the whole process, so runs do not pay for building it again.
CToneMappingProc& ToneMapper()
{
    static CToneMappingProc* toneMapper = new CToneMappingProc;
    return *toneMapper;
}

fuzz::Bytes BaseSettings()
{
    CToneMappingProc toneMapper;
    toneMapper.SetMethod(kMethodHelix);
    toneMapper.Gamma = 1.2;
    return Save(toneMapper);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Bytes base = BaseSettings();
    static const std::string input = fuzz::ScratchPath("prs-in");
    static const std::string first = fuzz::ScratchPath("prs-1");
    static const std::string second = fuzz::ScratchPath("prs-2");
    CToneMappingProc& toneMapper = ToneMapper();
    fuzz::Require(fuzz::Load(base, [&](CArchive& ar) { toneMapper.Serialize(ar); }),
                  "base reads");
    // Taken from the object after the base load, so that the later comparison is between two saves
    // of the same object.
    const fuzz::Bytes before = Save(toneMapper);

    fuzz::WriteFile(input, data, size);
    if (LoadToneMapPreset(input.c_str(), toneMapper) != PresetFileResult::kOk) {
        fuzz::Require(Save(toneMapper) == before, "a refused preset leaves the settings as they were");
        return 0;
    }
    fuzz::Require(SaveToneMapPreset(first.c_str(), toneMapper) == PresetFileResult::kOk,
                  "the preset is written");
    fuzz::Require(LoadToneMapPreset(first.c_str(), toneMapper) == PresetFileResult::kOk,
                  "a written preset reads back");
    fuzz::Require(SaveToneMapPreset(second.c_str(), toneMapper) == PresetFileResult::kOk,
                  "the preset is written again");
    fuzz::Require(fuzz::ReadFile(first) == fuzz::ReadFile(second),
                  "a written preset reads back to the same bytes");
    return 0;
}
