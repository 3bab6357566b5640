// A 32-bit pair image of one colour and one mask value.
#pragma once

#include "image/CISImageEx.h"

#include <gtest/gtest.h>

#include <memory>

namespace aligntest {

inline std::unique_ptr<CISImageEx> SolidPair(int width, int height, BYTE r, BYTE g, BYTE b,
                                             BYTE mask = 0)
{
    auto image = std::make_unique<CISImageEx>();
    EXPECT_EQ(image->Create(width, height, 32), 0);
    BYTE* p = image->GetPixels();
    for (int i = 0; i < width * height; ++i, p += 4) {
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = mask;
    }
    return image;
}

}  // namespace aligntest
