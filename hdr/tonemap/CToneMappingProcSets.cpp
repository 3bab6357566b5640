// The nine methods' parameter sets with their defaults ("Reset to Default" rebuilds them).
#include "hdr/tonemap/CToneMappingProc.h"

namespace {

// Each builder keeps a static table of rows and gives it to Fill, which empties that method's set
// and adds the rows again with their array position as index. Position is what counts: the run
// code reads values by number, so inserting, removing or moving a row means changing its readers
// too. Captions and the reset button take up an index like any slider. In the choice strings the
// options are separated by a bar, and the row's maximum is the number of options less one.
constexpr const char* kFilterChoice = "General|Sky Filter|Skin Filter";
constexpr const char* kVibranceChoice = "Softer|Medium|Hyper";
constexpr const char* kHaloChoice = "Classic Halo|Halo Suppressor";
constexpr const char* kTextureChoice = "Silky Smooth|Slightly Textured";
constexpr const char* kResetRow = "Reset to Default";

// The field order suits the tables and is not the order Add takes: kind comes second here but
// after the maximum there. In these tables extra is nonzero only on the vibrance choice rows.
struct SetEntry {
    const char* name;
    int kind;
    double value, min, max, extra;
};

// N is deduced from the table, so a row added there is picked up with no count to maintain.
template <size_t N>
void Fill(CGraphParameter& set, const SetEntry (&entries)[N])
{
    // Clearing first lets a builder run again as a reset without doubling the rows.
    set.RemoveAll();
    for (size_t i = 0; i < N; ++i) {
        const SetEntry& e = entries[i];
        set.Add((int)i, e.name, e.value, e.min, e.max, e.kind, e.extra);
    }
}

}  // namespace

// EyeCatchingBrightness reads entry 0 and subtracts 20, so the range 6 to 30 becomes -14 to 10 and
// the default 18 becomes -2. The radius minimum of 1 matches the floor applied before equalising.
void CToneMappingProc::BuildEyeCatchingSet()
{
    static const SetEntry entries[] = {
        {"Brightness", kParamSlider, 18, 6, 30, 0},
        {"Color Saturation", kParamSlider, 1, 0, 1, 0},
        {"Vibrance", kParamSlider, 0.2, 0, 1, 0},
        {"Dramatic Light Radius", kParamSlider, 4.5, 1, 13, 0},
        {"Dramatic Light Strength", kParamSlider, 0.45, 0, 1, 0},
        {"3D Filter", kParamCaption, 0, 0, 1, 0},
        {"Smoothness", kParamSlider, 0.5, 0, 1, 0},
        {kFilterChoice, kParamOptionRow, 0, 0, 2, 0},
        {"Vibrance Option", kParamCaption, 0, 0, 1, 0},
        {kVibranceChoice, kParamOptionRow, 1, 0, 2, 52},
        {kResetRow, kParamButtonRow, 0, 0, 1, 0},
    };
    Fill(Parameters[kMethodEyeCatching], entries);
}

// Close to the Eye Catching set, but without a separate brightness row, so the rows they share sit
// one index lower: vibrance is 1 rather than 2, and its option row 8 rather than 9.
void CToneMappingProc::BuildUltraContrastSet()
{
    static const SetEntry entries[] = {
        {"Natural/Saturated", kParamSlider, 1, 0, 1, 0},
        {"Vibrance", kParamSlider, 0.2, 0, 1, 0},
        {"Dramatic Light Radius", kParamSlider, 5, 1, 13, 0},
        {"Dramatic Light Strength", kParamSlider, 0.7, 0, 1, 0},
        {"3D Filter", kParamCaption, 0, 0, 1, 0},
        {"Smoothness", kParamSlider, 0.5, 0, 1, 0},
        {kFilterChoice, kParamOptionRow, 0, 0, 2, 0},
        {"Vibrance Option", kParamCaption, 0, 0, 1, 0},
        {kVibranceChoice, kParamOptionRow, 1, 0, 2, 51},
        {kResetRow, kParamButtonRow, 0, 0, 1, 0},
    };
    Fill(Parameters[kMethodUltraContrast], entries);
}

// The only set with two option rows. The halo choice at index 6 starts on its second option and
// the vibrance choice at index 10 on its first.
void CToneMappingProc::BuildEnhancerSet()
{
    static const SetEntry entries[] = {
        {"Color Saturation", kParamSlider, 0.8, 0, 1, 0},
        {"Vibrance", kParamSlider, 0.1, 0, 1, 0},
        {"Strength", kParamSlider, 0.7, 0, 1, 0},
        {"Input Contrast Gain (Soft)", kParamSlider, 0.5, 0.1, 1, 0},
        {"Output Contrast Gain (Hard)", kParamSlider, 0.7, 0, 1, 0},
        {"Micro Contrast Type", kParamCaption, 0, 0, 1, 0},
        {kHaloChoice, kParamOptionRow, 1, 0, 1, 0},
        {"Micro-Contrast Radius", kParamSlider, 0.6, 0.01, 1, 0},
        {"Micro Contrast Strength", kParamSlider, 0.2, 0, 1, 0},
        {"Vibrance Option", kParamCaption, 0, 0, 1, 0},
        {kVibranceChoice, kParamOptionRow, 0, 0, 2, 51},
        {kResetRow, kParamButtonRow, 0, 0, 1, 0},
    };
    Fill(Parameters[kMethodEnhancer], entries);
}

// The FusionEntry values used by RunFusion must match these positions. They jump from 4 to 6
// because the caption takes index 5. Iterations is a fractional slider, but RunFusion converts it
// to an integer level count.
void CToneMappingProc::BuildFusionSet()
{
    static const SetEntry entries[] = {
        {"Iterations", kParamSlider, 8.3, 4, 12, 0},
        {"Radius", kParamSlider, 0.13, 0.01, 0.4, 0},
        {"Brightness", kParamSlider, 0, -50, 50, 0},
        {"Vibrance", kParamSlider, 0.4, 0, 1, 0},
        {"Micro Focus", kParamSlider, 0.1, 0, 2, 0},
        {"Vibrance Option", kParamCaption, 0, 0, 1, 0},
        {kVibranceChoice, kParamOptionRow, 1, 0, 2, 53},
        {kResetRow, kParamButtonRow, 0, 0, 1, 0},
    };
    Fill(Parameters[kMethodFusion], entries);
}

// The sliders stand in the order of SmoothCompressorFromHDR's arguments. Saturation goes past 1
// because that method treats the excess as an extra boost: 1.7 means full saturation plus 0.7.
void CToneMappingProc::BuildSmoothCompressorSet()
{
    static const SetEntry entries[] = {
        {"Center", kParamSlider, 0, -5, 5, 0},
        {"Dodge", kParamSlider, -2.75, -5, 5, 0},
        {"Burn", kParamSlider, 1.55, -5, 5, 0},
        {"Saturation", kParamSlider, 1, 0, 1.7, 0},
        {"Radius", kParamSlider, 0.5, 0, 10, 0},
        {kResetRow, kParamButtonRow, 0, 0, 1, 0},
    };
    Fill(Parameters[kMethodSmoothCompressor], entries);
}

// A short set with no option rows, so the reset button is already at index 3.
void CToneMappingProc::BuildAutoAdaptiveSet()
{
    static const SetEntry entries[] = {
        {"Vivid Colors", kParamSlider, 0.4, 0, 1, 0},
        {"Light Radius", kParamSlider, 4.5, 1, 15, 0},
        {"Light Strength", kParamSlider, 0.5, 0, 1, 0},
        {kResetRow, kParamButtonRow, 0, 0, 1, 0},
    };
    Fill(Parameters[kMethodAutoAdaptive], entries);
}

// RunNegativeFilm reads entries 0 to 3 and 5; index 4 is the caption. Brightness is passed as the
// operator's key and cannot go below 0.1 on the slider. The texture choice is an option list,
// unlike the option rows of other sets.
void CToneMappingProc::BuildNegativeFilmSet()
{
    static const SetEntry entries[] = {
        {"Brightness", kParamSlider, 0.55, 0.1, 1, 0},
        {"Saturation", kParamSlider, 1, 0, 2, 0},
        {"Vibrance", kParamSlider, 0.25, 0, 1, 0},
        {"Sharpness", kParamSlider, 2.5, 1, 5, 0},
        {"Highlights", kParamCaption, 0, 0, 1, 0},
        {kTextureChoice, kParamOptionList, 0, 0, 1, 0},
        {kResetRow, kParamButtonRow, 0, 0, 1, 0},
    };
    Fill(Parameters[kMethodNegativeFilm], entries);
}

// The light radius reaches 30 here, further than in the other sets.
void CToneMappingProc::BuildVividFilmSet()
{
    static const SetEntry entries[] = {
        {"Brightness", kParamSlider, 19, 12, 25, 0},
        {"Saturation", kParamSlider, 1, 0, 1, 0},
        {"Vibrance", kParamSlider, 0.25, 0, 1, 0},
        {"Light Radius", kParamSlider, 3, 1, 30, 0},
        {"Light Strength", kParamSlider, 0.4, 0, 1, 0},
        {kResetRow, kParamButtonRow, 0, 0, 1, 0},
    };
    Fill(Parameters[kMethodVividFilm], entries);
}

// HelixFromHDR multiplies both light values by 100, so the radius minimum of 0.01 becomes 1, while
// a strength of 0 turns the light pass off.
void CToneMappingProc::BuildHelixSet()
{
    static const SetEntry entries[] = {
        {"Brightness", kParamSlider, -0.9, -10, 10, 0},
        {"Color Saturation", kParamSlider, 1, 0, 1, 0},
        {"Vibrance", kParamSlider, 0.3, 0, 1, 0},
        {"Light Radius", kParamSlider, 0.3, 0.01, 1, 0},
        {"Light Strength", kParamSlider, 0.5, 0, 1, 0},
        {"Vibrance Option", kParamCaption, 0, 0, 1, 0},
        {kVibranceChoice, kParamOptionRow, 1, 0, 2, 52},
        {kResetRow, kParamButtonRow, 0, 0, 1, 0},
    };
    Fill(Parameters[kMethodHelix], entries);
}
