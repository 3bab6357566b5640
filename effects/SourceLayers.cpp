// Solid Color and Texture File: a colour fill, and a picture stretched or placed over the frame.
#include "effects/SourceLayers.h"

#include "platform/userdata/CUserData.h"
#include "effects/LayerPixelsInternal.h"
#include "params/ParameterKind.h"
#include "platform/is6/is6.h"

#include <cstring>

namespace {

// Supplies layers whose pixels come from a colour or a picture file. For a texture,
// OnParametersChanged loads and caches the picture, MakePlacement makes a resized copy for the
// current frame, and Apply draws the part that overlaps the frame; ApplyOverBase later mixes the
// result with the base by the picture's alpha. The cached picture stays uninverted, since
// inversion is applied to the resized copy and the icon. Picture rows run top-down and bitmap rows
// bottom-up, with the colour channels in opposite order, so both drawing loops flip the row.
constexpr int kColourSwatchExtra = 9868167;
constexpr int kIconWidth = 50;
constexpr int kIconHeight = 30;
constexpr UINT kPictureFilter = kIs6ResizeBicubic;
constexpr int kIconFilter = kIs6ResizeBilinear;
constexpr const char* kTexturesFolder = "Textures";
constexpr const char* kUserFolderName = "ZELIM6";
constexpr int kUserContentVersion = 100;

// Indices of the AddParameter calls in the constructor; slot 1 is only a caption and has no name
// here.
enum TextureParam { kPath = 0, kInvert = 2, kStretch = 3, kAnchor = 4, kRelativeSize = 5 };

void InvertBytes(std::vector<BYTE>& bytes)
{
    for (BYTE& b : bytes)
        b = BYTE(255 - b);
}

// A path saved on another machine: the same file name in the program's, then the user's
// "Textures" folder.
CString RelocatedTexturePath(const CString& path)
{
    const int slash = path.ReverseFind('\\');
    // ReverseFind gives -1 without a backslash, so a bare file name is returned as it is.
    if (FileExists(path) || slash <= 0)
        return path;
    const CString name = path.Mid(slash + 1);
    CUserData userData(kUserFolderName, kUserContentVersion);
    const CString program = userData.GetProgramFolderPath(kTexturesFolder) + kPathSeparator + name;
    if (FileExists(program))
        return program;
    // The last candidate is returned without a check; if it does not exist either, the load fails
    // and the caller installs its placeholder.
    return userData.GetSubfolderPath(kTexturesFolder) + kPathSeparator + name;
}

}  // namespace

CLayerSolidColor::CLayerSolidColor()
{
    Name = "Solid Color";
    Key = "color";
    Description = "A simple solid color layer - use it for blending with other layers";
    SourceFlag = 1;
    AddParameter(0, "Color", 0, 0, 16777215, kParamColor, kColourSwatchExtra);
}

int CLayerSolidColor::Apply(CQuickBitmap& bitmap, double)
{
    // Drops the sub-level parts of the former content, which would otherwise be added to the fill
    // colour.
    bitmap.ClearFraction();
    bitmap.Fill(COLORREF(int(GetParamValue(0)) & 0xFFFFFF), 0);
    return 1;
}

int CLayerSolidColor::OnParameterButton(int, int) { return 1; }

int CLayerSolidColor::OnParametersChanged()
{
    SwatchColor = int(GetParamValue(0));
    return 1;
}

CLayerTexture::CLayerTexture()
{
    Name = "Texture File";
    Key = "texture";
    Description = "Adds a texture layer that can be blended with the main image or used as a mask "
                  "with Mask Layer blending. The texture can be stretched or placed in relative "
                  "position";
    SourceFlag = 1;
    FramePreview = 1;
    FileSubfolder = kTexturesFolder;
    // The path lives in this parameter's name, not in its value.
    AddParameter(0, "", -1, 0, 0, kParamFileList, 7.0);
    AddParameter(1, "Options", 1, 0, 2.0, kParamCaption, -4.0);
    AddParameter(2, "Invert", 0, 0, 1.0, kParamCheckBox, 0);
    AddParameter(3, "Stretch to Image", 1, 0, 1.0, kParamRangeCheckBox, -6.0);
    AddParameter(4, "Anchor", 0, 0, 1.0, kParamPoint, 0);
    AddParameter(5, "Relative Size", 50, 1.0, 200.0, kParamSlider, 0);
}

int CLayerTexture::OnParameterButton(int, int) { return 1; }

// Returns 0 when there is no path or the cached picture still fits, and 1 after a load attempt,
// even a failed one.
int CLayerTexture::OnParametersChanged()
{
    const CString path = GetParamName(kPath);
    if (path.IsEmpty())
        return 0;
    const int invert = IsParamAtMax(kInvert);
    // Compared with the path asked for, not the one found: a picture found by name elsewhere is
    // not read again on every render, and an unreadable one is not retried.
    if (ImageBuffer() && path == m_requestedPath && invert == m_loadedInvert)
        return 0;
    const CString used = RelocatedTexturePath(path);
    CISImageEx picture;
    picture.LoadAs24Bit = 0;  // a picture with alpha keeps it
    // The tests run in order: only a loaded, non-empty picture is converted, and only if it has
    // fewer than 24 bits per pixel, so palette and grey pictures arrive with 3 channels.
    if (picture.LoadFile(used, kFileTypeNone, 0) == kImageOk && !picture.IsEmpty() &&
        (picture.BitsPerPixel >= 24 || picture.ConvertTo24Bit() == kImageOk)) {
        const int channels = int(picture.BitsPerPixel / 8);
        const int w = int(picture.Width), h = int(picture.Height);
        BYTE* buffer = AllocImageBuffer(w, h, channels);
        const size_t rowBytes = size_t(w) * channels;
        // Copied row by row because the picture's rows may be padded while the buffer is packed: 5
        // pixels of 3 bytes take 15 bytes here but can take 16 there.
        for (int y = 0; y < h; ++y)
            std::memcpy(buffer + y * rowBytes, picture.GetPixels() + size_t(y) * picture.GetRowBytes(),
                        rowBytes);
        if (channels == 3) {
            m_icon.CreateResized({kIconWidth, kIconHeight}, picture, kIconFilter);
        } else {
            m_icon.Copy(picture);
            m_icon.ConvertTo24Bit();
            m_icon.Resize({kIconWidth, kIconHeight}, kIconFilter, 0);
        }
        if (invert)
            m_icon.Invert();
    } else {
        // The 1 x 1 buffer also makes ImageBuffer() non-null, which the test above needs to
        // recognise this path as already tried.
        std::memset(AllocImageBuffer(1, 1, 3), 0, 3);  // placeholder: drawn as nothing
    }
    m_loadedPath = used;
    m_requestedPath = path;
    m_loadedInvert = invert;
    return 1;
}

// Fills placed with the resized picture in frame coordinates, and returns false when there is
// nothing to draw. The position may reach past the frame, so callers must clip.
bool CLayerTexture::MakePlacement(int frameWidth, int frameHeight, Placement& placed) const
{
    const BYTE* picture = ImageBuffer();
    if (!picture || ImageWidth <= 1 || ImageHeight <= 1 || frameWidth <= 0 || frameHeight <= 0)
        return false;
    if (IsParamAtMax(kStretch)) {
        placed.width = frameWidth;
        placed.height = frameHeight;
        placed.x = placed.y = 0;
    } else {
        // For a 1000-pixel-wide frame, size 50 and a 400 x 200 picture, the width is 500 and the
        // height 500 x 200 / 400 = 250. The height follows the truncated width to keep the
        // proportions, and the anchor sets the top-left corner, not the centre.
        placed.width = int(GetParamValue(kRelativeSize) * 0.01 * frameWidth);
        placed.height = int(double(placed.width) * ImageHeight / ImageWidth);
        placed.x = int(frameWidth * GetParamValue(kAnchor));
        placed.y = int(frameHeight * GetParamExtra(kAnchor));
    }
    // A small size on a small frame truncates to 0: 1 percent of 50 pixels is 0.5.
    if (placed.width <= 0 || placed.height <= 0)
        return false;
    const UINT channels = UINT(ImageChannels);
    placed.pixels.resize(size_t(placed.width) * placed.height * channels);
    if (!_is6_ResizeImage(picture, UINT(ImageWidth), UINT(ImageHeight), UINT(ImageWidth) * channels,
                          placed.pixels.data(), UINT(placed.width), UINT(placed.height),
                          UINT(placed.width) * channels, channels, kPictureFilter, 0))
        return false;
    // Works on the resized copy; inverting the cached picture would flip it back on the next
    // render.
    if (IsParamAtMax(kInvert))
        InvertBytes(placed.pixels);
    return true;
}

int CLayerTexture::Apply(CQuickBitmap& bitmap, double)
{
    if (GetParamName(kPath).IsEmpty())
        return 0;
    // Loads the picture if the path or the invert option changed since the last render; otherwise
    // it returns at once.
    OnParametersChanged();
    Placement placed;
    if (!bitmap.IsValid() || !MakePlacement(bitmap.Width, bitmap.Height, placed))
        return 1;
    const int channels = ImageChannels;
    const bool stretched = IsParamAtMax(kStretch);
    // Limits drawing to the overlap: a picture 500 wide at x 900 in a frame 1000 wide covers only
    // columns 900 to 999.
    const int x0 = std::max(0, placed.x), x1 = std::min(bitmap.Width, placed.x + placed.width);
    const int y0 = std::max(0, placed.y), y1 = std::min(bitmap.Height, placed.y + placed.height);
    if (x0 >= x1 || y0 >= y1)
        return 1;
    ParallelRows(y1 - y0, [&](int r0, int r1) {
        // The row bands count from 0, so y0 is added to get frame rows.
        for (int y = y0 + r0; y < y0 + r1; ++y) {
            const size_t row = size_t(bitmap.Height - 1 - y) * bitmap.Width;
            // Starts at the first visible pixel, skipping the rows and columns cut off above and
            // to the left.
            const BYTE* src = placed.pixels.data() +
                              (size_t(y - placed.y) * placed.width + (x0 - placed.x)) * channels;
            for (int x = x0; x < x1; ++x, src += channels) {
                const size_t i = row + x;
                BYTE* p = bitmap.Bits + i * 4;
                // The sub-level bytes are optional: three per pixel, against four in Bits.
                BYTE* h = bitmap.Fraction ? bitmap.Fraction + i * 3 : nullptr;
                if (channels == 3) {
                    p[0] = src[2];
                    p[1] = src[1];
                    p[2] = src[0];
                    // The new level is whole, so a leftover fraction of the old pixel must not
                    // stay.
                    if (h)
                        h[0] = h[1] = h[2] = 0;
                } else if (stretched) {
                    // A right shift, so an opaque picture gives 255 x 255 / 256 = 254.
                    const int a = src[3];
                    for (int c = 0; c < 3; ++c) {
                        // With alpha 128, a level of 200 under a picture value of 100 gives (200 x
                        // 127 + 100 x 128) >> 8 = 149.
                        p[c] = BYTE((p[c] * (255 - a) + src[2 - c] * a) >> 8);
                        if (h)
                            h[c] = BYTE((h[c] * (255 - a)) >> 8);
                    }
                } else {
                    const double a = src[3] / 255.0;
                    double r, g, b;
                    bitmap.GetPixelAt(i, r, g, b);
                    // Mixes in floating point and stores through SetLevelsAt, so unlike the
                    // stretched branch a fully opaque pixel keeps its full value.
                    layer_pixels::SetLevelsAt(bitmap, i, src[0] * a + r * (1 - a), src[1] * a + g * (1 - a),
                                      src[2] * a + b * (1 - a));
                }
            }
        }
    }, x1 - x0);
    return 1;
}

// Lets the base show through where the picture is transparent. It does not load anything, so it
// relies on a picture already being cached. Returns 0 without a picture or when the sizes do not
// fit, otherwise 1.
int CLayerTexture::ApplyOverBase(CQuickBitmap& layer, CQuickBitmap& base, double)
{
    if (!ImageBuffer())
        return 0;
    if (ImageWidth <= 1 || ImageHeight <= 1)
        return 1;
    if (layer.Width != base.Width || layer.Height != base.Height || !layer.IsValid())
        return 0;
    Placement placed;
    // A picture without an alpha channel leaves the layer as it stands.
    if (!MakePlacement(layer.Width, layer.Height, placed) || ImageChannels != 4)
        return 1;
    const int x0 = std::max(0, placed.x), x1 = std::min(layer.Width, placed.x + placed.width);
    const int y0 = std::max(0, placed.y), y1 = std::min(layer.Height, placed.y + placed.height);
    if (x0 >= x1 || y0 >= y1)
        return 1;
    ParallelRows(y1 - y0, [&](int r0, int r1) {
        for (int y = y0 + r0; y < y0 + r1; ++y) {
            const size_t row = size_t(layer.Height - 1 - y) * layer.Width;
            const BYTE* src =
                placed.pixels.data() + (size_t(y - placed.y) * placed.width + (x0 - placed.x)) * 4;
            for (int x = x0; x < x1; ++x, src += 4) {
                // One index serves both bitmaps because their sizes were found equal above.
                const size_t i = row + x;
                const int a = src[3];
                BYTE* l = layer.Bits + i * 4;
                const BYTE* c = base.Bits + i * 4;
                for (int k = 0; k < 3; ++k)
                    l[k] = BYTE((c[k] * (255 - a) + l[k] * a) >> 8);
                if (layer.Fraction) {
                    BYTE* lh = layer.Fraction + i * 3;
                    const BYTE* ch = base.Fraction ? base.Fraction + i * 3 : nullptr;
                    // A base without sub-level bytes counts as fraction 0.
                    for (int k = 0; k < 3; ++k)
                        lh[k] = BYTE(((ch ? ch[k] : 0) * (255 - a) + lh[k] * a) >> 8);
                }
            }
        }
    }, x1 - x0);
    return 1;
}
