// The replaceable display-depth provider.
#include "toolkit/common/XTPSystemServices.h"

namespace {

// Routes depth queries through one replaceable function pointer; null means the system's answer,
// and the setter returns the old provider for restoring.
XTPDisplayDepthProvider g_depth = nullptr;

}  // namespace

int XTPDisplayBitsPerPixel(HDC dc)
{
    return g_depth ? g_depth(dc) : XTPSystemDisplayBitsPerPixel(dc);
}

XTPDisplayDepthProvider XTPSetDisplayDepthProvider(XTPDisplayDepthProvider provider)
{
    XTPDisplayDepthProvider old = g_depth;
    g_depth = provider;
    return old;
}
