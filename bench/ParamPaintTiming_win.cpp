// The parameter control's paint of a long list of every kind (28 items and a file list of eight
// thumbnails) at 300 x 1500: the first paint, which shades the pads and writes the thumbnails'
// cache files, then the best and mean of 20 repaints. Windows only; run it under Wine:
//   scripts/wine-run build/win64/bench/ParamPaintTiming_win.exe
#include "params/ParameterKind.h"
#include "image/CISImageEx.h"
#include "platform/fw/CWinApp.h"
#include "ui/controls/CMultiControl.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Measures how long one tall parameter control takes to paint itself, first cold and then
// repeatedly. Plain bitmaps are written to a temporary folder, the control is filled with a mix of
// item kinds and a file list pointed at that folder, and each forced redraw leaves its duration in
// a field of the control. That field holds only the latest paint, so it has to be read after every
// redraw. Windows and folder are removed at the end.
constexpr int kWidth = 300, kHeight = 1500, kRepaints = 20;

std::filesystem::path MakeTextures(int count)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zelim-paint-timing";
    // Clears what an interrupted run may have left, so the first paint doesn't meet old files.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        CISImageEx image;
        image.Create(80, 60, 24);
        // Each bitmap gets one flat gray, from 40 for the first to 40 + 20 * 7 = 180 for the
        // eighth. Filling by row bytes covers any row padding too.
        std::fill(image.GetPixels(), image.GetPixels() + image.GetRowBytes() * 60, BYTE(40 + 20 * i));
        char name[32];
        std::snprintf(name, sizeof name, "tex%02d.bmp", i);
        image.SaveFile((dir / name).string().c_str(), kFileTypeBmp);
    }
    return dir;
}

}  // namespace

int main()
{
    CWinApp app("ZELIM");
    const std::filesystem::path textures = MakeTextures(8);
    CWnd parent;
    if (!parent.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth + 20, 1000),
                         nullptr, 0))
        return 1;
    CMultiControl control;
    control.SetItemCount(0);
    if (!control.Create(CRect(0, 0, kWidth, kHeight), &parent))
        return 1;
    const std::string folder = textures.string();
    control.m_textureFolder = folder.c_str();
    const int kinds[] = {kParamSlider, kParamCheckBox, kParamCaption, kParamOptionList, kParamColor,
                         kParamChoiceList, kParamSpherePad, kParamColorPad, kParamPoint, kParamNote,
                         kParamTextField, kParamIntegerField, kParamButtonRow, kParamLogSlider};
    for (int i = 0; i < 28; ++i) {
        // The 14 kinds come round twice, so item 0 and item 14 are both sliders, with extra values
        // 40 and 20.
        const int kind = kinds[i % 14];
        const double extra = kind == kParamSlider ? (i < 14 ? 40 : 20) : 0;
        const bool options = kind == kParamOptionList;
        control.SetItem(i, options ? "a|b|c" : "Item|two", 0.5, 0, options ? 2 : 1, kind, extra);
    }
    control.SetItem(28, "", 0, 0, 0, kParamFileList, 4);
    // Indexes 0 to 27 are the mixed items and 28 is the file list, hence 29.
    control.SetItemCount(29);
    control.RedrawNow();
    // Copied now because the repaints below overwrite the field.
    const double first = control.m_lastPaintMicroseconds;
    // Starts above any real paint time, so the first repaint replaces it.
    double best = 1e12, total = 0;
    for (int k = 0; k < kRepaints; ++k) {
        control.RedrawNow();
        best = std::min(best, control.m_lastPaintMicroseconds);
        total += control.m_lastPaintMicroseconds;
    }
    std::printf("parameter control, 29 items at %d x %d: first %.2f ms, then best %.2f ms, "
                "mean %.2f ms of %d\n",
                kWidth, kHeight, first / 1000, best / 1000, total / kRepaints / 1000, kRepaints);
    control.DestroyWindow();
    parent.DestroyWindow();
    std::filesystem::remove_all(textures);
    return 0;
}
