// Draws the weighting pictures from the same tables the pages show, tone-maps a small synthetic
// scene with every method for the method pictures, and saves the starting presets through the
// pages' own preset writer.
#include "PaneDefaultData.h"

#include "PaneCurveTables.h"
#include "ToneMapPresetFiles.h"
#include "app/CUserData.h"
#include "hdr/CHDRIFIle.h"
#include "hdr/Rgbe.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "ui/controls/ProfileCurveModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDataPictureWidth = 100;
constexpr int kDataPictureHeight = 90;
constexpr int kDataSceneWidth = 120;
constexpr int kDataSceneHeight = 90;
constexpr COLORREF kDataBackground = RGB(44, 47, 56);
constexpr COLORREF kDataFill = RGB(174, 124, 65);
constexpr COLORREF kDataLine = RGB(240, 200, 140);

CString DataJoin(const char* folder, const char* name)
{
    return CString(folder) + kPathSeparator + name;
}

// The curve's 256 values (0..1) as a filled graph on the pane's dark ground.
bool DataWriteCurvePicture(const float values[256], const char* path)
{
    CQuickBitmap bitmap;
    bitmap.Create(kDataPictureWidth, kDataPictureHeight);
    bitmap.Fill(kDataBackground, 255);
    const int margin = 6;
    const int plotWidth = kDataPictureWidth - 2 * margin;
    const int plotHeight = kDataPictureHeight - 2 * margin;
    for (int x = 0; x < plotWidth; ++x) {
        const int index = x * 255 / (plotWidth - 1);
        const float v = std::clamp(values[index], 0.0f, 1.0f);
        const int top = margin + plotHeight - 1 - int(v * float(plotHeight - 1));
        for (int y = top; y < margin + plotHeight; ++y) {
            const COLORREF c = y <= top + 1 ? kDataLine : kDataFill;
            bitmap.SetPixel(margin + x, y, GetRValue(c), GetGValue(c), GetBValue(c));
        }
    }
    CISImageEx picture;
    if (picture.CopyFromDIB32(bitmap.GetBits(), kDataPictureWidth, kDataPictureHeight) != kImageOk)
        return false;
    return picture.SaveFile(path, kFileTypeJpeg) == kImageOk;
}

bool DataWriteCurvePicture(ProfileCurveModel& curve, const char* path)
{
    curve.Recalculate();
    float values[256];
    for (int i = 0; i < 256; ++i)
        values[i] = float(curve.Table[i]) / 255.0f;
    return DataWriteCurvePicture(values, path);
}

// A small high-range scene: a bright sky with a sun, a lit window and a dark foreground.
void DataMakeScene(CHDRIFIle& hdr)
{
    hdr.Create(kDataSceneWidth, kDataSceneHeight);
    BYTE* data = hdr.GetData();
    for (int y = 0; y < kDataSceneHeight; ++y) {
        for (int x = 0; x < kDataSceneWidth; ++x) {
            const float fy = float(y) / kDataSceneHeight;
            const float fx = float(x) / kDataSceneWidth;
            float r, g, b;
            if (fy < 0.55f) {
                const float sky = 2.0f + 6.0f * (0.55f - fy);
                r = sky * 0.55f;
                g = sky * 0.75f;
                b = sky * 1.1f;
                const float dx = fx - 0.72f, dy = fy - 0.2f;
                if (dx * dx + dy * dy < 0.006f)
                    r = g = b = 60.0f;
            } else {
                const float ground = 0.03f + 0.25f * fx * (1.0f - fy);
                const float stripe = ((x / 6 + y / 6) % 2) ? 1.0f : 0.7f;
                r = ground * stripe * 1.1f;
                g = ground * stripe * 0.9f;
                b = ground * stripe * 0.6f;
                if (fx > 0.2f && fx < 0.35f && fy > 0.65f && fy < 0.8f)
                    r = 9.0f, g = 7.0f, b = 3.0f;
            }
            EncodeRgbe(r, g, b, data + (size_t(y) * kDataSceneWidth + x) * 4);
        }
    }
}

bool DataWriteMethodPicture(CHDRIFIle& scene, int method, const char* path)
{
    CToneMappingProc toneMapper;
    CQuickBitmap preview;
    CQuickBitmap live;
    toneMapper.HDRImage = &scene;
    toneMapper.PreviewWidth = kDataSceneWidth;
    toneMapper.PreviewHeight = kDataSceneHeight;
    toneMapper.PreviewTarget = &preview;
    toneMapper.LivePreviewTarget = &live;
    // Exposure fusion needs the bracket itself, which a merged scene does not have.
    if (method != kMethodFusion) {
        toneMapper.SetMethod(method);
        toneMapper.Process(kTargetPreview);
    }
    CISImageEx picture;
    if (preview.IsValid()) {
        if (picture.CopyFromDIB32(preview.GetBits(), preview.GetWidth(), preview.GetHeight()) !=
            kImageOk)
            return false;
    } else {
        // The scene as the merge displays it.
        CQuickBitmap plain;
        plain.Create(kDataSceneWidth, kDataSceneHeight);
        scene.ComputeDisplayRange(1);
        scene.RenderToDIB(plain.GetBits(), kDataSceneWidth, kDataSceneHeight, 1.0f);
        if (picture.CopyFromDIB32(plain.GetBits(), kDataSceneWidth, kDataSceneHeight) != kImageOk)
            return false;
    }
    return picture.SaveFile(path, kFileTypePng) == kImageOk;
}

struct DataStartingPreset {
    const char* name;
    int method;
};
constexpr DataStartingPreset kDataStartingPresets[] = {
    {"Natural", kMethodEyeCatching},
    {"Dramatic", kMethodUltraContrast},
    {"Detailed", kMethodEnhancer},
    {"Soft", kMethodSmoothCompressor},
    {"Film", kMethodNegativeFilm},
};

}  // namespace

void MakeOverExposureCurve(ProfileCurveModel& curve)
{
    curve.RemoveAllPoints();
    curve.AddPoint(0.0, 0.0);
    curve.AddPoint(0.25, 0.85);
    curve.AddPoint(0.6, 1.0);
    curve.AddPoint(1.0, 0.45);
    curve.Tension = 0.1;
    curve.Recalculate();
}

bool WritePaneDefaultData(const char* programFolder, CString& error)
{
    const CString profile = DataJoin(programFolder, "Profile");
    const CString tonemap = DataJoin(programFolder, "Tonemap");
    UserDataOs::CreateFolder(profile);
    UserDataOs::CreateFolder(tonemap);
    auto fail = [&](const CString& path) {
        error = "Cannot write " + path;
        return false;
    };

    const struct {
        int shape;
        const char* file;
    } shapes[] = {{kShapeTriLinear, "triangle.jpg"}, {kShapeGaussian, "gaussian.jpg"},
                  {kShapeFlat, "hat.jpg"}};
    for (const auto& shape : shapes) {
        float values[256];
        FillWeightingShape(shape.shape, values);
        const CString path = DataJoin(profile, shape.file);
        if (!DataWriteCurvePicture(values, path))
            return fail(path);
    }
    ProfileCurveModel overExposure;
    MakeOverExposureCurve(overExposure);
    const CString defPath = DataJoin(profile, "overexposure.def");
    if (SaveProfileFile(overExposure, defPath) != PresetFileResult::kOk)
        return fail(defPath);
    if (!DataWriteCurvePicture(overExposure, DataJoin(profile, "overexpo.jpg")))
        return fail(DataJoin(profile, "overexpo.jpg"));
    ProfileCurveModel userCurve;
    userCurve.RemoveAllPoints();
    userCurve.AddPoint(0.0, 0.0);
    userCurve.AddPoint(0.3, 0.7);
    userCurve.AddPoint(0.7, 0.7);
    userCurve.AddPoint(1.0, 0.0);
    if (!DataWriteCurvePicture(userCurve, DataJoin(profile, "curves.jpg")))
        return fail(DataJoin(profile, "curves.jpg"));

    CHDRIFIle scene;
    DataMakeScene(scene);
    for (int method = 0; method < kMethodCount; ++method) {
        CString path;
        path.Format("%s%c_default%d_.png", (const char*)tonemap, kPathSeparator, method + 1);
        if (!DataWriteMethodPicture(scene, method, path))
            return fail(path);
    }
    const CString fallback = DataJoin(tonemap, "_default_.png");
    if (!DataWriteMethodPicture(scene, kMethodEyeCatching, fallback))
        return fail(fallback);

    for (const auto& preset : kDataStartingPresets) {
        CToneMappingProc toneMapper;
        toneMapper.SetMethod(preset.method);
        const CString path = DataJoin(tonemap, CString(preset.name) + ".prs");
        if (SaveToneMapPreset(path, toneMapper) != PresetFileResult::kOk)
            return fail(path);
        const CString thumbnail = PresetPicturePath(path);
        if (WritePresetThumbnail(PresetThumbnailSource(tonemap, preset.method), thumbnail) !=
            PresetFileResult::kOk)
            return fail(thumbnail);
    }
    return true;
}
