// CLayerDrawText: the text rendered once into a coverage mask, blurred once for the shadow,
// and both blended into the image at a position relative to its size.
#include "effects/CLayerDrawText.h"

#include "effects/LayerTextRenderer.h"
#include "effects/LayerPixelsInternal.h"
#include "params/ParameterKind.h"
#include "image/CGaussianRecBlur.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <vector>

namespace {

// Draws a line of text with an optional shadow into a bitmap. Render turns the text into a
// coverage mask and UpdateShadow derives a blurred copy from it; both are kept between calls and
// rebuilt when something they depend on changes. Apply has to settle the text mask before the
// shadow, then blends both into the part of the text box that lies on the bitmap. Sizes and
// positions are fractions of the bitmap, so the scale argument goes unused.
constexpr int kDefaultTextColour = 65279;
constexpr int kColourSwatchExtra = 9868167;
constexpr int kSmallestFontHeight = 5;
// Compared with a blur on a 0 to 1 scale, so slider values up to 1 of 10 leave the shadow sharp.
constexpr double kUnblurredShadow = 0.1;

enum TextParam {
    kText = 0, kPosition = 1, kFontSize = 2, kBold = 3, kItalic = 4, kFace = 5, kColour = 6,
    kOpacity = 7, kShadow = 8, kShadowColour = 9, kShadowBlur = 10, kShadowOffset = 11
};

// A mask row by its row from the top of the box: the masks are stored bottom-up.
const BYTE* BoxRow(const CQuickBitmap8& mask, int k)
{
    // Box row 0 is the last stored row; k must lie in 0 to height - 1.
    return mask.GetData() + size_t(mask.GetHeight() - 1 - k) * mask.GetWidth();
}

CString TrimmedLower(CString face)
{
    // Apply compares faces in this form, so a change of case or outer spaces alone does not render
    // the text again.
    face.Trim();
    face.MakeLower();
    return face;
}

}  // namespace

CLayerDrawText::CLayerDrawText() : m_renderer(&PlatformTextRenderer())
{
    Name = "Draw Text";
    Key = "drawtext";
    Description = "Draw text line";
    FramePreview = 1;
    AddParameter(kText, "The Text", 0, 0, 0, kParamTextBox, 0);
    AddParameter(kPosition, "Position", 49, 0, 100, kParamPoint, 47);
    AddParameter(kFontSize, "Font Size", 10, 1, 30, kParamSlider, 0);
    AddParameter(kBold, "Bold", 0, 0, 1, kParamCheckBox, 0);
    AddParameter(kItalic, "Italics", 0, 0, 1, kParamCheckBox, 0);
    AddParameter(kFace, "Default ", 0, 0, 1, kParamFontChoice, 0);
    AddParameter(kColour, "Text Color ", kDefaultTextColour, 0, 16777215, kParamColor,
                 kColourSwatchExtra);
    AddParameter(kOpacity, "Opacity", 100, 0, 100, kParamSlider, 0);
    AddParameter(kShadow, "Shadow/Glow", 1, 0, 1, kParamCheckBox, 0);
    AddParameter(kShadowColour, "Shadow Color ", 0, 0, 16777215, kParamColor, 0);
    AddParameter(kShadowBlur, "Shadow Blur", 5, 0, 10, kParamSlider, 0);
    AddParameter(kShadowOffset, "Shadow Offset", 5, 0, 10, kParamSlider, 0);
    AddParameter(12,
                 "Please set the Zoom to 'Fit to Screen' to correctly see the size and position "
                 "of the text relative to the image",
                 0, 0, 1, kParamNote, 0);
}

void CLayerDrawText::SetTextRenderer(ILayerTextRenderer* renderer)
{
    // Null brings back the platform's renderer. The pointer is kept, so the renderer must stay
    // alive while the layer can draw; a mask already rendered stays until the text or font
    // changes.
    m_renderer = renderer ? renderer : &PlatformTextRenderer();
}

void CLayerDrawText::Render(const CString& text, const CString& face, int fontHeight, int bold,
                            int italic)
{
    LayerTextFont font;
    font.height = fontHeight;
    font.bold = bold;
    font.italic = italic;
    font.face = face;
    int width = 0, height = 0;
    m_renderer->Measure(text, font, width, height);
    // The old shadow belongs to the previous text; freeing it makes UpdateShadow build a new one.
    m_shadowMask.Free();
    if (width > 0 && height > 0) {
        // The shadow is drawn only inside this box, so the padding gives it room: font height 100
        // makes a pad of 20, which adds 120 pixels to the width and 20 to the height.
        const int pad = int(fontHeight * 0.2);
        const int boxWidth = width + 6 * pad, boxHeight = height + pad;
        m_textMask.Create(boxWidth, boxHeight);
        m_textMask.Clear();
        std::vector<BYTE> rgb(size_t(boxWidth) * boxHeight * 3, 0);
        m_renderer->Draw(rgb.data(), boxWidth, boxHeight, text, font);
        m_textMask.FromRGBGray(rgb.data(), boxWidth, boxHeight);
    } else {
        m_textMask.Free();  // a line without extent must not leave the previous text drawn
    }
    m_bold = bold;
    m_italic = italic;
    m_face = face;
    m_fontHeight = fontHeight;
    m_text = text;
}

void CLayerDrawText::UpdateShadow(bool shadow, double blur, int fontHeight)
{
    if (!shadow) {
        m_shadowMask.Free();
        return;
    }
    // Font height needs no comparison here, because Render has already freed the shadow if it
    // changed.
    if (m_shadowMask.IsValid() && blur == m_shadowBlur)
        return;
    m_shadowMask.Copy(m_textMask);
    if (blur > kUnblurredShadow)
        CGaussianRecBlur().RecursiveBlurGray8(m_shadowMask.GetData(), m_shadowMask.GetWidth(),
                                              m_shadowMask.GetHeight(), fontHeight * blur * 0.2);
    m_shadowBlur = blur;
}

int CLayerDrawText::Apply(CQuickBitmap& bitmap, double)
{
    const CString text = GetParamName(kText);
    if (text.IsEmpty() || !bitmap.IsValid())
        return 1;
    const int w = bitmap.Width, h = bitmap.Height;
    const int bold = IsParamAtMax(kBold), italic = IsParamAtMax(kItalic);
    const CString face = TrimmedLower(GetParamName(kFace));
    // Tied to the width alone: font size 10 on a bitmap 2000 pixels wide gives 200, and no result
    // falls below 5.
    const int fontHeight = int(std::max(GetParamValue(kFontSize) * 0.01 * w,
                                        double(kSmallestFontHeight)));
    if (!m_textMask.IsValid() || bold != m_bold || italic != m_italic || face != m_face ||
        fontHeight != m_fontHeight || text != m_text)
        Render(text, face, fontHeight, bold, italic);
    if (!m_textMask.IsValid())
        return 1;

    const int bw = m_textMask.GetWidth(), bh = m_textMask.GetHeight();
    // The position marks the box's centre, with the parameter's value for x and its extra for y:
    // 50 on width 2000 with a box 600 wide starts at 700.
    const int x0 = int(GetParamValue(kPosition) * 0.01 * w) - bw / 2;
    const int y0 = int(GetParamExtra(kPosition) * 0.01 * h) - bh / 2;
    const double shadowBlur = GetParamValue(kShadowBlur) * 0.1;
    UpdateShadow(IsParamAtMax(kShadow) != 0, shadowBlur, fontHeight);
    // Slider 5 at font height 200 gives 9 pixels, to the right and down.
    const int off = int(GetParamValue(kShadowOffset) * 0.1 * fontHeight * 0.09);
    const double opacity = GetParamValue(kOpacity) / 100;
    const int colour = int(GetParamValue(kColour)), shadowColour = int(GetParamValue(kShadowColour));
    const double ink[3] = {double(GetRValue(colour)), double(GetGValue(colour)),
                           double(GetBValue(colour))};
    const double shade[3] = {double(GetRValue(shadowColour)), double(GetGValue(shadowColour)),
                             double(GetBValue(shadowColour))};
    const bool hasShadow = m_shadowMask.IsValid();

    // Clips the box to the bitmap: with y0 at -30 the first 30 box rows are skipped. Pixel access
    // in the loops relies on these bounds.
    const int k0 = std::max(0, -y0), k1 = std::min(bh, h - y0);
    const int m0 = std::max(0, -x0), m1 = std::min(bw, w - x0);
    if (k0 >= k1 || m0 >= m1)
        return 1;
    ParallelRows(k1 - k0, [&](int r0, int r1) {
        for (int k = k0 + r0; k < k0 + r1; ++k) {
            const BYTE* textRow = BoxRow(m_textMask, k);
            // The sample comes from off rows higher in the mask, which moves the shadow down; rows
            // that would fall outside the mask get none.
            const bool shadowRow = hasShadow && k - off >= 0 && k - off < bh;
            const BYTE* shadowSamples = shadowRow ? BoxRow(m_shadowMask, k - off) : nullptr;
            for (int m = m0; m < m1; ++m) {
                double c[3];
                bitmap.GetPixel(x0 + m, y0 + k, c[0], c[1], c[2]);
                if (shadowSamples && m - off >= 0 && m - off < bw) {
                    // Opacity counts twice for the shadow: at 50 percent a full sample covers a
                    // quarter, while full text coverage takes half.
                    const double a = shadowSamples[m - off] * opacity * opacity / 255;
                    for (int i = 0; i < 3; ++i)
                        c[i] = shade[i] * a + c[i] * (1 - a);
                }
                // The text goes on after the shadow, so that its ink covers the shadow where both
                // meet.
                const double a = textRow[m] * opacity / 255;
                for (int i = 0; i < 3; ++i)
                    c[i] = ink[i] * a + c[i] * (1 - a);
                layer_pixels::SetLevels(bitmap, x0 + m, y0 + k, c[0], c[1], c[2]);
            }
        }
    }, m1 - m0);
    return 1;
}
