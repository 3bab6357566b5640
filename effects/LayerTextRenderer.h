// The font engine behind the Draw Text layer: one line measured, then drawn white on black.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

// The font of a rendering: the system menu font with these changes; a face of "default"
// keeps the menu font's face.
struct LayerTextFont {
    int height = 0;  // character height in pixels
    int bold = 0;
    int italic = 0;
    CString face;
};

class ILayerTextRenderer {
public:
    virtual ~ILayerTextRenderer() = default;
    // The line's extent in pixels; 0, 0 when it draws nothing.
    virtual void Measure(const char* text, const LayerTextFont& font, int& width,
                         int& height) = 0;
    // White antialiased text on the black 24-bit R, G, B buffer, centred in it.
    virtual void Draw(BYTE* rgb, int width, int height, const char* text,
                      const LayerTextFont& font) = 0;
};

// The platform's renderer: GDI with the menu font on Windows; elsewhere one that draws nothing.
ILayerTextRenderer& PlatformTextRenderer();
