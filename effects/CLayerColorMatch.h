// Match Colors: the colour distribution of a reference photograph, channel by channel, with
// the image's own luminance kept.
#pragma once

#include "effects/CLayer.h"

class CLayerColorMatch : public CLayer {
public:
    CLayerColorMatch();
    int Apply(CQuickBitmap& bitmap, double scale) override;
    int OnParametersChanged() override;

    // Cumulative histograms (entry k: share of pixels at most k) of 24-bit R, G, B rows.
    void ReferenceHistograms(const CISImageEx& image, double* red, double* green, double* blue);
    // The same of a bitmap's 32-bit pixels, integer parts only.
    static void ImageHistograms(const CQuickBitmap& bitmap, double* red, double* green,
                                double* blue);

    int ReferenceReady() const { return m_referenceReady; }

private:
    double m_reference[3][256];
    int m_referenceReady = 0;
    CString m_lastFile;
};
