// Draw Text: one line of text with an optional soft shadow or glow, cached as coverage masks.
#pragma once

#include "effects/CLayer.h"
#include "image/CQuickBitmap8.h"

class ILayerTextRenderer;

class CLayerDrawText : public CLayer {
public:
    CLayerDrawText();
    int Apply(CQuickBitmap& bitmap, double scale) override;

    // Tests put their own font engine here; null restores the platform's.
    void SetTextRenderer(ILayerTextRenderer* renderer);
    const CQuickBitmap8& TextMask() const { return m_textMask; }
    const CQuickBitmap8& ShadowMask() const { return m_shadowMask; }

private:
    void Render(const CString& text, const CString& face, int fontHeight, int bold, int italic);
    void UpdateShadow(bool shadow, double blur, int fontHeight);

    ILayerTextRenderer* m_renderer;
    CQuickBitmap8 m_textMask;
    CQuickBitmap8 m_shadowMask;
    int m_bold = 0;
    int m_italic = 0;
    CString m_face;
    int m_fontHeight = 0;
    double m_shadowBlur = 0;
    CString m_text;
};
