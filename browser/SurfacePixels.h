// Pixel work of the browser and the lists done on buffers, not pixel by pixel through a device
// context: the soft shadow on an off-screen surface, the checked tint and the grey tints.
#pragma once

#include "WinTypes.h"
#include "image/CISImageEx.h"
#include "platform/base/ImageView.h"

// Darkens the shadow of rect (surface coordinates), n pixels wide, below and right of it, on a
// surface of 4-byte pixels (B, G, R, x). Pixels outside the surface are left out.
void DrawSoftShadowPixels(const ImageView& surface, const RECT& rect, int n);

// The checked look of a thumbnail: each of its three bytes blended with the overlay's first byte
// as the weight towards (38, 96, 153). Both 24-bit; only the pixels inside both are changed.
void TintChecked(CISImageEx& thumbnail, const CISImageEx& overlay);

enum class GreyTint { List, Layers };
// A 24-bit copy of a 24-bit thumbnail in the grey-blue tint of the thumbnail list or of the layer
// list; false when the thumbnail is not 24 bits or the copy cannot be made.
bool MakeGreyedThumbnail(const CISImageEx& thumbnail, CISImageEx& out, GreyTint tint);

// The still loading icon made from the fallback bitmap's pixels (24 bits, in place).
void TintFallbackLoadingIcon(CISImageEx& icon);
