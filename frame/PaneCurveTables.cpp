// The weighting shapes and response lines of the HDR panes, in the precision the merge uses
// for the same curves, so the backdrop shows what the merge computes.
#include "frame/PaneCurveTables.h"

#include "hdr/CSplineCurve.h"
#include "ui/controls/ProfileCurveModel.h"

#include <cmath>

namespace {

// With 0 and 255 the whole table lies in range, so the zeroing branches in the three fills are not
// reached.
constexpr int kWtCurveLow = 0;
constexpr int kWtCurveHigh = 255;
// At i = 0 the scaled distance is 1, so the Gaussian gives exp(-8), about 0.0003, which the floor
// turns into a plain 0.
constexpr float kWtGaussianSpread = 8.0f;
constexpr float kWtGaussianFloor = 0.001f;
constexpr int kWtFlatPower = 12;

void WtFillTriLinear(float v[256])
{
    // The middle is 127.5 and the split 128, so entries 127 and 128 both get 127 / 127.5 and the
    // two slopes mirror each other.
    const float mid = float(kWtCurveHigh - kWtCurveLow) * 0.5f + float(kWtCurveLow);
    const int split = int(mid + 1.0f);
    for (int i = 0; i < 256; ++i) {
        if (i < kWtCurveLow || i > kWtCurveHigh)
            v[i] = 0.0f;
        else if (i < split)
            v[i] = float(i - kWtCurveLow) / mid;
        else
            v[i] = float(kWtCurveHigh - i) / mid;
    }
}

void WtFillGaussian(float v[256])
{
    // The peak sits on entry 127, not between two entries. The floor then leaves weights from 9 to
    // 245, where the distance is 118 or less.
    const float centre = float(double(kWtCurveHigh - kWtCurveLow) * 0.5 + kWtCurveLow - 0.5);
    const float width = (centre - float(kWtCurveLow)) * (centre - float(kWtCurveLow));
    for (int i = 0; i < 256; ++i) {
        if (i < kWtCurveLow || i > kWtCurveHigh) {
            v[i] = 0.0f;
            continue;
        }
        const float d = float(i) - centre;
        const float value = std::exp(-(d / width) * d * kWtGaussianSpread);
        v[i] = value < kWtGaussianFloor ? 0.0f : value;
    }
}

void WtFillFlat(float v[256])
{
    for (int i = 0; i < 256; ++i) {
        if (i < kWtCurveLow || i > kWtCurveHigh) {
            v[i] = 0.0f;
            continue;
        }
        // Maps 0..255 to -1..1. The even power makes both sides fall alike: entry 64 has t near
        // -0.5 and still weighs about 0.9998, while the ends reach 0.
        const double t = 2.0 * double(i - kWtCurveLow) / double(kWtCurveHigh - kWtCurveLow) - 1.0;
        v[i] = float(1.0 - std::pow(t, kWtFlatPower));
    }
}

}  // namespace

bool FillWeightingShape(int shape, float values[256])
{
    switch (shape) {
    case kShapeTriLinear: WtFillTriLinear(values); return true;
    case kShapeGaussian: WtFillGaussian(values); return true;
    case kShapeFlat: WtFillFlat(values); return true;
    default: return false;
    }
}

bool WeightingBackdrop(int shape, BYTE table[256])
{
    float values[256];
    // An unknown shape leaves the caller's table untouched.
    if (!FillWeightingShape(shape, values))
        return false;
    for (int i = 0; i < 256; ++i)
        table[i] = BYTE(int(values[i] * 255.0f));
    return true;
}

void FilmResponseBackdrop(BYTE table[256])
{
    for (int i = 0; i < 256; ++i) {
        // The factor is 1/256, so entry 255 stays under 1 and ends as byte 253; the small offset
        // cannot push it past a byte.
        const float p = std::pow(float(i) * 0.00390625f, 1.7f);
        table[i] = BYTE(int((double(p) + 0.0001) * 255.0));
    }
}

void LinearResponseBackdrop(BYTE table[256])
{
    for (int i = 0; i < 256; ++i)
        table[i] = BYTE(int(double(i) * 0.00392156862745098 * 255.0));
}

void CopyEditorCurve(const ProfileCurveModel& editor, CSplineCurve& curve)
{
    // Tension and control points go over, not the editor's computed Table.
    curve.SetTension(editor.Tension);
    curve.RemoveAll();
    for (int i = 0; i < editor.GetPointCount(); ++i)
        curve.AddPoint(editor.GetPointX(i), editor.GetPointY(i));
}
