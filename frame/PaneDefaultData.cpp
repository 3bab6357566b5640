// Draws the weighting pictures from the same tables the pages show, tone-maps a small synthetic
// scene with every method for the method pictures, and saves the starting presets through the
// pages' own preset writer.
#include "frame/PaneDefaultData.h"

#include "frame/PaneCurveTables.h"
#include "frame/ToneMapPresetFiles.h"
#include "platform/userdata/CUserData.h"
#include "hdr/CHDRIFIle.h"
#include "hdr/Rgbe.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "ui/controls/ProfileCurveModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kDataPictureWidth = 100;
constexpr int kDataPictureHeight = 90;
constexpr int kDataSceneWidth = 120;
constexpr int kDataSceneHeight = 90;
constexpr COLORREF kDataBackground = RGB(44, 47, 56);
constexpr COLORREF kDataFill = RGB(174, 124, 65);
constexpr COLORREF kDataLine = RGB(240, 200, 140);

// The separator is added without a check, so folder is expected to come without one at its end.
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
    // Leaves a plot of 88 x 78 pixels inside the margins.
    const int plotWidth = kDataPictureWidth - 2 * margin;
    const int plotHeight = kDataPictureHeight - 2 * margin;
    for (int x = 0; x < plotWidth; ++x) {
        // Dividing by plotWidth - 1 lets the last column, 87, land exactly on entry 255; column 44
        // reads entry 128.
        const int index = x * 255 / (plotWidth - 1);
        // A value outside 0..1 would put the top of the column outside the plot.
        const float v = std::clamp(values[index], 0.0f, 1.0f);
        // Rows count downwards: value 1 starts at row 6, value 0 at row 83, the last plot row, so
        // a zero still shows one pixel of line.
        const int top = margin + plotHeight - 1 - int(v * float(plotHeight - 1));
        for (int y = top; y < margin + plotHeight; ++y) {
            // The top two pixels of a column are the line and the rest is fill. Steep parts
            // therefore look stepped, as neighbouring columns are not joined.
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
    // Table must match the points before it is read. The user curve arrives here with its points
    // added but not yet recalculated.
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
            // Both coordinates are fractions of the picture, with fy = 0 on the top row, so the
            // shapes below keep their places if the scene size changes.
            const float fy = float(y) / kDataSceneHeight;
            const float fx = float(x) / kDataSceneWidth;
            float r, g, b;
            if (fy < 0.55f) {
                // The sky is about 5.3 at the top and falls to 2 at the horizon, which lies
                // between rows 49 and 50.
                const float sky = 2.0f + 6.0f * (0.55f - fy);
                r = sky * 0.55f;
                g = sky * 0.75f;
                b = sky * 1.1f;
                // The sun's radius is about 0.077 of each side, so on 120 x 90 it is an ellipse
                // roughly 9 pixels by 7 from its centre. Its value of 60 is hundreds of times that
                // of the ground, which gives the tone mappers a range to compress.
                const float dx = fx - 0.72f, dy = fy - 0.2f;
                if (dx * dx + dy * dy < 0.006f)
                    r = g = b = 60.0f;
            } else {
                // The ground is 0.03 at the left edge and rises to about 0.14 at the right, just
                // under the horizon.
                const float ground = 0.03f + 0.25f * fx * (1.0f - fy);
                // Squares of 6 pixels alternate between full and 0.7 brightness, which gives the
                // dark part local detail for the methods to work on.
                const float stripe = ((x / 6 + y / 6) % 2) ? 1.0f : 0.7f;
                r = ground * stripe * 1.1f;
                g = ground * stripe * 0.9f;
                b = ground * stripe * 0.6f;
                if (fx > 0.2f && fx < 0.35f && fy > 0.65f && fy < 0.8f)
                    r = 9.0f, g = 7.0f, b = 3.0f;
            }
            // Pixels are four bytes each, in rows without padding.
            EncodeRgbe(r, g, b, data + (size_t(y) * kDataSceneWidth + x) * 4);
        }
    }
}

// Runs one method on the scene into a local preview bitmap and saves that as PNG. When no preview
// comes out, the scene's plain rendering is saved in its place, so the caller still gets a picture
// for the method.
bool DataWriteMethodPicture(CHDRIFIle& scene, int method, const char* path)
{
    CToneMappingProc toneMapper;
    CQuickBitmap preview;
    CQuickBitmap live;
    // The mapper gets plain pointers to the scene and to the local bitmaps, so all of them have to
    // exist for as long as Process runs.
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
    // The preview is still empty for fusion, which skips Process, and also when Process produced
    // no bitmap. Both cases take the plain rendering.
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

// A starting preset is a name and a method; its settings are those the tone mapper has after
// SetMethod. The name becomes the file name.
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

// The HDR file picture: a page with "HDR" over a strip from deep shadow to glare, and "FILE".
constexpr int kHdrPictureWidth = 200;
constexpr int kHdrPictureHeight = 150;
constexpr COLORREF kHdrPage = RGB(66, 70, 82);
constexpr COLORREF kHdrPageEdge = RGB(128, 134, 150);
constexpr COLORREF kHdrLetters = RGB(255, 196, 80);
constexpr COLORREF kHdrCaption = RGB(206, 210, 220);

// 5 x 7 letters, one row per entry, the leftmost column in bit 4.
struct HdrGlyph {
    char letter;
    unsigned char rows[7];
};
// Holds just the letters of "HDR" and "FILE". A letter not listed here draws nothing but still
// takes up its width in Text.
constexpr HdrGlyph kHdrGlyphs[] = {
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
};

// Draws on a 24-bit image that it refers to and does not own. The image must have been created
// before the first call, because Set takes the bounds and the pixel memory from it each time, and
// it must outlive the canvas.
class HdrCanvas {
public:
    explicit HdrCanvas(CISImageEx& image) : m_image(image) {}
    void Set(int x, int y, COLORREF c)
    {
        // Clipping here covers Fill and Text as well, since both write their pixels through Set.
        if (x < 0 || y < 0 || x >= int(m_image.Width) || y >= int(m_image.Height))
            return;
        // Three bytes a pixel in the order red, green, blue. The row step comes from the image, so
        // padding at the end of a row is respected.
        BYTE* p = m_image.GetPixels() + size_t(y) * m_image.GetRowBytes() + size_t(x) * 3;
        p[0] = GetRValue(c);
        p[1] = GetGValue(c);
        p[2] = GetBValue(c);
    }
    // Right and bottom are exclusive: Fill(x, 78, x + 1, 92, c) paints one column of 14 pixels,
    // and equal edges paint nothing.
    void Fill(int left, int top, int right, int bottom, COLORREF c)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                Set(x, y, c);
    }
    // Text of the letters above, each cell scale pixels square, centred on x.
    void Text(const char* text, int centreX, int top, int scale, COLORREF c)
    {
        const int n = int(std::strlen(text));
        // Five cells a letter and one cell between letters. "HDR" at scale 4 is 3 * 20 + 2 * 4 =
        // 68 wide, so centred on 100 it starts at 66.
        const int width = n * 5 * scale + (n - 1) * scale;
        int left = centreX - width / 2;
        // Six cells forward: the letter's five and the gap.
        for (const char* t = text; *t; ++t, left += 6 * scale) {
            for (const HdrGlyph& glyph : kHdrGlyphs) {
                if (glyph.letter != *t)
                    continue;
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (glyph.rows[row] & (0x10 >> col))
                            Fill(left + col * scale, top + row * scale,
                                 left + (col + 1) * scale, top + (row + 1) * scale, c);
            }
        }
    }

private:
    CISImageEx& m_image;
};

}  // namespace

bool DrawHdrFilePicture(CISImageEx& picture)
{
    if (picture.Create(kHdrPictureWidth, kHdrPictureHeight, 24) != kImageOk)
        return false;
    // The canvas comes after Create, when the image has its size and pixels.
    HdrCanvas canvas(picture);
    canvas.Fill(0, 0, kHdrPictureWidth, kHdrPictureHeight, kDataBackground);
    // The page with its top-right corner folded.
    const int left = 46, top = 10, right = 154, bottom = 140, fold = 18;
    // The page is painted one pixel smaller over its edge colour, which leaves a border one pixel
    // wide.
    canvas.Fill(left, top, right, bottom, kHdrPageEdge);
    canvas.Fill(left + 1, top + 1, right - 1, bottom - 1, kHdrPage);
    // Works down the diagonal from (136, 10) to (153, 27). What lies right of and above it goes
    // back to the background, and what lies left of and below it becomes the folded flap in the
    // edge colour. Later steps start further right and lower down, so they do not overwrite the
    // diagonal already drawn.
    for (int i = 0; i < fold; ++i) {
        canvas.Fill(right - fold + i, top, right, top + i, kDataBackground);
        canvas.Set(right - fold + i, top + i, kHdrPageEdge);
        canvas.Fill(right - fold, top + i, right - fold + i, top + i + 1, kHdrPageEdge);
    }
    canvas.Text("HDR", 100, 34, 4, kHdrLetters);
    // Shadow to glare: the range an HDR file holds.
    const int stripLeft = 60, stripRight = 140;
    for (int x = stripLeft; x < stripRight; ++x) {
        // Divides by 79 for 80 columns, so the last column reaches exactly 1.
        const double t = double(x - stripLeft) / double(stripRight - stripLeft - 1);
        const double v = std::pow(t, 2.2);
        // The three factors tint the strip warm. Red is full from v = 0.8 on, while blue ends at
        // 204. The limit of 1 has to come before the cast, as 255 * 1.25 does not fit a byte.
        const auto level = [&](double warm) { return BYTE(std::lround(255.0 * std::min(1.0, v * warm))); };
        canvas.Fill(x, 78, x + 1, 92, RGB(level(1.25), level(1.05), level(0.8)));
    }
    canvas.Text("FILE", 100, 106, 2, kHdrCaption);
    return true;
}

bool WriteHdrFilePicture(const char* programFolder, CString& error)
{
    const CString path = DataJoin(programFolder, "hdrfile.jpg");
    CISImageEx picture;
    // The save is tried only after the drawing succeeded; both failures report the same path.
    if (!DrawHdrFilePicture(picture) || picture.SaveFile(path, kFileTypeJpeg) != kImageOk) {
        error = "Cannot write " + path;
        return false;
    }
    return true;
}

void MakeOverExposureCurve(ProfileCurveModel& curve)
{
    // A curve may come with points of its own, which would otherwise mix with these four.
    curve.RemoveAllPoints();
    curve.AddPoint(0.0, 0.0);
    // Position and weight both run from 0 to 1: a quarter of the way up the weight is already
    // 0.85, it peaks at 0.6 and drops to 0.45 at the top.
    curve.AddPoint(0.25, 0.85);
    curve.AddPoint(0.6, 1.0);
    curve.AddPoint(1.0, 0.45);
    curve.Tension = 0.1;
    // Comes last, so that the curve's table reflects both the new points and the tension.
    curve.Recalculate();
}

bool WritePaneDefaultData(const char* programFolder, CString& error)
{
    const CString profile = DataJoin(programFolder, "Profile");
    const CString tonemap = DataJoin(programFolder, "Tonemap");
    // The results are not looked at here: without its folder, the first save into it fails and is
    // reported with that file's path.
    UserDataOs::CreateFolder(profile);
    UserDataOs::CreateFolder(tonemap);
    // Stops the whole run at the first failure. Files written before it stay on the disk.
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
        // The result needs no check, as the three shapes listed are the ones FillWeightingShape
        // knows.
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
    // This curve exists for its picture alone; unlike the over-exposure curve it gets no .def
    // file.
    ProfileCurveModel userCurve;
    userCurve.RemoveAllPoints();
    userCurve.AddPoint(0.0, 0.0);
    userCurve.AddPoint(0.3, 0.7);
    userCurve.AddPoint(0.7, 0.7);
    userCurve.AddPoint(1.0, 0.0);
    if (!DataWriteCurvePicture(userCurve, DataJoin(profile, "curves.jpg")))
        return fail(DataJoin(profile, "curves.jpg"));

    // One scene serves all the method pictures, so they differ by method and not by subject.
    CHDRIFIle scene;
    DataMakeScene(scene);
    for (int method = 0; method < kMethodCount; ++method) {
        CString path;
        // File numbers start at 1 while methods start at 0: method 0 is written as
        // "_default1_.png".
        path.Format("%s%c_default%d_.png", (const char*)tonemap, kPathSeparator, method + 1);
        if (!DataWriteMethodPicture(scene, method, path))
            return fail(path);
    }
    // The picture without a number, made with the eye-catching method.
    const CString fallback = DataJoin(tonemap, "_default_.png");
    if (!DataWriteMethodPicture(scene, kMethodEyeCatching, fallback))
        return fail(fallback);

    // Runs after the method pictures, because a preset's thumbnail source is found from the same
    // folder and its method.
    for (const auto& preset : kDataStartingPresets) {
        CToneMappingProc toneMapper;
        toneMapper.SetMethod(preset.method);
        const CString path = DataJoin(tonemap, CString(preset.name) + ".prs");
        if (SaveToneMapPreset(path, toneMapper) != PresetFileResult::kOk)
            return fail(path);
        // "Natural.prs" gets its thumbnail beside it as "Natural.png".
        const CString thumbnail = PresetPicturePath(path);
        if (WritePresetThumbnail(PresetThumbnailSource(tonemap, preset.method), thumbnail) !=
            PresetFileResult::kOk)
            return fail(thumbnail);
    }
    return true;
}
