// Without the platform's fonts the Draw Text layer measures every line as empty.
#include "effects/LayerTextRenderer.h"

namespace {

class NoTextRenderer : public ILayerTextRenderer {
public:
    void Measure(const char*, const LayerTextFont&, int& width, int& height) override
    {
        width = height = 0;
    }
    void Draw(BYTE*, int, int, const char*, const LayerTextFont&) override {}
};

}  // namespace

ILayerTextRenderer& PlatformTextRenderer()
{
    static NoTextRenderer renderer;
    return renderer;
}
