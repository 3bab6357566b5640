// Composing the layer stack: sources, masks, clipping runs and the colour model of the
// hue, saturation, color and luminosity modes.
#include "effects/BlendKernels.h"
#include "effects/CLayerMaster.h"
#include "image/CQuickBitmap.h"
#include "platform/base/CException.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Stacks the visible layers, lowest position first, into one output bitmap. RenderLayers chooses a
// source image for a layer and passes it to BlendLayer, which applies the effect in place, lets
// ApplyClippedLayers draw the clipped run above into that result, and blends it onto the
// composite. A mask layer is drawn into a separate mask image, and the next visible layer that is
// not a mask is then mixed in through it. The conversions at the end take RGB levels of 0 to 255
// to hue, lightness and saturation of 0 to 1 and back.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kOpaque = 255;
constexpr int kTransparent = 0;

// A mask layer blends at full strength; its own opacity becomes the mask's.
class FullOpacity {
public:
    // Saves the opacity and raises it to 100; the destructor puts it back on every way out of the
    // scope, an exception included.
    explicit FullOpacity(CLayer& layer) : m_layer(layer), m_saved(layer.Opacity) { layer.Opacity = 100; }
    ~FullOpacity() { m_layer.Opacity = m_saved; }
    FullOpacity(const FullOpacity&) = delete;
    FullOpacity& operator=(const FullOpacity&) = delete;

private:
    CLayer& m_layer;
    int m_saved;
};

}  // namespace

// The source, 0 EV, mask and before-mask images are kept across layers and refilled in place,
// so a full-size render allocates each once.
void CLayerMaster::Render(const CQuickBitmap& toneMapped, const BYTE* inputRgb, int inputWidth,
                          int inputHeight, CQuickBitmap& output, double scale, int makePreviews,
                          IProgressSink* progress)
{
    try {
        RenderLayers(toneMapped, inputRgb, inputWidth, inputHeight, output, scale, makePreviews,
                     progress);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();  // the framework's form of memory exhaustion
    }
}

void CLayerMaster::RenderLayers(const CQuickBitmap& toneMapped, const BYTE* inputRgb,
                                int inputWidth, int inputHeight, CQuickBitmap& output,
                                double scale, int makePreviews, IProgressSink* progress)
{
    // A heavy layer's step runs for seconds at full size: the box answers while its rows are
    // split over the cores, at the layer's own position.
    int shown = 0;
    // Built when there is a progress sink, so it sits behind a pointer. Its lambda reads shown by
    // reference, which is why shown is declared first and outlives it.
    std::unique_ptr<ScopedRowLooks> looks;
    if (progress)
        looks = std::make_unique<ScopedRowLooks>([&] { progress->SetPos(shown); });
    output.Fill(kBlack, kOpaque);
    CQuickBitmap sourceImage, inputImage, maskImage, beforeImage;
    // Set by a mask layer and cleared by the next visible layer that is not one. Hidden layers in
    // between leave it set.
    bool maskPending = false;
    int maskOpacity = 100;
    for (int position = 0; position < GetCount(); ++position) {
        CLayer* layer = GetLayer(position);
        if (!layer || !layer->Visible)
            continue;
        shown = position;
        if (progress) {
            progress->SetPos(position);
            progress->SetStatus(layer->Name);
        }
        // Stays null for an input-file layer without input pixels and for a clipped effect layer.
        // BlendLayer returns at once on null; the clipped layer is drawn with the layer below it
        // instead.
        CQuickBitmap* source = nullptr;
        if (layer->Type == kLayerToneMapped) {
            CopyBitmapInto(sourceImage, toneMapped);
            source = &sourceImage;
        } else if (layer->Type == kLayerInputFile) {
            if (inputRgb) {
                inputImage.FromRGB(inputRgb, inputWidth, inputHeight);  // 8-bit, no hundredths
                source = &inputImage;
            }
        } else if (!layer->Clip) {
            // A copy is needed because the effect rewrites its image in place, while output must
            // stay intact as the backdrop of the blend.
            CopyBitmapInto(sourceImage, output);
            source = &sourceImage;
        }
        if (makePreviews)
            layer->SetPreview(source ? *source : output);
        // Each step of a layer takes a while at full size: the box answers between them.
        if (progress)
            progress->SetPos(position);

        if (!layer->IsMaskLayer()) {
            if (maskPending) {
                // Taken before BlendLayer changes output, since the mix needs both the old and the
                // new state.
                CopyBitmapInto(beforeImage, output);
                BlendLayer(position, layer, source, output, scale);
                MixThroughMask(beforeImage, output, maskImage, maskOpacity);
                maskPending = false;
            } else {
                BlendLayer(position, layer, source, output, scale);
            }
            continue;
        }
        // Read before the guard below overwrites it: at an opacity of 40 the mask is drawn at 100,
        // and 40 is used later for the mix.
        maskOpacity = layer->Opacity;
        FullOpacity fullOpacity(*layer);
        // A mask directly after another mask starts from the earlier mask rather than from output.
        // This has to happen before maskImage is refilled below.
        if (maskPending && source) {
            CopyBitmapInto(*source, maskImage);
            if (makePreviews)
                layer->SetPreview(*source);
        }
        CopyBitmapInto(maskImage, output);
        if (layer->Type == kLayerTextureFile && source)
            source->Fill(kBlack, kTransparent);
        BlendLayer(position, layer, source, maskImage, scale);
        maskPending = true;
    }
}

void CLayerMaster::BlendLayer(int position, CLayer* layer, CQuickBitmap* layerImage,
                              CQuickBitmap& composite, double scale)
{
    if (!layerImage || !layer || !layer->Visible)
        return;
    // A scale of 2 counts as 1, for the clipped layers too.
    scale = std::min(scale, 1.0);
    layer->Apply(*layerImage, scale);
    // The order of these tests matters: ApplyClippedLayers does the drawing of the clipped run, so
    // putting the texture tests ahead of it would drop that run for other layer types.
    if (layer->SourceFlag == 1 && ApplyClippedLayers(position, *layerImage, scale) == 1 &&
        layer->Type == kLayerTextureFile && layer->ImageChannels == 4)
        layer->ApplyOverBase(*layerImage, composite, scale);
    // Percent to a 0 to 255 strength, kept fractional: 50 gives 127.5.
    const double o = layer->Opacity * 0.01 * 255;
    BlendImages(layer->Blend, o, *layerImage, composite);
}

int CLayerMaster::ApplyClippedLayers(int position, CQuickBitmap& target, double scale)
{
    // The direct neighbour alone decides whether there is a run, even when it is hidden. Inside
    // the loop a hidden layer is skipped before its Clip flag is looked at, so it does not end the
    // run.
    const CLayer* above = GetLayer(position + 1);
    if (!above || !above->Clip)
        return 0;
    for (int k = position + 1; k < GetCount(); ++k) {
        CLayer* layer = GetLayer(k);
        if (!layer || !layer->Visible)
            continue;
        if (!layer->Clip)
            break;
        CQuickBitmap temporary;
        CopyBitmapInto(temporary, target);
        BlendLayer(k, layer, &temporary, target, scale);
    }
    return 1;
}

void CLayerMaster::RgbToHsl(double r, double g, double b, double& hue, double& lightness,
                            double& saturation)
{
    constexpr double kInv255 = 1.0 / 255;
    r *= kInv255;
    g *= kInv255;
    b *= kInv255;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    lightness = (max + min) * 0.5;
    hue = 0;
    saturation = 0;
    // Grey has no hue, and the divisions by range below would be by zero.
    if (max == min)
        return;
    const double range = max - min;
    saturation = lightness < 0.5 ? range / (max + min) : range / (2 - max - min);
    if (r == max)
        hue = (g - b) / range;
    else if (g == max)
        hue = 2 + (b - r) / range;
    else
        hue = 4 + (r - g) / range;
    hue /= 6;
    // Negative when red is highest and blue exceeds green: (255, 0, 127.5) gives -0.083, which
    // becomes 0.917.
    if (hue < 0)
        hue += 1;
}

// One wrap is enough, because HslToRgb passes a hue of 0 to 1 shifted by at most a third. The
// result climbs from m1 to m2 over the first sixth, holds until one half, falls back by two thirds
// and then stays at m1.
double CLayerMaster::HueToComponent(double m1, double m2, double h)
{
    if (h < 0)
        h += 1;
    else if (h > 1)
        h -= 1;
    if (6 * h < 1)
        return m1 + (m2 - m1) * 6 * h;
    if (2 * h < 1)
        return m2;
    if (3 * h < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
    return m1;
}

void CLayerMaster::HslToRgb(double hue, double lightness, double saturation, double& r, double& g,
                            double& b)
{
    if (saturation == 0) {
        r = g = b = lightness * 255;
        return;
    }
    // Hue 0.0833, lightness 0.5 and saturation 1 give m2 = 1 and m1 = 0. Red then reads at 0.4167
    // and gets 255, green at 0.0833 gets 127.5, and blue wraps from -0.25 to 0.75 and gets 0.
    const double m2 = lightness <= 0.5 ? lightness * (1 + saturation)
                                       : lightness + saturation - lightness * saturation;
    const double m1 = 2 * lightness - m2;
    r = HueToComponent(m1, m2, hue + 1.0 / 3) * 255;
    g = HueToComponent(m1, m2, hue) * 255;
    b = HueToComponent(m1, m2, hue - 1.0 / 3) * 255;
}
