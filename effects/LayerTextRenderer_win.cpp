// The Draw Text layer's lines through GDI: the system menu font as the base face.
#include "effects/LayerTextRenderer.h"

#include "platform/is6/is6TextLine.h"

#include <cstring>

namespace {

// Measures and draws one line of text through GDI-based library calls. Both methods rebuild the
// font with MakeFont, so equal settings give the same font for the measured and the drawn line.
// The single shared renderer has no fields, so nothing carries over in it between calls.
constexpr UINT kNonClientMetricsSize = 340;  // the structure without the padded-border field
constexpr UINT kSingleLine = DT_SINGLELINE;
constexpr UINT kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kAntialiased = 2;
constexpr LONG kMeasureBounds = 100000;
constexpr int kFaceChars = 31;

LOGFONTA MakeFont(const LayerTextFont& font)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = kNonClientMetricsSize;
    // If this fails, metrics stays zeroed and the font is built from an empty LOGFONTA.
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0);
    LOGFONTA f = metrics.lfMenuFont;
    // A negative lfHeight asks for character height; a positive one would mean cell height.
    f.lfHeight = -font.height;
    f.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    // Weight is always replaced, but without this flag the menu font's own italic setting stays.
    if (font.italic)
        f.lfItalic = 1;
    if (font.face != "default") {
        // Clearing first leaves the 32nd byte zero, so a name cut at 31 characters is still
        // terminated.
        std::memset(f.lfFaceName, 0, sizeof(f.lfFaceName));
        std::strncpy(f.lfFaceName, font.face, kFaceChars);
    }
    return f;
}

class GdiTextRenderer : public ILayerTextRenderer {
public:
    void Measure(const char* text, const LayerTextFont& font, int& width, int& height) override
    {
        const LOGFONTA f = MakeFont(font);
        const RECT bounds{0, 0, kMeasureBounds, kMeasureBounds};
        width = height = 0;
        _is6_GetTextLineSize2(text, &f, &bounds, kSingleLine, 0, &width, &height);
        _is6_SetTextTransparency(1.0);
    }
    void Draw(BYTE* rgb, int width, int height, const char* text,
              const LayerTextFont& font) override
    {
        const LOGFONTA f = MakeFont(font);
        const RECT box{0, 0, width, height};
        _is6_DrawSmoothTextOnRGB2(rgb, UINT(width), UINT(height), UINT(width) * 3, text, &f,
                                  kAntialiased, &box, kCentredLine, 0, 0xFFFFFF);
    }
};

}  // namespace

ILayerTextRenderer& PlatformTextRenderer()
{
    static GdiTextRenderer renderer;
    return renderer;
}
