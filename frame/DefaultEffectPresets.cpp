/*
 * Turns a fixed table of named layer recipes into files: a preset and a picture for each one, then
 * a stand-alone fallback picture. WriteDefaultEffectPresets gives each recipe a fresh stack, lets
 * its build function add layers, writes that stack and then renders the sample scene through the
 * same stack for the picture. The order matters, because the build functions add layers to a stack
 * whose main layer already exists. The first failure ends the run with a message, and files
 * written before it stay in the folder.
 */
#include "frame/DefaultEffectPresets.h"

#include "frame/EffectPresetFiles.h"
#include "frame/EffectPictures.h"
#include "effects/CLayerMaster.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "ui/controls/ProfileCurveModel.h"

#include <cstring>

#include <filesystem>
#include <string>

namespace {

// Layer type numbers, passed as the first argument of AddLayer by the build functions below.
constexpr int kPresetBlurLayer = 5;
constexpr int kPresetBwLayer = 2;
constexpr int kPresetCurvesLayer = 6;
constexpr int kPresetVignetteLayer = 10;

// A dark blue-grey band, the list's picture for presets without one.
bool WriteNoPicturePicture(const std::string& path)
{
    const int width = 106, height = 68;
    std::vector<BYTE> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &rgb[(size_t(y) * width + x) * 3];
            // The shade runs from (40, 48, 60) at the top left to (75, 83, 127) at the bottom
            // right, so no sum passes 255 and the casts lose nothing.
            p[0] = BYTE(40 + x / 3);
            p[1] = BYTE(48 + x / 3);
            p[2] = BYTE(60 + y);
        }
    CISImageEx picture;
    return picture.CopyFromRGB(rgb.data(), width, height) == kImageOk &&
           picture.SaveFile(path.c_str(), kFileTypePng) == kImageOk;
}

// The layer renders from its table, not its points: the table is the editor's spline through them.
void SetCurve(CLayer& layer, const std::vector<ProfileCurveModel::Point>& points)
{
    ProfileCurveModel curve;
    curve.RemoveAllPoints();
    // The layer's existing points go first, so that its points and the curve's are the same list.
    layer.RemoveCurvePoints();
    for (const ProfileCurveModel::Point& p : points) {
        curve.AddPoint(p.x, p.y);
        layer.AddCurvePoint(p.x, p.y);
    }
    // The table is copied out just below, so it has to be recalculated after the last point is
    // added and before the copy.
    curve.Recalculate();
    // The layer's table must hold at least sizeof curve.Table bytes. Without a table the layer
    // still receives its points.
    if (BYTE* table = layer.GetTable())
        std::memcpy(table, curve.Table, sizeof curve.Table);
}

}  // namespace

const std::vector<DefaultEffectPreset>& DefaultEffectPresets()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The lambdas capture nothing, which lets them convert to the plain function pointer in the
    // struct.
    static const std::vector<DefaultEffectPreset> presets = {
        {"Soft Glow",
         [](CLayerMaster& s) {
             CLayer* glow = s.AddLayer(kPresetBlurLayer, -1, "");
             glow->Blend = kBlendScreen;
             glow->Opacity = 45;
         }},
        {"Black and White", [](CLayerMaster& s) { s.AddLayer(kPresetBwLayer, -1, ""); }},
        {"Punchy Contrast",
         [](CLayerMaster& s) {
             // The ends stay fixed while 0.25 drops to 0.18 and 0.75 rises to 0.84, which steepens
             // the middle of the curve.
             SetCurve(*s.AddLayer(kPresetCurvesLayer, -1, ""), {{0.0, 0.0}, {0.25, 0.18}, {0.75, 0.84}, {1.0, 1.0}});
         }},
        {"Dark Corners", [](CLayerMaster& s) { s.AddLayer(kPresetVignetteLayer, -1, ""); }},
    };
    return presets;
}

bool WriteDefaultEffectPresets(const char* folder, CString& error)
{
    const std::filesystem::path root = folder;
    std::error_code ignored;
    // A folder that cannot be made is not reported here; it shows up as a failure of the first
    // file written into it.
    std::filesystem::create_directories(root, ignored);
    for (const DefaultEffectPreset& preset : DefaultEffectPresets()) {
        CLayerMaster stack;
        stack.InitMainLayer();
        preset.build(stack);
        const std::string path = (root / (std::string(preset.name) + ".prs")).string();
        if (WriteEffectPreset(path.c_str(), stack) != PresetWriteResult::Written) {
            error = CString("Cannot write ") + path.c_str();
            return false;
        }
        CQuickBitmap display;
        const std::string picture = (root / (std::string(preset.name) + ".png")).string();
        if (!RenderSampleScene(stack, kPresetSceneWidth, kPresetSceneHeight, display) ||
            !WriteEffectPresetPicture(display, picture.c_str())) {
            error = CString("Cannot write ") + picture.c_str();
            return false;
        }
    }
    const std::string fallback = (root / "_default_.png").string();
    if (!WriteNoPicturePicture(fallback)) {
        error = CString("Cannot write ") + fallback.c_str();
        return false;
    }
    return true;
}
