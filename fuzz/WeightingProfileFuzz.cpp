// Weighting profiles: any file read as a profile either is refused and leaves the curve as it
// was, or gives points that draw and save and read back to the same bytes.
#include "fuzz/FuzzSupport.h"

#include "ui/controls/ProfileCurveModel.h"

namespace {

constexpr int kEditorWidth = 40;
constexpr int kEditorHeight = 24;

ProfileCurveModel BaseCurve()
{
    ProfileCurveModel curve;
    curve.SetSize(kEditorWidth, kEditorHeight);
    curve.RemoveAllPoints();
    curve.AddPoint(0.0, 0.2);
    curve.AddPoint(0.4, 0.9);
    curve.AddPoint(1.0, 0.1);
    curve.Recalculate();
    return curve;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string input = fuzz::ScratchPath("wpr-in");
    static const std::string first = fuzz::ScratchPath("wpr-1");
    static const std::string second = fuzz::ScratchPath("wpr-2");
    ProfileCurveModel curve = BaseCurve();
    const std::vector<ProfileCurveModel::Point> before = curve.Points;

    fuzz::WriteFile(input, data, size);
    if (!curve.LoadFromFile(input.c_str())) {
        fuzz::Require(curve.Points.size() == before.size(), "a refused profile keeps the points");
        for (size_t i = 0; i < before.size(); ++i)
            fuzz::Require(curve.Points[i].x == before[i].x && curve.Points[i].y == before[i].y,
                          "a refused profile keeps the points");
        return 0;
    }
    // The file's order is kept, as the editor keeps it; what the mouse would do comes next.
    curve.SortPoints();
    curve.Recalculate();
    fuzz::Require(curve.SaveToFile(first.c_str()), "the profile is written");
    ProfileCurveModel again = BaseCurve();
    fuzz::Require(again.LoadFromFile(first.c_str()), "a written profile reads back");
    fuzz::Require(again.SaveToFile(second.c_str()), "the profile is written again");
    fuzz::Require(fuzz::ReadFile(first) == fuzz::ReadFile(second),
                  "a written profile reads back to the same bytes");
    return 0;
}
