// Per-pixel compositing of display bitmaps in levels (byte plus hundredths): the blend modes
// with opacity, and the mix through a mask.
#pragma once

class CQuickBitmap;

// The mode's result of layer value l over composite value d, one channel (modes other than
// the four colour-model modes 18 to 21).
double BlendChannel(int mode, double l, double d);

// composite = mode(layer, composite) mixed with the composite by o in 0 to 255, over the
// pixels both bitmaps have (top-left aligned).
void BlendImages(int mode, double o, const CQuickBitmap& layer, CQuickBitmap& composite);
void BlendImagesScalar(int mode, double o, const CQuickBitmap& layer, CQuickBitmap& composite);

// after = before x (1 - g) + after x g with g the mask's integer grey / 255 x opacity / 100.
void MixThroughMask(const CQuickBitmap& before, CQuickBitmap& after, const CQuickBitmap& mask,
                    int maskOpacity);
void MixThroughMaskScalar(const CQuickBitmap& before, CQuickBitmap& after,
                          const CQuickBitmap& mask, int maskOpacity);

// dst becomes a copy of src (pixels and hundredths); a destination of the same size and plane
// is reused and filled over the cores, without a new allocation. An invalid src empties dst.
void CopyBitmapInto(CQuickBitmap& dst, const CQuickBitmap& src);
